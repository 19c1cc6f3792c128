// The pieces of the instrument link that need no instrument: framing, the command envelope,
// the packed KVR7730 record, received-file names and the decoders of stored files.

#include "devicemanager.h"
#include "filereceiver.h"
#include "fixedheadandendreceivefliter.h"
#include "kvrfile.h"
#include "measuretype.h"
#include "kvr3380protocal.h"
#include "kvr7740protocal.h"
#include "kvr8870protocal.h"
#include "packrecvall.h"
#include "recordtext.h"
#include "wire.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using Frames = QList<QByteArray>;

namespace {

// Collects every frame the filter has completed so far, stopping at the first nextFrame that
// returns false; bytes of a frame still open stay in the filter and finish on a later input.
Frames drain(IReceiveFilter& filter)
{
    Frames frames;
    QByteArray payload;
    while (filter.nextFrame(payload))
        frames.append(payload);
    return frames;
}

// Builds a fresh filter for each call so no state passes between cases, then feeds the chunks in
// order and drains after each one, giving what a reader would see if these chunks arrived as
// separate reads.
Frames feed(const QList<QByteArray>& chunks, int maxPayload)
{
    FixedHeadAndEndReceiveFliter filter("<N>", "</N>", maxPayload);
    Frames frames;
    for (const QByteArray& chunk : chunks) {
        filter.input(chunk);
        frames += drain(filter);
    }
    return frames;
}

// Writes text as UTF-8 to path, replacing any earlier content, and returns the same bytes; the
// callers here ignore the returned bytes.
QByteArray writeText(const QString& path, const QString& text)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
    return text.toUtf8();
}

} // namespace

// QtTest runs each private slot in turn; a slot ending in _data supplies named rows to the test
// slot of the same name, which reads each column with QFETCH.
class TestLinnetFormats : public QObject
{
    Q_OBJECT

private slots:
    void filterFindsFrames_data();
    void filterFindsFrames();
    void writerKeepsMarkersOutOfPayloads();
    void framesNamingAMemberTwiceAreRefused_data();
    void framesNamingAMemberTwiceAreRefused();
    void transferNumbersOutOfRangeFailTheTransfer_data();
    void transferNumbersOutOfRangeFailTheTransfer();
    void dateTimesTakeTheStoredForm_data();
    void dateTimesTakeTheStoredForm();
    void packTextIsCutAndTerminated_data();
    void packTextIsCutAndTerminated();
    void receivedFileNamesStayInside_data();
    void receivedFileNamesStayInside();
    void receiverNeverOverwritesOtherFiles();
    void receiverRejectsDamagedFiles();
    void measurementFileGivesRecordAndRow_data();
    void measurementFileGivesRecordAndRow();
    void analysisFileKeepsCallersKindAndRejectsJunk();
    void instantFileGivesChartJson();
    void deviceManagerIsSharedAndAnnouncesChannel();
};

// Each row is a raw stream, a payload limit and the frames expected. Bytes outside a head and end
// pair are ignored, so a lone "</N>" or stray "N>" gives nothing; a second "<N>" before an end
// starts a new frame and drops the text cut off, so "abc" is lost and only "def" comes out.
void TestLinnetFormats::filterFindsFrames_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("maxPayload");
    QTest::addColumn<Frames>("expected");

    QTest::newRow("one frame") << QByteArray("<N>{\"a\":1}</N>") << 64 << Frames { "{\"a\":1}" };
    QTest::newRow("two frames in one read") << QByteArray("<N>a</N><N>b</N>") << 64 << Frames { "a", "b" };
    QTest::newRow("garbage around and between") << QByteArray("xx<<N>a</N>yy</N>z<N>b</N>N>") << 64 << Frames { "a", "b" };
    QTest::newRow("nested head drops the cut frame") << QByteArray("<N>abc<N>def</N>") << 64 << Frames { "def" };
    QTest::newRow("empty payload") << QByteArray("<N></N>") << 64 << Frames { "" };
    // With a limit of 16, the 40-byte payload is dropped whole while the following "<N>ok</N>"
    // still arrives.
    QTest::newRow("oversized frame skipped") << QByteArray("<N>" + QByteArray(40, 'x') + "</N><N>ok</N>") << 16 << Frames { "ok" };
    // Here the limit is passed before any end marker is seen: the filter must give up the open
    // frame after 16 bytes and find the next head, so "tail</N>junk" yields nothing and "ok" is
    // still delivered.
    QTest::newRow("oversized open frame resynchronises")
        << QByteArray("<N>" + QByteArray(100, 'x') + "tail</N>junk<N>ok</N>") << 16 << Frames { "ok" };
    // A payload of exactly 16 bytes under a limit of 16 is kept, so the limit is inclusive.
    QTest::newRow("payload at the limit") << QByteArray("<N>" + QByteArray(16, 'y') + "</N>") << 16 << Frames { QByteArray(16, 'y') };
}

