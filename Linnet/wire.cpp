/*
 * Builds and reads the wire frames: "<N>" + compact JSON + "</N>", with commands and replies
 * stamped with a sequence number. A data reply puts a NUL and byte-stuffed raw data after the JSON
 * head. parse splits a payload at its first NUL, unstuffs any data and parses only the head.
 * parseJson first runs repeatsMemberName, a small scanner built on skipString that tracks object
 * scopes, so a duplicated member name is refused before Qt's parser sees the text.
 */
#include "wire.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>
#include <atomic>
#include <vector>

namespace {

// stuff writes this byte before a changed byte: '<' (0x3C) becomes 0x10 0x1C, and 0x10 itself
// becomes 0x10 0x30.
constexpr char kEscape = 0x10;
constexpr char kDataMark = '\0'; // JSON text never holds a raw NUL, so it ends the head

char unescaped(char c)
{
    switch (c) {
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return c; // '"', '\\', '/' (anything else the parser refuses anyway)
    }
}

// Steps over the JSON string whose opening quote is at i; with name, collects its text the way
// the parser reads it. False when the text ends inside the string.
bool skipString(const char* p, int n, int& i, QString* name)
{
    // i moves past the opening quote; run marks the start of the raw bytes since the last escape,
    // and takeRun decodes them as one UTF-8 piece so multibyte characters are not split.
    int run = ++i;
    auto takeRun = [&] {
        if (name && i > run)
            name->append(QString::fromUtf8(p + run, i - run));
    };
    while (i < n) {
        const char c = p[i];
        if (c == '"') {
            takeRun();
            ++i;
            return true;
        }
        if (c != '\\') {
            ++i;
            continue;
        }
        takeRun();
        // A backslash as the last byte means the text ends inside the string.
        if (i + 1 >= n)
            return false;
        if (p[i + 1] == 'u') {
            if (i + 6 > n)
                return false;
            bool ok = false;
            const ushort unit = QByteArray(p + i + 2, 4).toUShort(&ok, 16);
            if (name)
                name->append(QChar(unit));
            i += 6;
        } else {
            if (name)
                name->append(QLatin1Char(unescaped(p[i + 1])));
            i += 2;
        }
        // The next raw run starts just past the escape.
        run = i;
    }
    return false;
}

} // namespace

namespace Wire {

QByteArray frame(const QJsonObject& object)
{
    QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    json.replace('<', "\\u003c");
    QByteArray bytes;
    // 7 is the 3 bytes of "<N>" plus the 4 bytes of "</N>".
    bytes.reserve(json.size() + 7);
    bytes.append(kHead).append(json).append(kEnd);
    return bytes;
}

QByteArray command(const QString& name, const QString& classCode, const QString& serial,
                   const QJsonObject& args)
{
    // A static atomic gives each command in the process its own number, starting at 1, even across
    // threads; the fields are inserted after args, so an arg with the same key is replaced.
    static std::atomic<int> nextSeq { 1 };
    QJsonObject object = args;
    object.insert(QStringLiteral("cmd"), name);
    object.insert(QStringLiteral("Class"), classCode);
    object.insert(QStringLiteral("seq"), nextSeq.fetch_add(1));
    object.insert(QStringLiteral("sn"), serial);
    return frame(object);
}

QByteArray reply(const QString& name, int seq, const QJsonObject& fields)
{
    QJsonObject object = fields;
    object.insert(QStringLiteral("rsp"), name);
    object.insert(QStringLiteral("seq"), seq);
    return frame(object);
}

QByteArray dataReply(const QString& name, int seq, const QJsonObject& fields, const QByteArray& data)
{
    QByteArray bytes = reply(name, seq, fields);
    // sizeof counts the terminating NUL, so endSize is 4; a reply of s bytes gets NUL + stuffed
    // data inserted at s - 4, just before "</N>".
    const int endSize = int(sizeof(kEnd)) - 1;
    bytes.insert(bytes.size() - endSize, kDataMark + stuff(data));
    return bytes;
}

bool parse(const QByteArray& payload, QJsonObject& object, QString* error, QByteArray* data)
{
    // JSON text holds no raw NUL, so the first NUL is the mark even when the data after it
    // contains more.
    const int mark = payload.indexOf(kDataMark);
    if (mark >= 0 && !data) {
        if (error)
            *error = QStringLiteral("unexpected data");
        return false;
    }
    if (data) {
        // Cleared first, so a plain frame leaves data empty.
        data->clear();
        if (mark >= 0 && !unstuff(payload.mid(mark + 1), *data)) {
            if (error)
                *error = QStringLiteral("damaged data");
            return false;
        }
    }
    QJsonDocument document;
    if (!parseJson(mark >= 0 ? payload.left(mark) : payload, document, error))
        return false;
    if (!document.isObject()) {
        if (error)
            *error = QStringLiteral("not an object");
        return false;
    }
    object = document.object();
    return true;
}

bool parseJson(const QByteArray& text, QJsonDocument& document, QString* error)
{
    if (repeatsMemberName(text)) {
        if (error)
            *error = QStringLiteral("a member name repeated in one object");
        return false;
    }
    QJsonParseError parseError;
    document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = parseError.errorString();
        return false;
    }
    return true;
}

