/*
 * The start-up splash form: it builds its designer interface, sets the window icon, and reapplies
 * the designer texts whenever a language change reaches it.
 */
#include "startform.h"
#include "ui_startform.h"

#include <QEvent>
#include <QIcon>

StartForm::StartForm(QWidget* parent)
    : BaseView(parent)
    , ui(new Ui::StartForm)
{
    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/images/LX-48C.png")));
}

StartForm::~StartForm()
{
    delete ui;
}

void StartForm::updateLanguage()
{
    ui->retranslateUi(this);
}

void StartForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        updateLanguage();
    else
        BaseView::changeEvent(event);
}