void TestLinnetFormats::filterFindsFrames()
{
    QFETCH(QByteArray, stream);
    QFETCH(int, maxPayload);
    QFETCH(Frames, expected);

    // The whole stream in a single read is the baseline the split feeds below must match.
    QCOMPARE(feed({ stream }, maxPayload), expected);
    // Any split of the stream gives the same frames: in two at every byte, and byte by byte.
    for (int at = 1; at < stream.size(); ++at)
        QCOMPARE(feed({ stream.left(at), stream.mid(at) }, maxPayload), expected);
    // One-byte chunks split every head and end marker across reads, so the filter must carry
    // partial markers from one input to the next.
    QList<QByteArray> bytes;
    for (char c : stream)
        bytes.append(QByteArray(1, c));
    QCOMPARE(feed(bytes, maxPayload), expected);
}

// Wire::frame must encode string values so that marker text inside them never appears raw in the
// payload; otherwise the receiving filter would end the frame at the "</N>" inside "text".
void TestLinnetFormats::writerKeepsMarkersOutOfPayloads()
{
    const QJsonObject object { { "text", "a</N>b<N>c" }, { "path", "/data/<N>/x" } };
    const QByteArray frame = Wire::frame(object);
    const QByteArray payload = Wire::payloadOf(frame);
    QVERIFY(!payload.contains("<N>") && !payload.contains("</N>"));

    // A serial number that looks like more members stays one string.
    const QString hostile = QStringLiteral("SN\",\"cmd\":\"format");
    FixedHeadAndEndReceiveFliter filter("<N>", "</N>");
    // Both frames go in as one input, so the filter must split them on its own.
    filter.input(frame + KVR8870Protocal::askAuthInfoCmd(hostile));
    const Frames frames = drain(filter);
    // Exactly two frames show that neither the marker-like values nor the serial's quotes and
    // comma cut or joined a frame.
    QCOMPARE(frames.size(), 2);
    QJsonObject decoded;
    QVERIFY(Wire::parse(frames.at(0), decoded));
    QCOMPARE(decoded, object);
    QVERIFY(Wire::parse(frames.at(1), decoded));
    // The serial number's quote and comma characters must not add a second "cmd" member, so the
    // command stays "auth" and the whole text comes back as the "sn" value.
    QCOMPARE(decoded.value("cmd").toString(), QStringLiteral("auth"));
    QCOMPARE(decoded.value("sn").toString(), hostile);
}

void TestLinnetFormats::framesNamingAMemberTwiceAreRefused_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("arrays under one name") << QByteArray(R"({"rsp":"info","text":"first","a":[1],"a":[2]})") << false;
    QTest::newRow("objects under one name, nested")
        << QByteArray(R"({"rsp":"info","text":"first","o":[{"k":{"x":1},"k":{}}]})") << false;
    QTest::newRow("the same name escaped") << QByteArray(R"({"rsp":"info","text":"first","a":[1],"\u0061":[2]})") << false;
    QTest::newRow("plain values under one name") << QByteArray(R"({"rsp":"info","text":"first","text":"second"})") << false;
    QTest::newRow("one name in two objects") << QByteArray(R"({"rsp":"info","text":"first","o":{"a":[1]},"p":{"a":[1]}})") << true;
    QTest::newRow("a value equal to a name") << QByteArray(R"({"rsp":"info","text":"first","x":"rsp","y":["x","x"]})") << true;
    // The member name holds escaped quotes and a comma and the value holds a colon, so any scan
    // that ignores string boundaries would see extra members here.
    QTest::newRow("quotes and colons inside strings") << QByteArray(R"({"rsp":"info","text":"first","a\",\"b":"\"a\":1"})") << true;
}

void TestLinnetFormats::framesNamingAMemberTwiceAreRefused()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, accepted);

    // Qt 5 leaks the first value of a repeated name, so such a frame never reaches its parser.
    KVR8870Protocal protocal(new FixedHeadAndEndReceiveFliter(Wire::kHead, Wire::kEnd), nullptr);
    // The spy records the first argument of every transmissionInfo emission, in order.
    QSignalSpy texts(&protocal, &KVR8870Protocal::transmissionInfo);
    // The frame under test is followed in the same input by a good "info" reply, so "after" proves
    // that refusing one frame does not stop the frames behind it.
    protocal.onReceived("<N>" + json + "</N>" + Wire::reply("info", 0, { { "text", "after" } }));
    QStringList seen;
    for (const QList<QVariant>& arguments : texts)
        seen.append(arguments.at(0).toString());
    // Accepted rows emit "first" and then "after"; refused rows emit only "after".
    QCOMPARE(seen, accepted ? (QStringList { "first", "after" }) : (QStringList { "after" }));

    // The same member in a stored file makes the file unreadable.
    KvrFile file;
    // Takes the row's text from the member "text" to the end; for "plain values under one name"
    // this is "\"text\":\"first\",\"text\":\"second\"}", which after a leading "{" is a whole
    // object used as the value of a stored SPL(A) line.
    const QByteArray member = json.mid(json.indexOf(",\"text\"") + 1);
    // A stored file must be readable exactly when the same members were accepted as a frame.
    QCOMPARE(KvrFile::parse("KVRFILE 1\n[Data]\nSPL(A)={" + member + "\n", file), accepted);
}

