#include "module.h"

#include "devicemanager.h"
#include "page/measuerview.h"

namespace {

using Handler = void (*)(MeasuerView& page, const QVariant& context);

struct Route
{
    const char* src;
    const char* comment;
    Handler call;
};

// Tested in this order; no two rows share a comment, so at most one runs.
const Route kRoutes[] = {
    { "PluginFunctionTemplate", "FlashData",
      [](MeasuerView& p, const QVariant& c) {
          p.setTreeList(c.toString().trimmed(), DeviceManager::GetInstance()->m_instrumentName);
      } },
    { "PluginChoose", "ChoseData",
      [](MeasuerView& p, const QVariant& c) {
          p.setInstrumentType(c.toString());
          p.setTreeList();
      } },
    { "winMain", "connectInfo",
      [](MeasuerView& p, const QVariant& c) {
          const auto info = MeasuerView::splitConnectInfo(c.toString());
          p.setDeviceConnectionInfo(info.first, info.second);
      } },
    { "winMain", "disConnect", [](MeasuerView& p, const QVariant&) { p.setDeviceDisconnection(); } },
    // The context names the ports tried.
    { "winMain", "deviceFailToConnect", [](MeasuerView& p, const QVariant& c) { p.setDeviceFailToConnect(c.toString()); } },
    { "winMain", "deviceOtherModel", [](MeasuerView& p, const QVariant& c) { p.setDeviceOtherModel(c.toMap()); } },
    { "winMain", "connectionLost", [](MeasuerView& p, const QVariant&) { p.setConnectionLost(); } },
    { "winMain", "startToReadMeasureData", [](MeasuerView& p, const QVariant& c) { p.startToReadData(c.toInt()); } },
    { "winMain", "haveReadMeasureData", [](MeasuerView& p, const QVariant& c) { p.haveReadData(c.toInt()); } },
    { "winMain", "haveReadMeasureDataFolloeMessage",
      [](MeasuerView& p, const QVariant& c) { p.haveReadData(c.toString()); } },
    { "winMain", "ScannedFilesCount", [](MeasuerView& p, const QVariant& c) { p.handleScannedFileCount(c.toInt()); } },
    { "winMain", "ProcessingFilename",
      [](MeasuerView& p, const QVariant& c) { p.handleProcessingFilename(c.toString()); } },
    // The context, when it is a number, counts the records the host could not store.
    { "winMain", "finishReadMeasureData", [](MeasuerView& p, const QVariant& c) { p.readMeasureDataFromDB(c.toInt()); } },
    // Follows "finishReadMeasureData" when rows could not be written: "diskFull" or "refused".
    { "winMain", "storageWriteFailed", [](MeasuerView& p, const QVariant& c) { p.storageWriteFailed(c.toString()); } },
    // Follows it instead when records were lost in the transfer: "damaged", "workFolderFull;<folder>",
    // "workFolderUnwritable;<folder>" or "noneStored".
    { "winMain", "recordsLost", [](MeasuerView& p, const QVariant& c) { p.recordsLost(c.toString()); } },
    // True or {"saved": true, "files": [...]} when saved; a failure is false or a map
    // {"saved": false, "reason": ...}.
    { "winMain", "finishExportData", [](MeasuerView& p, const QVariant& c) { p.finishExportData(c); } },
    { "winMain", "clearUI", [](MeasuerView& p, const QVariant&) { p.clearUI(); } },
    { "winMain", "waitForReplayTimeout", [](MeasuerView& p, const QVariant&) { p.setReplayTimeout(); } },
    { "winMain", "finishAskFileFromDevice",
      [](MeasuerView& p, const QVariant& c) {
          const QVariantMap answer = c.toMap();
          p.setReadFileFromDeviceReplay(answer.value(QStringLiteral("isFail")).toBool(),
                                        answer.value(QStringLiteral("newFailPath")).toString(),
                                        answer.value(QStringLiteral("request")).toInt());
      } },
    // Bytes of the requested file still arrive (at most once a second): the page's wait goes on.
    { "winMain", "fileTransferProgress", [](MeasuerView& p, const QVariant& c) { p.fileTransferProgress(c.toInt()); } },
    { "winMain", "InsufficientStorageSpace", [](MeasuerView& p, const QVariant&) { p.InsufficientStorageSpace(); } },
    { "winMain", "TransmissionInfo", [](MeasuerView& p, const QVariant& c) { p.TransmissionInfo(c.toString()); } },
    { "winMain", "instructionsOpenFail", [](MeasuerView& p, const QVariant&) { p.instructionsOpenFail(); } },
    { "winMain", "HomePage", [](MeasuerView& p, const QVariant&) { p.backToHomePage(); } },
};

} // namespace

Module::Module()
    : QObject(nullptr)
    , m_measuerView(new MeasuerView(nullptr))
{
    m_measuerView->SetModule(this);
}

Module::~Module()
{
    delete m_measuerView.data();
}

IView* Module::GetView()
{
    return m_measuerView.data();
}

QString Module::GetName()
{
    return QStringLiteral("PluginMeasuer");
}

void Module::SetLogger(ILogger* logger)
{
    m_logger = logger;
    if (m_measuerView)
        m_measuerView->SetLogger(logger);
}

void Module::RecvMsg(PluginMetaData msg)
{
    if (!m_measuerView)
        return;
    for (const Route& route : kRoutes) {
        if (msg.src == QLatin1String(route.src) && msg.comment == QLatin1String(route.comment)) {
            route.call(*m_measuerView, msg.msgContext);
            return;
        }
    }
}
