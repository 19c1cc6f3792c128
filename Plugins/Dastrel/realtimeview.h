#pragma once

#include "devicebarview.h"

#include <QMap>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QVector>

#include <memory>

class CDataBase;
class IRealTime;
class QWidget;
class dataHistogram;
class lineChart;
class listMember;
class myTreeWidget;
struct RealTimePage;

namespace Ui {
class RealTimeView;
}

// The real-time page: the tree of the live pages the chosen model offers, their charts in one
// cell, the device bar, Start/Stop and the 500 ms poll for the shown page's live readings.
class RealTimeView : public DeviceBarView
{
    Q_OBJECT
    Q_PROPERTY(QString instrumentType READ instrumentType)
    Q_PROPERTY(QString dataPage READ dataPage)
    Q_PROPERTY(bool polling READ isPolling)
public:
    explicit RealTimeView(QWidget* parent = nullptr);
    ~RealTimeView() override;

    void SetModule(IRealTime* module);

    void setInstrumentType(QString type);  // "ChoseData"
    QString instrumentType() const;
    void setTreeList();
    void setTreeList(QString type, QString current);  // "FlashData"
    void reflashData(QMap<QVariant, QVariant> record);  // "realTime"
    void clearUI();                                     // "clearUI"
    void setReplayTimeout() override;

    // Shows the chart of the page named name (untranslated).
    void showWidget(const QString& name);
    // Untranslated name of the page whose chart is shown.
    QString dataPage() const;
    // Start was pressed and the 500 ms poll runs.
    bool isPolling() const;

    void updateLanguage() override;

public slots:
    void slotStart();
    void slotStop();
    void timerSlot();
    void slotTreeWidgetChoseMsg(QString title, QString msg);
    void slotDrawHistogram();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

    IPlugin* pluginInterface() const override;
    void enableConnectedActions() override;
    void disableActions() override;
    const char* numberCaptionContext() const override;

private:
    void initTree();
    QWidget* addChart(const RealTimePage& page, bool firstBuild);
    void titleChart(QWidget* chart);
    QWidget* chartOf(const QString& name) const;
    QString treeTitle() const;
    void fillTree(const QString& title, const QStringList& pageNames);
    void showPageOfRow(const QString& row);
    void drawStatistics(double level);

    Ui::RealTimeView* ui;
    IRealTime* m_realTime = nullptr;
    QString m_instrumentType = QStringLiteral("KVR8870");
    myTreeWidget* m_treeWidget = nullptr;
    std::unique_ptr<listMember> m_listMember;
    // Untranslated names of the pages the tree lists, in tree order.
    QStringList m_treePages;
    dataHistogram* m_dataDialog = nullptr;
    lineChart* m_lineDialog = nullptr;
    // The bars of the latest bar-chart record and its type.
    QString m_barsType;
    QVector<QString> m_dataNameList;
    QVector<double> m_barValues;
    QTimer m_flashTimer;
    std::unique_ptr<CDataBase> m_pDB;
    QString DataPage;
    double currentTime = 0;
};