// Each row feeds one transfer of ten bytes. Sizes and the offset must be whole, non-negative
// numbers given as JSON numbers, and the CRC must fit in 32 bits; any other value must fail the
// whole transfer.
void TestLinnetFormats::transferNumbersOutOfRangeFailTheTransfer_data()
{
    QTest::addColumn<QByteArray>("readySize");
    QTest::addColumn<QByteArray>("offset");
    QTest::addColumn<QByteArray>("endSize");
    QTest::addColumn<QByteArray>("crc");
    QTest::addColumn<bool>("received");

    // The CRC of the ten payload bytes, written as decimal text so it can go into the frame
    // unchanged.
    const QByteArray crc = QByteArray::number(crc32("0123456789"));
    // Adding 2^32 leaves the low 32 bits equal to the real CRC, so only a range check on the full
    // value can refuse this row.
    const QByteArray crcPlus2to32 = QByteArray::number(qint64(crc32("0123456789")) + (qint64(1) << 32));
    QTest::newRow("whole numbers") << QByteArray("10") << QByteArray("0") << QByteArray("10") << crc << true;
    QTest::newRow("ready size 1e300") << QByteArray("1e300") << QByteArray("0") << QByteArray("10") << crc << false;
    QTest::newRow("ready size -1") << QByteArray("-1") << QByteArray("0") << QByteArray("10") << crc << false;
    QTest::newRow("ready size 10.5") << QByteArray("10.5") << QByteArray("0") << QByteArray("10") << crc << false;
    // The quotes make the size a JSON string rather than a number.
    QTest::newRow("ready size as text") << QByteArray("\"10\"") << QByteArray("0") << QByteArray("10") << crc << false;
    QTest::newRow("offset 0.5") << QByteArray("10") << QByteArray("0.5") << QByteArray("10") << crc << false;
    QTest::newRow("offset -1") << QByteArray("10") << QByteArray("-1") << QByteArray("10") << crc << false;
    QTest::newRow("offset 1e300") << QByteArray("10") << QByteArray("1e300") << QByteArray("10") << crc << false;
    QTest::newRow("end size 10.5") << QByteArray("10") << QByteArray("0") << QByteArray("10.5") << crc << false;
    QTest::newRow("end size 1e300") << QByteArray("10") << QByteArray("0") << QByteArray("1e300") << crc << false;
    QTest::newRow("CRC beyond 32 bits") << QByteArray("10") << QByteArray("0") << QByteArray("10") << crcPlus2to32 << false;
    QTest::newRow("CRC -1") << QByteArray("10") << QByteArray("0") << QByteArray("10") << QByteArray("-1") << false;
    // JSON null stands where the CRC number belongs.
    QTest::newRow("CRC missing") << QByteArray("10") << QByteArray("0") << QByteArray("10") << QByteArray("null") << false;
}

void TestLinnetFormats::transferNumbersOutOfRangeFailTheTransfer()
{
    QFETCH(QByteArray, readySize);
    QFETCH(QByteArray, offset);
    QFETCH(QByteArray, endSize);
    QFETCH(QByteArray, crc);
    QFETCH(bool, received);

    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // Received files land in "tempFile" under the current folder, so each row runs in its own
    // empty temporary folder.
    QDir::setCurrent(dir.path());
    KVR8870Protocal protocal(new FixedHeadAndEndReceiveFliter(Wire::kHead, Wire::kEnd), nullptr);
    QSignalSpy results(&protocal, &KVR8870Protocal::sigHaveReadFileFromDevice);
    QByteArray chunk = Wire::dataReply("chunk", 1, { { "path", "/ms/a.KVR" }, { "offset", 0 } }, "0123456789");
    // Plain text replacement lets a row put any literal, such as 1e300 or 0.5, into the chunk
    // frame exactly as written.
    chunk.replace("\"offset\":0", "\"offset\":" + offset);
    // The ready, chunk and end frames arrive in one input, in the order a real transfer sends
    // them.
    protocal.onReceived("<N>{\"rsp\":\"ready\",\"path\":\"/ms/a.KVR\",\"size\":" + readySize + "}</N>" + chunk
                        + "<N>{\"rsp\":\"end\",\"path\":\"/ms/a.KVR\",\"size\":" + endSize + ",\"crc\":" + crc + "}</N>");
    // A transfer reports its outcome exactly once, whether it succeeded or failed.
    QCOMPARE(results.size(), 1);
    // The signal's first argument is true on failure, hence the comparison with the negation of
    // received.
    QCOMPARE(results.at(0).at(0).toBool(), !received);
    // Only a successful transfer leaves a.KVR in the work folder; every failure leaves it empty.
    QCOMPARE(QDir("tempFile").entryList(QDir::Files), received ? QStringList { "a.KVR" } : QStringList());
    QDir::setCurrent(previous);
}