bool repeatsMemberName(const QByteArray& text)
{
    // One scope for each open brace or bracket; in an object, expectName is true after '{' or ',',
    // so only the next string counts as a member name. In {"a":"a"} the second "a" is a value.
    struct Scope
    {
        bool object;
        bool expectName;
        QSet<QString> names;
    };
    std::vector<Scope> scopes;
    const char* p = text.constData();
    const int n = text.size();
    for (int i = 0; i < n;) {
        switch (p[i]) {
        case '{':
            scopes.push_back({ true, true, {} });
            ++i;
            break;
        case '[':
            scopes.push_back({ false, false, {} });
            ++i;
            break;
        case '}':
        case ']':
            // A closer with no open scope is stepped over; the parser decides whether the text is
            // valid.
            if (!scopes.empty())
                scopes.pop_back();
            ++i;
            break;
        case ',':
            if (!scopes.empty() && scopes.back().object)
                scopes.back().expectName = true;
            ++i;
            break;
        case '"': {
            // Outside a name position the string is skipped without collecting its text.
            Scope* scope = scopes.empty() || !scopes.back().object || !scopes.back().expectName ? nullptr : &scopes.back();
            QString name;
            if (!skipString(p, n, i, scope ? &name : nullptr))
                return false; // cut off: the parser refuses it
            if (scope) {
                scope->expectName = false;
                if (scope->names.contains(name))
                    return true;
                scope->names.insert(name);
            }
            break;
        }
        default:
            ++i;
        }
    }
    return false;
}

QByteArray stuff(const QByteArray& bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 64 + 8);
    for (const char c : bytes) {
        // The stuffed bytes never contain '<', so neither frame marker can appear inside them.
        if (c == '<' || c == kEscape) {
            out.append(kEscape);
            out.append(char(c ^ 0x20));
        } else {
            out.append(c);
        }
    }
    return out;
}

bool unstuff(const QByteArray& stuffed, QByteArray& bytes)
{
    bytes.clear();
    bytes.reserve(stuffed.size());
    const char* p = stuffed.constData();
    const int n = stuffed.size();
    for (int i = 0; i < n; ++i) {
        if (p[i] != kEscape) {
            bytes.append(p[i]);
            continue;
        }
        // An escape byte as the last byte has nothing to restore.
        if (++i >= n)
            return false;
        // XOR 0x20 undoes the XOR done by stuff: 0x1C gives back '<'.
        bytes.append(char(p[i] ^ 0x20));
    }
    return true;
}

QByteArray payloadOf(const QByteArray& frameBytes)
{
    const int head = int(sizeof(kHead)) - 1;
    const int end = int(sizeof(kEnd)) - 1;
    // The size check rejects anything shorter than 7 bytes before the markers are compared.
    if (frameBytes.size() < head + end || !frameBytes.startsWith(kHead) || !frameBytes.endsWith(kEnd))
        return QByteArray();
    return frameBytes.mid(head, frameBytes.size() - head - end);
}

} // namespace Wire
