#include "rtmasklayer.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMutex>
#include <QPainter>
#include <QStyleOption>

RtMaskLayer* RtMaskLayer::m_instance = nullptr;

RtMaskLayer::RtMaskLayer(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RtMaskLayer"));
    setStyleSheet(QStringLiteral("background-color:rgba(136,136,136,0.6);"));
    qApp->installEventFilter(this);
}

RtMaskLayer::~RtMaskLayer()
{
    // The main window deletes the shared instance with itself; a later Instance() must not hand out
    // the freed object.
    if (m_instance == this)
        m_instance = nullptr;
}

RtMaskLayer* RtMaskLayer::Instance()
{
    if (!m_instance) {
        static QMutex mutex;
        QMutexLocker locker(&mutex);
        if (!m_instance)
            m_instance = new RtMaskLayer(nullptr);
    }
    return m_instance;
}

void RtMaskLayer::SetMainWidget(QWidget* pWidget)
{
    if (pWidget == m_mainWidget)
        return;
    setParent(pWidget);
    m_mainWidget = pWidget;
}

void RtMaskLayer::SetDialogNames(const QStringList& names)
{
    if (names != m_dialogNames)
        m_dialogNames = names;
}

QStringList RtMaskLayer::DialogName()
{
    return m_dialogNames;
}

void RtMaskLayer::Show(QDialog* parent)
{
    if (!parent)
        return;
    setParent(parent);
    setGeometry(0, 0, parent->width(), parent->height());
    StackUnder(parent);
    show();
}

void RtMaskLayer::StackUnder(QObject* parent)
{
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget != this)
            widget->stackUnder(this);
    }
}

bool RtMaskLayer::eventFilter(QObject* obj, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Hide) {
        if (m_dialogNames.contains(obj->objectName()))
            hide();
    } else if (type == QEvent::Show) {
        if (m_dialogNames.contains(obj->objectName()))
            show();
    }
    return QWidget::eventFilter(obj, event);
}

void RtMaskLayer::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
