#pragma once

// The common ground of the page plug-ins' test cases: the plug-in loaded once for the case with a
// recorder on what it sends, messages sent to it as the host or another plug-in would, and its boxes.

#include "mymessagedialog.h"
#include "myprogressbox.h"
#include "panelplugin.h"

#include <utility>

class PanelTestCase : public QObject
{
protected:
    explicit PanelTestCase(QString pluginId)
        : m_pluginId(std::move(pluginId))
    {
    }

    // Loads lib<name>.so and starts recording what it sends; false when it gives no page.
    bool openPanel(const QString& name)
    {
        m_panel = loadPanel(m_loader, name);
        if (!m_panel.page)
            return false;
        m_recorder = new MessageRecorder(m_panel.object);
        return true;
    }

    bool closePanel()
    {
        delete m_recorder;
        m_recorder = nullptr;
        return m_loader.unload();
    }

    // The context is the comment itself unless one is given.
    void send(const QString& comment, const QVariant& context = QVariant(), const QString& src = "winMain")
    {
        m_panel.plugin->RecvMsg(panelMessage(src, m_pluginId, comment, context.isValid() ? context : QVariant(comment)));
    }

    myMessageDialog* notice() const { return m_panel.page->findChild<myMessageDialog*>(); }
    myProgressBox* progress() const { return m_panel.page->findChild<myProgressBox*>(); }

    QPluginLoader m_loader;
    LoadedPanel m_panel;
    MessageRecorder* m_recorder = nullptr;

private:
    const QString m_pluginId;
};