// Dates written with dashes or slashes, and with a space between date and time or a "T" after a
// dashed date, come back as "yyyy-MM-dd HH:mm:ss", with ":00" added when seconds are missing. Text
// in any other shape comes back exactly as given.
void TestLinnetFormats::dateTimesTakeTheStoredForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::newRow("stored form") << "2024-03-05 07:08:09" << "2024-03-05 07:08:09";
    QTest::newRow("spaces around") << "  2024-03-05 07:08:09 " << "2024-03-05 07:08:09";
    QTest::newRow("slashes") << "2024/03/05 07:08:09" << "2024-03-05 07:08:09";
    QTest::newRow("T between") << "2024-03-05T07:08:09" << "2024-03-05 07:08:09";
    QTest::newRow("no seconds, slashes") << "2024/03/05 07:08" << "2024-03-05 07:08:00";
    QTest::newRow("no seconds") << "2024-03-05 07:08" << "2024-03-05 07:08:00";
    // A wall-clock time that a daylight-saving change skips in some zones is still a time.
    QTest::newRow("spring-forward hour") << "2024-03-31 02:30:00" << "2024-03-31 02:30:00";
    QTest::newRow("leap day") << "2024-02-29 23:59:59" << "2024-02-29 23:59:59";
    // Text already in the stored shape comes back unchanged even when no such calendar day or hour
    // exists.
    QTest::newRow("no such day") << "2023-02-29 10:00:00" << "2023-02-29 10:00:00";
    QTest::newRow("no such hour") << "2024-03-05 24:00:00" << "2024-03-05 24:00:00";
    // Slashes together with a "T" are not among the accepted shapes, so this text is returned as
    // it stands.
    QTest::newRow("slashes and T") << "2024/03/05T07:08:09" << "2024/03/05T07:08:09";
    QTest::newRow("mixed marks") << "2024-03/05 07:08:09" << "2024-03/05 07:08:09";
    QTest::newRow("not a date") << "yesterday" << "yesterday";
    QTest::newRow("empty") << "" << "";
}

void TestLinnetFormats::dateTimesTakeTheStoredForm()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QCOMPARE(RecordText::normalizeDateTime(text), stored);
}

// The rows imply a 16-byte Lmax field: at most 15 bytes of UTF-8 text, then the terminating NUL.
void TestLinnetFormats::packTextIsCutAndTerminated_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");

    QTest::newRow("fits") << QStringLiteral("F:95.2") << QStringLiteral("F:95.2");
    QTest::newRow("exactly one too long") << QStringLiteral("0123456789abcdef") << QStringLiteral("0123456789abcde");
    QTest::newRow("much too long") << QString(100, QLatin1Char('x')) << QString(15, QLatin1Char('x'));
    // 5 three-byte characters are 15 bytes; the sixth would not fit with its NUL.
    QTest::newRow("not cut inside a character") << QStringLiteral("声声声声声声") << QStringLiteral("声声声声声");
    QTest::newRow("empty") << QString() << QString();
}

void TestLinnetFormats::packTextIsCutAndTerminated()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);

    packRecvAll record;
    // Filling every byte with 0x7F first makes any byte the setter leaves untouched, or writes
    // past its field, visible to the checks below.
    std::memset(&record, 0x7F, sizeof(record));
    PACK_SET(record, Lmax, text);
    // The field's last byte must be NUL whether the text was short, cut, or empty.
    QCOMPARE(record.Lmax[sizeof(record.Lmax) - 1], '\0');
    QCOMPARE(PACK_GET(record, Lmax), stored);
    QCOMPARE(record.Lmin[0], char(0x7F)); // the next field is untouched

    // A field without any NUL is read up to its own width only.
    std::memset(record.head, 'H', sizeof(record.head));
    QCOMPARE(PACK_GET(record, head), QString(int(sizeof(record.head)), QLatin1Char('H')));
}

