/*
 * Shows an instrument's description in six line edits and the state of ten functions as authorised
 * or not. It keeps the last data it was given, so a language change can retranslate the form and
 * write the values again. setIndtrumentData stores and writes, and clearData empties both the
 * stored copy and the edits. alignValueColumn gives every lab_ caption the width of the widest
 * one.
 */
#include "baseinfodialog.h"

#include "ui_baseinfodialog.h"

#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

baseInfoDialog::baseInfoDialog(QWidget* parent)
    : ChildView(parent)
    , ui(new Ui::baseInfoDialog)
{
    ui->setupUi(this);
    alignValueColumn();
}

baseInfoDialog::~baseInfoDialog()
{
    delete ui;
    qDebug() << "~baseInfoDialog";
}

void baseInfoDialog::setIndtrumentData(instrumentData data)
{
    // Kept so that updateLanguage can rewrite the translated authorisation texts later.
    m_insData = data;
    writeBaseInfo(m_insData);
}

void baseInfoDialog::writeBaseInfo(instrumentData data)
{
    ui->edit_productVersion->setText(data.instrumentType);
    ui->edit_productNum->setText(data.instrumentNum);
    ui->edit_MicrophoneVersion->setText(data.microphoneType);
    ui->edit_MicrophoneNum->setText(data.microphoneNum);
    ui->edit_SoftWareVeison->setText(data.softWareVersion);
    ui->edit_HardWareVeison->setText(data.hardWareVersion);

    setFunctionAuth(ui->edit_Ini_function, data.hasIni);
    setFunctionAuth(ui->edit_Sta_function, data.hasSta);
    setFunctionAuth(ui->edit_1Oct_function, data.has1OCT);
    setFunctionAuth(ui->edit_3Oct_function, data.has3OCT);
    setFunctionAuth(ui->edit_FFT_function, data.hasFFT);
    setFunctionAuth(ui->edit_Rev_function, data.hasRever);
    setFunctionAuth(ui->edit_Personal_function, data.hasPersonal);
    setFunctionAuth(ui->edit_Indoor_function, data.hasIndoor);
    setFunctionAuth(ui->edit_24H_function, data.hasHr24);
    setFunctionAuth(ui->edit_Sti_function, data.hasSti);
}

void baseInfoDialog::setFunctionAuth(QLineEdit* editLine, bool isAuth)
{
    // Authorised functions show in black and the others in grey; the texts pass through tr so they
    // follow the language.
    if (isAuth) {
        editLine->setText(tr("已授权"));
        editLine->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0);background-color: rgb(255, 255, 255);"));
    } else {
        editLine->setText(tr("未授权"));
        editLine->setStyleSheet(QStringLiteral("color: rgb(193, 193, 193);background-color: rgb(255, 255, 255);"));
    }
}

void baseInfoDialog::clearData()
{
    // Forgotten too, so a language switch does not bring the cleared data back.
    m_insData = instrumentData();
    const auto edits = findChildren<QLineEdit*>();
    for (QLineEdit* edit : edits) {
        // Authorisation edits are recognised by "function" in their object name; they show the
        // not-authorised text instead of going blank.
        if (edit->objectName().contains(QLatin1String("function"))) {
            edit->setText(tr("未授权"));
            edit->setStyleSheet(QStringLiteral("color: rgb(193, 193, 193);"));
        } else {
            edit->clear();
        }
    }
}

void baseInfoDialog::updateLanguage()
{
    ui->retranslateUi(this);
    // Realigned before writing, because retranslated captions can have a different width.
    alignValueColumn();
    writeBaseInfo(m_insData);
}

void baseInfoDialog::alignValueColumn()
{
    // Every value field starts in one column: the widest caption of the current language sets it.
    static const QRegularExpression captionName(QStringLiteral("^lab_"));
    const QList<QLabel*> captions = findChildren<QLabel*>(captionName);
    // Starts at the minimum, so short captions still get at least 130 px.
    int width = kMinimumCaptionWidth;
    for (QLabel* caption : captions) {
        // Polishing first makes the style apply before sizeHint is read.
        caption->ensurePolished();
        caption->setMinimumWidth(0);
        width = qMax(width, caption->sizeHint().width());
    }
    for (QLabel* caption : captions)
        caption->setMinimumWidth(width);
}

void baseInfoDialog::changeEvent(QEvent* event)
{
    // Language changes rewrite the form; every other change goes to QWidget's handler.
    if (event->type() == QEvent::LanguageChange)
        updateLanguage();
    else
        QWidget::changeEvent(event);
}
