#pragma once

#include "childview.h"

#include <QStringList>

class IChose;

namespace Ui {
class iChoseView;
}

// The start page: the user picks the instrument model and confirms it.
class iChoseView : public ChildView
{
    Q_OBJECT
public:
    explicit iChoseView(QWidget* parent = nullptr);
    ~iChoseView() override;

    void SetModule(IChose* module);

    void InitUI() override;
    void InitSignal() override;
    void updateLanguage() override;

signals:
    void sigChoseType(QString type);

public slots:
    void slotChoise();

protected:
    void changeEvent(QEvent* event) override;

private:
    void chooseLX48C();
    void chooseLX803();
    // Announces the model to the host first, then a copy to each plug-in of m_pluginLise.
    void announceModel(const QString& model);

    Ui::iChoseView* ui;
    IChose* m_IChose = nullptr;
    const QStringList m_pluginLise { QStringLiteral("PluginBaseInfo"), QStringLiteral("PluginCorrect"),
                                     QStringLiteral("PluginMeasuer"), QStringLiteral("PluginRealTime"),
                                     QStringLiteral("PluginTemplate") };
};