// Only the last component after a slash or backslash survives. In the rows, "..evil..wav" loses
// both "..", ".profile" loses its leading dot, and a name left empty becomes "file".
void TestLinnetFormats::receivedFileNamesStayInside_data()
{
    QTest::addColumn<QString>("devicePath");
    QTest::addColumn<QString>("name");

    QTest::newRow("plain") << "/data/0001/REC_0001.wav" << "REC_0001.wav";
    QTest::newRow("climbing") << "/data/../../../etc/passwd" << "passwd";
    QTest::newRow("backslashes") << "C:\\data\\..\\evil.KVR" << "evil.KVR";
    QTest::newRow("dots inside the name") << "/data/..evil..wav" << "evilwav";
    QTest::newRow("control characters and NUL") << QString("/x/a\u0001b" + QString(QChar(0)) + "c\nd.wav") << "abcd.wav";
    QTest::newRow("hidden") << "/x/.profile" << "profile";
    QTest::newRow("nothing left") << "/data/0001/" << "file";
    QTest::newRow("only dots") << "/data/.." << "file";
}

void TestLinnetFormats::receivedFileNamesStayInside()
{
    QFETCH(QString, devicePath);
    QFETCH(QString, name);
    QCOMPARE(FileReceiver::safeFileName(devicePath), name);
}

void TestLinnetFormats::receiverNeverOverwritesOtherFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());

    // Each call uses a fresh receiver and returns an empty string when begin refuses; the bytes go
    // in two appends at offsets 0 and 3, so the receiver must join consecutive pieces.
    auto receive = [](const QString& devicePath, const QByteArray& bytes) {
        FileReceiver receiver;
        if (!receiver.begin(devicePath, bytes.size()))
            return QString();
        receiver.append(0, bytes.left(3));
        receiver.append(3, bytes.mid(3));
        // finish returns the path of the stored file, or an empty string when the transfer fails.
        return receiver.finish(bytes.size(), crc32(bytes));
    };
    const QString first = receive("/data/0001/REC.wav", "first recording");
    // A different file with the same name gets "_1" before its extension instead of replacing
    // REC.wav.
    const QString second = receive("/data/0002/REC.wav", "second recording");
    // The same name with identical bytes returns the path already stored, so no REC_2.wav appears.
    const QString again = receive("/data/0001/REC.wav", "first recording");
    QCOMPARE(first, dir.filePath("tempFile/REC.wav"));
    QCOMPARE(second, dir.filePath("tempFile/REC_1.wav"));
    QCOMPARE(again, first); // the same bytes are not stored twice
    QFile check(first);
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), QByteArray("first recording"));
    // Hidden files are counted too, so a leftover partial file would also fail this check.
    QCOMPARE(QDir(dir.filePath("tempFile")).entryList(QDir::Files | QDir::Hidden).size(), 2);
    QDir::setCurrent(previous);
}

