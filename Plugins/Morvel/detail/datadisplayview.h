#pragma once

#include "childview.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class MyECharts;
class QComboBox;
class QStandardItemModel;
class QTableWidget;
class StatContTable;
class dataHistogram;
class musicDialog;

namespace Ui {
class dataDisplayView;
}

// The detail of one measurement record or file: record text with its value table, the chart (bands,
// values, distributions, 24-hour view or statistics log), the instant-data chart and the recordings.
// Its kind follows from the data name it is created with. Filled once, in this order: setText,
// setData, setJsonKey, setMeasurePlace, a drawing operation, instant data and recordings, then the
// panel arrangement.
class dataDisplayView : public ChildView
{
    Q_OBJECT

public:
    explicit dataDisplayView(QString dataName, QWidget* parent = nullptr);
    ~dataDisplayView() override;

    void setText(QString dataTest);
    void setData(QJsonObject data);
    void setJsonKey(QStringList keys);
    void setMeasurePlace(QString measurePlace);
    void setMeasurePlace(QString measurePlace, QString suffix);
    void set24HWidgetVisable(bool isShow);
    void setVisable(bool isAudio, bool isTransient);
    void setTableWidget(bool isVisable);
    void iniTableWidget();
    void iniDataTestTableWidget();
    void ini24TableWidget();
    // Rows given fewer texts than the table has columns get empty cells for the rest.
    void insertDataToTable(int cow, QList<QString> dataList);
    void insert24DataToTable(int cow, QList<QString> dataList);

    void drawingData();
    void drawing24Data();
    void drawingJsonData(QString jsonData);
    void setSoundRecord(QString filepath);

    void updateLanguage() override;
    bool eventFilter(QObject* obj, QEvent* event) override;

    // The numeric value of a plain member's text (units and the instruments' kind marks dropped).
    static double valueOf(const QString& text);

    // What the view holds, for its page and its tests.
    QString dataName() const { return m_dataName; }
    QString measurePlace() const { return m_measurePlace; }
    bool isBandKind() const { return isMultipleData; }
    QJsonObject data() const { return m_dataJson; }
    QStringList jsonKey() const { return m_DataName; }
    QString panelText() const;
    const QList<QVector<double>>& chartValues() const { return m_dataList; }
    const QList<QVector<QString>>& chartNames() const { return m_dataNameList; }
    const QVector<QString>& chartTicks() const { return m_ticks; }
    dataHistogram* historam() const { return m_historam; }
    dataHistogram* cumulativeHistoram() const { return CumulativeHistoram; }
    dataHistogram* statisticalHistoram() const { return StatisticalHistoram; }
    StatContTable* statContTable() const { return m_statContTable; }
    QComboBox* chartChooser() const { return com_historgamChange; }
    QTableWidget* textTable() const;
    QTableWidget* table24() const { return m_24TableWidget; }
    MyECharts* instantChart() const { return m_myEcharts; }
    musicDialog* player() const { return m_musicDialog; }
    Ui::dataDisplayView* form() const { return ui; }

public slots:
    void slotDataDisplayChange(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    void IniUI();
    void setStyle();
    void setConnect();
    void placeTitles();
    void drawDistributionCharts(const QJsonObject& record);
    void addDistributionChart(dataHistogram*& chart, const QString& title, const QStringList& values);
    void createChooser();
    void appendChooserItem(const QString& text);
    void showParagraph(const QStringList& lines);
    void appendPairRows(const QStringList& pairs);
    bool isDayKind() const;
    bool isStatisticsKind() const;
    bool isFftKind() const;

    Ui::dataDisplayView* ui = nullptr;
    QString m_dataName;
    bool isMultipleData = false;
    QJsonObject m_dataJson;
    dataHistogram* m_historam = nullptr;
    dataHistogram* CumulativeHistoram = nullptr;
    dataHistogram* StatisticalHistoram = nullptr;
    StatContTable* m_statContTable = nullptr;
    musicDialog* m_musicDialog = nullptr;
    MyECharts* m_myEcharts = nullptr;
    QList<QVector<double>> m_dataList;
    QList<QVector<QString>> m_dataNameList;
    QVector<QString> m_ticks;
    QStringList m_DataName;
    QString m_measurePlace;
    QTableWidget* m_24TableWidget = nullptr;
    QString m_tableStyle;
    QComboBox* com_historgamChange = nullptr;
    QStandardItemModel* m_itemModel = nullptr;
};
