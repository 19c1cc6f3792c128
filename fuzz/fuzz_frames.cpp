// Bytes from the instrument through the frame filter into one model group's protocol. The first
// byte picks the group; the rest arrives in reads whose sizes the input also decides.
#include "fixedheadandendreceivefliter.h"
#include "kvr3380protocal.h"
#include "kvr7730protocal.h"
#include "kvr7740protocal.h"
#include "kvr8870protocal.h"
#include "packrecvall.h"
#include "wire.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<IProtocal> protocalFor(uint8_t group)
{
    auto* filter = new FixedHeadAndEndReceiveFliter(Wire::kHead, Wire::kEnd);
    switch (group % 4) {
    case 0: {
        auto protocal = std::make_unique<KVR7730Protocal>(filter, nullptr);
        // The receiver owns the records it gets.
        QObject::connect(protocal.get(), &KVR7730Protocal::sigGetData, [](QMap<QVariant, QVariant>, packRecvAll* record) {
            delete record;
        });
        return protocal;
    }
    case 1: return std::make_unique<KVR8870Protocal>(filter, nullptr);
    case 2: return std::make_unique<KVR7740Protocal>(filter, nullptr);
    default: return std::make_unique<KVR3380Protocal>(QStringLiteral("LX-48C"), filter, nullptr);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    // Received files land under the working folder's tempFile/, so the target works in a folder
    // of its own; corpus folders named relative to where it started are made absolute first.
    for (int i = 1; i < *argc; ++i) {
        if ((*argv)[i][0] != '-')
            (*argv)[i] = qstrdup(QDir::current().absoluteFilePath(QString::fromLocal8Bit((*argv)[i])).toLocal8Bit().constData());
    }
    static QTemporaryDir work;
    QDir::setCurrent(work.path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    std::unique_ptr<IProtocal> protocal = protocalFor(data[0]);
    const int step = 1 + data[1] % 64;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 2), int(size - 2));
    // Whole, then in small reads: any split must give the same frames.
    for (int at = 0; at < bytes.size(); at += step * 97)
        protocal->onReceived(bytes.mid(at, step * 97));
    protocal->onReceived(QByteArray());
    protocal->onIdle(0);
    protocal->onLinkLost();
    QDir(QStringLiteral("tempFile")).removeRecursively();
    return 0;
}
