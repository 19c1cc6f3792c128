#pragma once

// Loading a built panel plug-in and watching what it sends, for the panel plug-ins' tests.

#include "iview.h"
#include "plugininterface.h"

#include <QDir>
#include <QList>
#include <QObject>
#include <QPluginLoader>
#include <QtTest>

#include <functional>

// Path of a built plug-in in the folder the tests are given ($VELMORA_PLUGIN_DIR).
inline QString panelPluginPath(const QString& name)
{
    return QDir(qEnvironmentVariable("VELMORA_PLUGIN_DIR")).absoluteFilePath(QStringLiteral("lib%1.so").arg(name));
}

// Records every message a plug-in emits through its SendMsg signal. onMessage runs inside the emit,
// so a test can look at the page as it is at the moment of sending.
class MessageRecorder : public QObject
{
    Q_OBJECT
public:
    explicit MessageRecorder(QObject* plugin)
    {
        // The plug-in's class is hidden; its signal is known by signature only.
        connect(plugin, SIGNAL(SendMsg(PluginMetaData)), this, SLOT(record(PluginMetaData)));
    }

    QList<PluginMetaData> messages;
    std::function<void(const PluginMetaData&)> onMessage;

public slots:
    void record(PluginMetaData md)
    {
        messages << md;
        if (onMessage)
            onMessage(md);
    }
};

// A loaded panel plug-in with its page bound as the host binds it.
struct LoadedPanel
{
    QObject* object = nullptr;
    IPlugin* plugin = nullptr;
    QWidget* page = nullptr;
};

inline LoadedPanel loadPanel(QPluginLoader& loader, const QString& name)
{
    qRegisterMetaType<PluginMetaData>("PluginMetaData");
    loader.setFileName(panelPluginPath(name));
    LoadedPanel panel;
    panel.object = loader.instance();
    if (!panel.object) {
        qWarning() << loader.errorString();
        return panel;
    }
    panel.plugin = qobject_cast<IPlugin*>(panel.object);
    if (panel.plugin && panel.plugin->GetView()) {
        IView* view = panel.plugin->GetView();
        view->InitUI();
        view->InitSignal();
        panel.page = view->GetQWidget();
    }
    return panel;
}

inline PluginMetaData panelMessage(const QString& src, const QString& dst, const QString& comment,
                                   const QVariant& context = QVariant())
{
    PluginMetaData md;
    md.src = src;
    md.dst = dst;
    md.comment = comment;
    md.msgContext = context;
    return md;
}

// The plug-in's identity as the host and Qt's plug-in loader see it.
inline void verifyPanelIdentity(QPluginLoader& loader, const LoadedPanel& panel, const char* iid, const QString& id,
                                const char* interfaceName)
{
    const QJsonObject meta = loader.metaData();
    QCOMPARE(meta.value(QStringLiteral("IID")).toString(), QString::fromLatin1(iid));
    QCOMPARE(meta.value(QStringLiteral("className")).toString(), QStringLiteral("Module"));
    QVERIFY(panel.plugin);
    QCOMPARE(panel.plugin->GetName(), id);
    QVERIFY(panel.page);
    QCOMPARE(panel.object->qt_metacast("Module"), static_cast<void*>(panel.object));
    QCOMPARE(panel.object->qt_metacast(IPlugin_iid), static_cast<void*>(panel.plugin));
    QVERIFY(panel.object->qt_metacast(interfaceName));
    QVERIFY(!panel.object->qt_metacast("Unknown"));
}
