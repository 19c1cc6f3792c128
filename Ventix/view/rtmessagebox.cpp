/*
 * Builds a 360 px wide frameless modal box from fixed geometry. It holds a title bar, a close
 * button, an icon, the text, an optional red description, OK and, for questions only, Cancel. The
 * info style uses a centred layout 197 px tall; the others put the icon left of the text in 167
 * px. growToText then lengthens labels whose text needs more than 50 px and moves the buttons and
 * the bottom edge down by the same amount. OK accepts, Cancel rejects, the close button calls
 * close() and dragging the title bar moves the box.
 */
#include "rtmessagebox.h"

#include "iview.h"
#include "noticelabel.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

constexpr int kBoxWidth = 360;

// %1 is the button colour, used for both background and border; the hover and pressed colours are
// the same for every button.
const char* const kButtonLook =
    "QPushButton{background-color: %1; border: 1px solid %1; border-radius: 4px;"
    " color: rgb(255,255,255); font: 13px 微软雅黑;}"
    "QPushButton:hover{background-color: rgb(119,146,183); border-color: rgb(119,146,183);}"
    "QPushButton:pressed{background-color: rgb(139,159,185); border-color: rgb(139,159,185);}";

QString buttonLook(const char* colour)
{
    // arg() fills both %1 places with the one colour.
    return QString::fromUtf8(kButtonLook).arg(QLatin1String(colour));
}

// Styles other than the three listed get no image.
QString iconFor(int style)
{
    switch (style) {
    case TOTAST_INFO:
        return QStringLiteral(":/images/messagebox/info.png");
    case TOTAST_WARNING:
        return QStringLiteral(":/images/messagebox/warning.png");
    case TOTAST_ANSWER:
        return QStringLiteral(":/images/messagebox/answer.png");
    default:
        return QString();
    }
}

} // namespace

RTMessageBox::RTMessageBox(int style, QString title, QString text, QString desc)
    : QDialog(nullptr)
{
    const bool info = style == TOTAST_INFO;
    const bool question = style == TOTAST_ANSWER;
    const bool hasDesc = !desc.isEmpty();

    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(kBoxWidth, info ? 197 : 167);
    setStyleSheet(QStringLiteral("QDialog{border: 3px solid rgb(55, 61, 81);}"));

    _lbTitle = new QLabel(this);
    _lbTitle->setObjectName(QStringLiteral("_lbTitle"));
    _lbTitle->setGeometry(0, 0, kBoxWidth, 30);
    _lbTitle->setStyleSheet(QStringLiteral(
        "font: 15px 微软雅黑; color: rgb(233,233,234); background-color: rgb(55,63,81);"));
    // An empty title is replaced by the translated default, padded with two spaces on each side; a
    // given title gets only the leading two spaces.
    _lbTitle->setText(title.isEmpty() ? QStringLiteral("  ") + tr("提示") + QStringLiteral("  ")
                                      : QStringLiteral("  ") + title);

    _btnClose = new QPushButton(this);
    _btnClose->setObjectName(QStringLiteral("_btnClose"));
    _btnClose->setGeometry(330, 5, 20, 20);
    _btnClose->setStyleSheet(QStringLiteral(
        "QPushButton{image:url(:/images/messagebox/close_normal);background: transparent;border:none;}"
        "QPushButton:hover{background-color: rgb(237,28,36);}"));

    _picMsg = new QPushButton(this);
    _picMsg->setObjectName(QStringLiteral("_picMsg"));
    _picMsg->setFlat(true);
    _picMsg->setFocusPolicy(Qt::NoFocus);
    // The info style shows a larger 60 px icon centred above the text; the others show a 44 px
    // icon left of the text.
    if (info)
        _picMsg->setGeometry(150, 45, 60, 60);
    else
        _picMsg->setGeometry(40, 56, 44, 44);
    const QString icon = iconFor(style);
    // The path is also kept as the dynamic property "iconPath", empty for styles without an icon.
    _picMsg->setProperty("iconPath", icon);
    _picMsg->setStyleSheet(icon.isEmpty()
        ? QStringLiteral("QPushButton{background: transparent;border:none;}")
        : QStringLiteral("QPushButton{image:url(%1);background: transparent;border:none;}").arg(icon));

    _lbContext = new NoticeLabel(this);
    _lbContext->setObjectName(QStringLiteral("_lbContext"));
    _lbContext->setStyleSheet(QStringLiteral("font: 13px 微软雅黑;"));
    _lbContext->setText(text);
    if (info) {
        _lbContext->setGeometry(0, 110, kBoxWidth, 50);
        _lbContext->setAlignment(Qt::AlignCenter);
    } else {
        // With a description, the text starts 10 px higher (26 instead of 36) to leave room for
        // the description at 66.
        _lbContext->setGeometry(123, hasDesc ? 26 : 36, 230, 50);
    }

    if (hasDesc) {
        _lbDesc = new NoticeLabel(this);
        _lbDesc->setObjectName(QStringLiteral("_lbDesc"));
        _lbDesc->setGeometry(123, 66, 230, 50);
        _lbDesc->setStyleSheet(QStringLiteral("font: 13px 微软雅黑; color: rgb(237,28,36);"));
        _lbDesc->setText(desc);
    }

    _btnOK = new QPushButton(tr("确定"), this);
    _btnOK->setObjectName(QStringLiteral("_btnOK"));
    _btnOK->setStyleSheet(buttonLook("rgb(86,164,177)"));
    if (info)
        _btnOK->setGeometry(265, 159, 85, 30);
    else
        _btnOK->setGeometry(question ? 187 : 135, 119, 85, 30);
    // Enter activates OK.
    _btnOK->setDefault(true);

    _btnCancel = new QPushButton(tr("取消"), this);
    _btnCancel->setObjectName(QStringLiteral("_btnCancel"));
    _btnCancel->setStyleSheet(buttonLook("rgb(84,91,110)"));
    _btnCancel->setGeometry(90, 119, 85, 30);
    // Cancel is built for every style but shown only for TOTAST_ANSWER; growToText moves it either
    // way.
    _btnCancel->setVisible(question);

    // Runs last, after every label and button has its final starting geometry.
    growToText(info);

    connect(_btnOK, SIGNAL(clicked()), this, SLOT(OnOkBtnClick()));
    connect(_btnClose, SIGNAL(clicked()), this, SLOT(OnCloseBtnClick()));
    connect(_btnCancel, SIGNAL(clicked()), this, SLOT(OnCancleBtnClick()));
}

