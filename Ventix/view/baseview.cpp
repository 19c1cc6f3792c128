/*
 * Gives IView a base on a frameless QDialog. Most interface methods are empty hooks for
 * subclasses, the title is only stored, and Show/Hide call QWidget directly, so a view is shown
 * without a modal loop. ShowTotast dims the view with its own mask layer while a modal
 * RTMessageBox runs and returns the box's exec() result.
 */
#include "baseview.h"

#include "ilogger.h"
#include "rtmasklayer.h"
#include "rtmessagebox.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

BaseView::BaseView(QWidget* parent)
    : QDialog(parent)
{
    // No window-type bit: with a parent the view is embedded, without one it is a frameless window.
    setWindowFlags(Qt::CustomizeWindowHint | Qt::FramelessWindowHint);
    m_initUI = false;
    m_modify = false;
    // Interval set to 500 ms but not started here.
    m_timer = new QTimer(this);
    m_timer->setInterval(500);
    // The view's own mask, a child of the view, stays hidden until ShowTotast.
    m_maskLayer = new RtMaskLayer(this);
    m_maskLayer->hide();
    m_enableMove = true;
}

BaseView::~BaseView() = default;

void BaseView::InitSignal() {}

void BaseView::InitUI() {}

QString BaseView::GetTitle()
{
    return m_title;
}

void BaseView::SetTitle(QString title)
{
    m_title = title;
}

void BaseView::Navigate(int) {}

void BaseView::LoadDate() {}

void BaseView::Show()
{
    // Shows non-modally; the view does not run exec().
    QWidget::show();
}

void BaseView::Hide()
{
    QWidget::hide();
}

void BaseView::SetLogger(ILogger* logger)
{
    m_logger = logger;
}

void BaseView::ShowWaiting() {}

void BaseView::HideWaiting() {}

QWidget* BaseView::GetQWidget()
{
    return this;
}

int BaseView::ShowTotast(TotastType_E type, QString title, QString msg, QString desc)
{
    // Reparents the mask to this view, sizes it to the view and stacks the view's other children
    // under it.
    m_maskLayer->Show(this);
    RTMessageBox box(type, title, msg, desc);
    // The nested loop may delete this view (and its mask) while the box is open.
    const QPointer<BaseView> alive(this);
    // OK ends with accept(), Cancel with reject(); the value is passed back unchanged.
    const int result = box.exec();
    if (alive)
        m_maskLayer->hide();
    return result;
}

void BaseView::ModifyControlStyle(UIEventType_E, int) {}

void BaseView::updateLanguage() {}

void BaseView::HandleException(std::exception& e)
{
    // Without a logger the exception is dropped.
    if (m_logger)
        m_logger->WriteExpection(e);
}

void BaseView::SetComboBoxAlignment(QComboBox* combo, Qt::AlignmentFlag flag)
{
    if (!combo)
        return;
    // The combo gets a read-only line edit because QComboBox aligns its text only through a line
    // edit; read-only keeps the user from typing into it.
    auto* edit = new QLineEdit(combo);
    edit->setReadOnly(true);
    edit->setStyleSheet(QStringLiteral(
        "background-color: rgb(255, 255, 255); font: 18px '微软雅黑';border: 0px solid;"));
    edit->setAlignment(flag);
    combo->setLineEdit(edit);
}

void BaseView::SlotMin()
{
    showMinimized();
}

void BaseView::SlotMax()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void BaseView::SlotClose()
{
    close();
}

void BaseView::keyPressEvent(QKeyEvent* event)
{
    // Esc must never close or reject a view, nor reach its parent.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Every other key keeps QDialog's handling, such as Enter for the default button.
    QDialog::keyPressEvent(event);
}
