/*
 * Edits which functions one instrument model offers, with each check box bound to one column of
 * that model's dataInfo row. The boxes are loaded from the row at construction and again whenever
 * the editor is hidden. Save writes every bound box back in one update. A successful save emits
 * the model so that other pages can rebuild from the table; a failed save emits only
 * sigSaveFailed.
 */
#include "functiontemplatedialog.h"

#include "cdatabase.h"
#include "sqlstatements.h"
#include "ui_functiontemplatedialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDebug>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QSqlQuery>

namespace {
const char* const kBoxStyle =
    "QCheckBox{ spacing: 5px;font: 10pt 'SourceHanSansK-Regular';}"
    "QCheckBox::indicator{ width: 15px;height: 15px;}"
    "QCheckBox::indicator:unchecked{image:url(:/images/uncheck.png);}"
    "QCheckBox::indicator:checked{image:url(:/images/check.png);}";
} // namespace

// dataType names the model whose row is read and written.
functiontemplateDialog::functiontemplateDialog(QString dataType, QWidget* parent)
    : ChildView(parent)
    , ui(new Ui::functiontemplateDialog)
    , m_dataType(std::move(dataType))
{
    ui->setupUi(this);
    // initUI fills the bindings before anything walks them, and setStyle depends on that.
    initUI();
    setStyle();
    setCtrlRange();
    connectSlots();
}

functiontemplateDialog::~functiontemplateDialog()
{
    qApp->removeEventFilter(this);
    delete ui;
}

void functiontemplateDialog::initUI()
{
    // Which box shows which column. The box labelled "Statistics_log" is the FFT column's.
    m_bindings = {
        { ui->check_all_1, QStringLiteral("measureAll") },
        { ui->check_sta_1, QStringLiteral("measureSta") },
        { ui->check_1OCT_1, QStringLiteral("measure1OCT") },
        { ui->check_3OCT_1, QStringLiteral("measure3OCT") },
        { ui->check_FFT, QStringLiteral("measureFFT") },
        { ui->check_export, QStringLiteral("measureExport") },
        { ui->check_h24, QStringLiteral("measure24H") },
        { ui->check_INDOOR, QStringLiteral("measureINDOOR") },
        { ui->check_all_2, QStringLiteral("instantAll") },
        { ui->check_sta_2, QStringLiteral("instantSta") },
        { ui->check_1OCT_2, QStringLiteral("instant1OCT") },
        { ui->check_3OCT_2, QStringLiteral("instant3OCT") },
        { ui->check_INDOOR_2, QStringLiteral("instantINDOOR") },
        { ui->check_export_2, QStringLiteral("instantIExport") },
        { ui->check_all_3, QStringLiteral("realTimeAll") },
        { ui->check_sta_3, QStringLiteral("realTimeSta") },
        { ui->check_1OCT_3, QStringLiteral("realTime1OCT") },
        { ui->check_3OCT_3, QStringLiteral("realTime3OCT") },
        { ui->check_sound, QStringLiteral("sound") },
    };
    // Indoor data is not offered; its stored flags still pass through a save unchanged.
    ui->check_INDOOR->hide();
    ui->check_INDOOR_2->hide();

    // The table is read only after the bindings exist, so each box starts with its stored flag.
    m_pDB = std::make_unique<CDataBase>(QStringLiteral("sqlConn_functiontemplateDialog"));
    selectFunctionInfo();
    // Filters all application events to catch the editor being hidden; the destructor removes the
    // filter.
    qApp->installEventFilter(this);

    for (QWidget* group : { ui->widget, ui->widget_2, ui->widget_3, ui->widget_4 }) {
        auto* shadow = new QGraphicsDropShadowEffect(group);
        shadow->setOffset(5.0, 5.0);
        shadow->setColor(QColor(157, 157, 157, 50));
        shadow->setBlurRadius(10.0);
        group->setGraphicsEffect(shadow);
    }
}

void functiontemplateDialog::setStyle()
{
    for (const auto& binding : qAsConst(m_bindings))
        binding.first->setStyleSheet(QString::fromLatin1(kBoxStyle));
}

void functiontemplateDialog::setCtrlRange()
{
}

void functiontemplateDialog::connectSlots()
{
    connect(ui->btn_save, &QPushButton::clicked, this, &functiontemplateDialog::btn_saveChecked);
}

QString functiontemplateDialog::getDataType() const
{
    return m_dataType;
}

void functiontemplateDialog::selectFunctionInfo()
{
    if (!m_pDB)
        return;
    QSqlQuery row = m_pDB->searchData(QString::fromLatin1(SqlStatements::selectDataInfo),
                                      { { QStringLiteral(":instrumentType"), m_dataType } });
    // If the model has no row, the boxes keep their current states; if it has several rows, the
    // last one wins.
    while (row.next()) {
        for (const auto& binding : qAsConst(m_bindings))
            binding.first->setChecked(row.value(binding.second).toBool());
    }
}

bool functiontemplateDialog::saveFunctionInfo()
{
    if (!m_pDB)
        return false;
    QMap<QVariant, QVariant> binds{ { QStringLiteral(":instrumentType"), m_dataType } };
    // Every bound column gets a placeholder, so a save writes all nineteen flags, the hidden boxes
    // included.
    for (const auto& binding : qAsConst(m_bindings))
        binds.insert(SqlStatements::placeholder(binding.second), binding.first->isChecked());
    int rowsChanged = 0;
    // An update that touches no row, for example for a model with no dataInfo row, counts as a
    // failure just like an execution error.
    if (!m_pDB->ExecuteSql(QString::fromLatin1(SqlStatements::updateDataInfo), binds, &rowsChanged)
        || rowsChanged == 0) {
        qWarning().noquote() << "cannot store the functions of" << m_dataType << "in table dataInfo";
        return false;
    }
    qDebug() << "success to recover table dataInfo!";
    return true;
}

void functiontemplateDialog::btn_saveChecked()
{
    // Only a stored change is announced: the other pages rebuild from the table.
    if (!saveFunctionInfo()) {
        emit sigSaveFailed();
        return;
    }
    // The model is sent along so that a listener can compare it with its own model before
    // rebuilding.
    emit sigFlashData(m_dataType);
    emit sigSave();
}

bool functiontemplateDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Any other event passes on unfiltered, without calling the base filter.
    if (event->type() != QEvent::Hide)
        return false;
    // An editor leaving the screen (another model chosen, another page shown) drops unsaved edits.
    if (watched->objectName().contains(QLatin1String("functiontemplateDialog")))
        selectFunctionInfo();
    return QObject::eventFilter(watched, event);
}

void functiontemplateDialog::updateLanguage()
{
    ui->retranslateUi(this);
}

void functiontemplateDialog::changeEvent(QEvent* event)
{
    // A language change is handled here only and is not passed on to the base class.
    if (event->type() == QEvent::LanguageChange)
        updateLanguage();
    else
        QWidget::changeEvent(event);
}