void RTMessageBox::growToText(bool info)
{
    // A text longer than its two lines (a file's full name) makes the box taller, never cut; a
    // path breaks anywhere rather than run past the box's edge.
    const auto extraFor = [](QLabel* label) {
        if (!label)
            return 0;
        // Polishing first applies the style sheet's 13 px font, so the height is measured with the
        // font that will be drawn.
        label->ensurePolished();
        // The extra height is what the text needs beyond the label's current 50 px, and never
        // negative.
        return qMax(0, label->heightForWidth(label->width()) - label->height());
    };
    const int textExtra = extraFor(_lbContext);
    const int descExtra = extraFor(_lbDesc);
    if (textExtra == 0 && descExtra == 0)
        return;
    _lbContext->resize(_lbContext->width(), _lbContext->height() + textExtra);
    int grown = textExtra;
    if (_lbDesc) {
        // A grown text keeps clear of the description below it.
        const int top = textExtra > 0 ? qMax(_lbDesc->y() + textExtra, _lbContext->geometry().bottom() + 1)
                                      : _lbDesc->y();
        grown = top - _lbDesc->y() + descExtra;
        _lbDesc->setGeometry(_lbDesc->x(), top, _lbDesc->width(), _lbDesc->height() + descExtra);
    }
    // Both buttons move, including a hidden Cancel, so it stays in place if shown later.
    for (QPushButton* button : { _btnOK, _btnCancel })
        button->move(button->x(), button->y() + grown);
    // The box grows by the same amount the buttons moved.
    setFixedSize(kBoxWidth, (info ? 197 : 167) + grown);
}

RTMessageBox::RTMessageBox(int style, QString title, QString text)
    : RTMessageBox(style, title, text, QString())
{
}

RTMessageBox::RTMessageBox(int style, QString text)
    : RTMessageBox(style, QString(), text, QString())
{
}

void RTMessageBox::OnOkBtnClick()
{
    accept();
}

void RTMessageBox::OnCancleBtnClick()
{
    reject();
}

void RTMessageBox::OnCloseBtnClick()
{
    close();
}

void RTMessageBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && _lbTitle->geometry().contains(event->pos())) {
        _mousePress = true;
        // The press point is stored relative to the box, so each move keeps that point of the box
        // under the cursor.
        _mousePos = event->pos();
    }
}

void RTMessageBox::mouseMoveEvent(QMouseEvent* event)
{
    if (_mousePress)
        move(event->globalPos() - _mousePos);
}

void RTMessageBox::mouseReleaseEvent(QMouseEvent*)
{
    // Any release ends the drag.
    _mousePress = false;
}