void TestLinnetFormats::receiverRejectsDamagedFiles()
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const QByteArray bytes("0123456789");
    {
        FileReceiver receiver;
        QVERIFY(receiver.begin("/d/a.KVR", bytes.size()));
        QVERIFY(receiver.append(0, bytes));
        // Flipping the lowest CRC bit must make finish return no path, name the CRC in the error
        // text, and report the fault as Damaged.
        QVERIFY(receiver.finish(bytes.size(), crc32(bytes) ^ 1).isEmpty());
        QVERIFY(receiver.error().contains("CRC"));
        QCOMPARE(receiver.fault(), TransferFault::Damaged);
    }
    {
        FileReceiver receiver;
        QVERIFY(receiver.begin("/d/a.KVR", bytes.size()));
        QVERIFY(receiver.append(0, bytes.left(4)));
        // After bytes 0 to 3, an append at offset 6 skips bytes 4 and 5, so it is refused and the
        // transfer is marked Damaged.
        QVERIFY(!receiver.append(6, bytes.mid(6))); // a gap
        QCOMPARE(receiver.fault(), TransferFault::Damaged);
        // finish still returns no path once a gap has marked the transfer Damaged.
        QVERIFY(receiver.finish(4, crc32(bytes.left(4)) ^ 1).isEmpty());
    }
    // Neither damaged transfer may leave a file in the work folder, hidden partial files included.
    QCOMPARE(QDir(dir.filePath("tempFile")).entryList(QDir::Files | QDir::Hidden), QStringList());
    {
        // A file where the work folder should be: nothing can be received, and the reason says so.
        QVERIFY(QDir(dir.filePath("tempFile")).removeRecursively());
        // A plain file named tempFile takes the place of the work folder, so begin must fail with
        // WorkFolderUnwritable and the error must name FileReceiver::folder().
        QFile blocker(dir.filePath("tempFile"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        FileReceiver receiver;
        QVERIFY(!receiver.begin("/d/a.KVR", bytes.size()));
        QCOMPARE(receiver.fault(), TransferFault::WorkFolderUnwritable);
        QVERIFY(receiver.error().contains(FileReceiver::folder()));
    }
    QCOMPARE(crc32("123456789"), 0xCBF43926u); // the standard check value
    QDir::setCurrent(previous);
}

// Each row gives a stored file's name and text, the kind expected from decoding, the [Data] keys
// in order, and placeholder values the row map must hold.
void TestLinnetFormats::measurementFileGivesRecordAndRow_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QVariantMap>("row");

    const QString head8870 = "KVRFILE 1\n[Head]\nModel=KVR8870\nSerial=S1\nLanguage=zh\n[Title]\nKVR8870 声级计\n"
                             "测量开始时间:2024-01-02 15:30:00\n[Data]\n仪器型号=KVR8870\n机号=S1\n测点名=北门\n"
                             "测量方式=总值积分-TOTAL\n测量开始时间=2024-01-02 15:30:00\nTs=00:01:00\nTm=00:01:00\n";
    // The expected values show the rules: the part of 测量方式 before "-" becomes the model, the "dB"
    // and "-TOTAL" suffixes are stripped, the calibration time takes the stored form, and
    // longitude and latitude are joined as "116.4,39.9".
    QTest::newRow("8870 total, Chinese")
        << "Integral_00001.KVR"
        << head8870 + "LAFmax=70.1dB-TOTAL\nLApeak=99.0dB\nSELA=80.0dB\n校准时间=2023/12/30 08:00:00\n测点经度=116.4\n测点纬度=39.9\n"
        << int(measureType_TolData)
        << QStringList { "仪器型号", "机号", "测点名", "测量方式", "测量开始时间", "Ts", "Tm", "LAFmax", "LApeak", "SELA", "校准时间", "测点经度", "测点纬度" }
        << QVariantMap { { ":dataType", "TolData" }, { ":language", "zh" }, { ":instrumentType", "KVR8870" },
                         { ":instrumentNum", "S1" }, { ":measurePlace", "北门" }, { ":measureTime", "2024-01-02 15:30:00" },
                         { ":LAFmax", "70.1" }, { ":LApeek", "99.0" }, { ":SELA", "80.0" }, { ":measureModel", "总值积分" },
                         { ":calibrationTime", "2023-12-30 08:00:00" }, { ":LatitudeAndLongitude", "116.4,39.9" } };
    // Weighting "AS" splits into frequency A and time S, units such as "dB" and "%" are stripped,
    // and "LEX,8h" and "NLApeak>120dB" map to :LEX8h and :NLPeak120.
    QTest::newRow("exposure peaks under their own placeholders")
        << "base_7.KVR"
        << "KVRFILE 1\n[Head]\nModel=LX-803\nLanguage=en\n[Data]\nDeviceModel=LX-803\nWeighting=AS\nLApeak=120.5dB\n"
           "LCpeak=121dB\nLZpeak=122dB\nLEX,8h=85dB\nNLApeak>120dB=3\nDOSE=35%\n"
        << int(measureType_Expose)
        << QStringList { "DeviceModel", "Weighting", "LApeak", "LCpeak", "LZpeak", "LEX,8h", "NLApeak>120dB", "DOSE" }
        << QVariantMap { { ":dataType", "Expose" }, { ":LApeak", "120.5" }, { ":LCpeak", "121" }, { ":LZpeak", "122" },
                         { ":LEX8h", "85" }, { ":NLPeak120", "3" }, { ":DOSE", "35" }, { ":frequentWeight", "A" },
                         { ":timeWeight", "S" }, { ":language", "en" } };
    // For octave files only the band lines are keys; 指标 and 计权 are not, and 计权=ZF gives weights Z
    // and F.
    QTest::newRow("octave lists its bands")
        << "Octave11_3.KVR"
        << "KVRFILE 1\n[Head]\nKind=OCT1\n[Data]\n指标=Lmax\n计权=ZF\nSPL(A)={\"Lmax\":\"60\",\"Lmin\":\"40\",\"Leq,T\":\"50\"}\n"
           "31.5Hz={\"Lmax\":\"61\",\"Lmin\":\"41\",\"Leq,T\":\"51\"}\n"
        << int(measureType_OCT1) << QStringList { "SPL(A)", "31.5Hz" }
        << QVariantMap { { ":dataType", "OCT1" }, { ":frequentWeight", "Z" }, { ":timeWeight", "F" }, { ":roomType", "" } };
    // LE fills :SEL and Leq,T fills :LeqT, while the [Extra] distribution line stays out of the
    // key list.
    QTest::newRow("3380 statistics: LE is the SEL, distributions are not listed")
        << "stat_2.KVR"
        << "KVRFILE 1\n[Head]\nModel=LX-48C\nLanguage=en\n[Data]\nModel=LX-48C\nSerialnumber=9\nLocation=Gate\n"
           "Starttime=2024-02-03 04:05:06\nLE=88dB\nLeq,T=60dBA\n[Extra]\n累积分布图=1;2;3\n"
        << int(measureType_StaData) << QStringList { "Model", "Serialnumber", "Location", "Starttime", "LE", "Leq,T" }
        << QVariantMap { { ":SEL", "88" }, { ":LeqT", "60" }, { ":measurePlace", "Gate" }, { ":instrumentNum", "9" },
                         { ":measureTime", "2024-02-03 04:05:06" } };
}

