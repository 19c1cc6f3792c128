#include "functiontemplateview.h"

#include "ifunctiontemplate.h"

#include <QDebug>
#include <QEvent>

functionTemplateview::functionTemplateview(QWidget* parent)
    : ChildView(parent)
{
    setObjectName(QStringLiteral("functionTemplateview"));
}

functionTemplateview::~functionTemplateview()
{
    qDebug() << "~functionTemplateview";
}

void functionTemplateview::SetModule(IFunctionTemplate* module)
{
    m_functionTemplate = module;
}

void functionTemplateview::updateLanguage()
{
}

void functionTemplateview::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        updateLanguage();
    else
        QWidget::changeEvent(event);
}