void TestLinnetFormats::measurementFileGivesRecordAndRow()
{
    QFETCH(QString, fileName);
    QFETCH(QString, content);
    QFETCH(int, kind);
    QFETCH(QStringList, keys);
    QFETCH(QVariantMap, row);

    KvrFile file;
    QVERIFY(KvrFile::parse(content.toUtf8(), file));
    const DecodedRecord record = KvrDecode::decodeMeasurement(file, fileName, -1);
    QCOMPARE(record.kind, kind);
    QCOMPARE(record.keys, keys);
    // The display text must carry the "数据-Data" heading.
    QVERIFY(record.text.contains(QStringLiteral("数据-Data")));
    QCOMPARE(record.text.indexOf("Data"), record.text.lastIndexOf("Data")); // the view splits at it

    // The three ids are distinct, so each can be matched with its own placeholder below.
    const QMap<QVariant, QVariant> map = KvrDecode::measurementRow(record, file, fileName, 11, 12, "13;14");
    for (auto it = row.constBegin(); it != row.constEnd(); ++it)
        QCOMPARE(map.value(it.key()).toString(), it.value().toString());
    QCOMPARE(map.value(":id_d").toInt(), 11);
    QCOMPARE(map.value(":id_i").toInt(), 12);
    QCOMPARE(map.value(":id_s").toString(), QStringLiteral("13;14"));
    // jsonKey is the key list joined by ';' with a trailing ';', for example "SPL(A);31.5Hz;".
    QCOMPARE(map.value(":jsonKey").toString(), keys.join(';') + ';');
    // :dataJson holds the record object as JSON text, so parsing it back must give record.json
    // exactly.
    const QJsonObject json = QJsonDocument::fromJson(map.value(":dataJson").toString().toUtf8()).object();
    QCOMPARE(json, record.json); // the record object keeps every member as delivered
    for (const QString& key : keys)
        QVERIFY2(json.contains(key), qPrintable(key));
    // Exposure rows carry their peaks only under the "peak" placeholders.
    if (kind == measureType_Expose)
        QVERIFY(!map.contains(":LApeek"));
    // Every key in the row map must be a colon-prefixed placeholder name.
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        QVERIFY(it.key().toString().startsWith(':'));
}

void TestLinnetFormats::analysisFileKeepsCallersKindAndRejectsJunk()
{
    QTemporaryDir dir;
    // CRLF line ends must be read like LF; the [Extra] member appears in the JSON object but not
    // in the keys or the text.
    writeText(dir.filePath("Integral_1.KVR"), "KVRFILE 1\r\n[Data]\r\nLAFmax=70dB\r\nLAeq,T=60dB\r\n[Extra]\r\nhidden=1\r\n");
    // text, json and keys start with stale content so the checks can show that decoding replaces
    // them and keeps only 数据类型.
    QString text = "old";
    QJsonObject json { { "数据类型", "总值数据" }, { "stale", 1 } };
    QStringList keys { "stale" };
    QVERIFY(KVR8870Protocal::analysisFile(dir.filePath("Integral_1.KVR"), 0, text, json, keys));
    QCOMPARE(keys, (QStringList { "LAFmax", "LAeq,T" }));
    QCOMPARE(json.value("数据类型").toString(), QStringLiteral("总值数据"));
    QVERIFY(!json.contains("stale"));
    QCOMPARE(json.value("hidden").toString(), QStringLiteral("1"));
    QVERIFY(text.endsWith("数据-Data\nLAFmax=70dB\nLAeq,T=60dB"));

    // Bytes that are not a stored file at all, for the failure cases below.
    writeText(dir.filePath("junk.KVR"), "\x01\x02 not a file at all");
    QVERIFY(!KVR3380Protocal::analysisFile(dir.filePath("junk.KVR"), 1, text, json, keys));
    // Nothing of the earlier file stays behind; the caller's kind does.
    QVERIFY(text.isEmpty());
    QVERIFY(keys.isEmpty());
    QCOMPARE(json, (QJsonObject { { "数据类型", "总值数据" } }));
    // A file that does not exist also gives false.
    QVERIFY(!KVR7740Protocal::analysisFile(dir.filePath("missing.KVR"), 1, text, json, keys));
    QString instant;
    // The instant-file reader refuses the same junk file.
    QVERIFY(!KVR8870Protocal::analyInstantFile(dir.filePath("junk.KVR"), instant));
}

void TestLinnetFormats::instantFileGivesChartJson()
{
    QTemporaryDir dir;
    // "10:00:01;broken" has too few fields and is dropped, while "10:00:02;56;x" is kept with a
    // null for the value that is not a number.
    writeText(dir.filePath("Integral_dre.KVR"),
              "KVRFILE 1\n[Head]\nKind=TOTAL_DRE\nModel=KVR8870\nStartTime=2024/01/02 10:00:00\nPoint=北门\n"
              "Title=总值瞬时数据\nTitleEn=Total logging\n[Samples]\nTime;LAFp;LAeq\n10:00:00;55.5;50\n"
              "10:00:01;broken\n10:00:02;56;x\n");
    QString text;
    QVERIFY(KVR8870Protocal::analyInstantFileForEnglish(dir.filePath("Integral_dre.KVR"), text));
    const QJsonObject json = QJsonDocument::fromJson(text.toUtf8()).object();
    QCOMPARE(json.value("format").toString(), QStringLiteral("velmora-instant/1"));
    QCOMPARE(json.value("kind").toString(), QStringLiteral("TOTAL_DRE"));
    QCOMPARE(json.value("title").toString(), QStringLiteral("Total logging"));
    // Both languages' texts go with the data; a member the file lacks stays out.
    QCOMPARE(json.value("titleZh").toString(), QStringLiteral("总值瞬时数据"));
    QCOMPARE(json.value("titleEn").toString(), QStringLiteral("Total logging"));
    QCOMPARE(json.value("measurePoint").toString(), QStringLiteral("北门"));
    QVERIFY(!json.contains("measurePointEn"));
    QCOMPARE(json.value("startTime").toString(), QStringLiteral("2024-01-02 10:00:00"));
    // The x axis skips 10:00:01 because that whole row was dropped.
    QCOMPARE(json.value("xAxis").toArray(), (QJsonArray { "10:00:00", "10:00:02" }));
    const QJsonArray series = json.value("series").toArray();
    QCOMPARE(series.size(), 2);
    QCOMPARE(series.at(0).toObject().value("name").toString(), QStringLiteral("LAFp"));
    // Number texts become JSON numbers, so "56" compares equal to 56.
    QCOMPARE(series.at(0).toObject().value("data").toArray(), (QJsonArray { 55.5, 56 }));
    QVERIFY(series.at(1).toObject().value("data").toArray().at(1).isNull()); // "x" is no number
    QVERIFY(text.size() > 100); // long enough to count as fetched by the browser pages
}

void TestLinnetFormats::deviceManagerIsSharedAndAnnouncesChannel()
{
    // GetInstance must hand out the same object on every call.
    DeviceManager* manager = DeviceManager::GetInstance();
    QCOMPARE(DeviceManager::GetInstance(), manager);
    // The eight type codes are listed in kind order, index 0 through 7.
    const QStringList codes { manager->m_totalType, manager->m_staType, manager->m_oct1Type, manager->m_oct3Type,
                              manager->m_fftType, manager->m_exposeType, manager->m_h24Type, manager->m_indoorType };
    QCOMPARE(codes, (QStringList { "TolData", "StaData", "OCT1", "OCT3", "FFT", "Expose", "H24", "INDOOR" }));
    // codeOf and kindOf must undo each other for every kind from 0 to 7.
    for (int kind = 0; kind < 8; ++kind)
        QCOMPARE(LinnetKind::kindOf(LinnetKind::codeOf(kind)), kind);

    int seenChannel = 0;
    // The handler runs inside the signal, so comparing with m_currentChannel there shows the value
    // was stored before emitting.
    connect(manager, &DeviceManager::sigChannelChanged, this, [&](int channel) {
        QCOMPARE(manager->m_currentChannel, channel); // stored before the signal
        seenChannel = channel;
    });
    manager->setCurrentChannel(2);
    QCOMPARE(seenChannel, 2);
    // deviceChanged stays false until an instrument name is set.
    QVERIFY(!manager->deviceChanged());
    manager->setInstrumentName("LX-803");
    QVERIFY(manager->deviceChanged());
    // The singleton outlives this test, so its name and channel are put back for whatever runs
    // afterwards.
    manager->setInstrumentName(QString());
    manager->setCurrentChannel(1);
}

// QTEST_MAIN supplies main, which creates the application object and runs every private slot of
// TestLinnetFormats.
QTEST_MAIN(TestLinnetFormats)
#include "tst_linnetformats.moc"
