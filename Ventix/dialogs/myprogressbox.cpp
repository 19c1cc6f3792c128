/*
 * Implements the progress box: a state line, a bar, a progress line and a file line above one
 * Cancel button. setDialogStyle picks the titles and the cancel signal, and resets the progress.
 * setDataCount then turns the busy bar into a counted one, and the slots feed it counts, texts,
 * file counts and file names. The raw progress text, file count and file name are kept, so
 * updateLanguage can rebuild every line after a language change.
 */
#include "myprogressbox.h"

#include "dialogframe.h"
#include "windowblocker.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

myProgressBox::myProgressBox(QWidget* parent)
    : BaseView(parent)
{
    // Not modal: a modal box would take the program's window from the desktop, so that neither its
    // close button nor the window manager's close could ask any more. The blocker keeps the rest of
    // the window unusable instead.
    m_titleBar = DialogFrame::frameDialog(this, QStringLiteral("myProgressBox"), QSize(440, 220),
                                          Qt::NonModal);
    // Parented to the box, so it is deleted with it; it starts blocking on the box's first show.
    new WindowBlocker(this);
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("lab_state"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("progressBar"));
    m_bar->setFixedHeight(18);
    m_bar->setAlignment(Qt::AlignCenter);
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("lab_info"));
    m_file = new QLabel(this);
    m_file->setObjectName(QStringLiteral("lab_file"));
    m_file->setTextInteractionFlags(Qt::NoTextInteraction);
    m_btnCancel = new QPushButton(this);
    m_btnCancel->setObjectName(QStringLiteral("btn_cancel"));
    m_btnCancel->setFixedSize(DialogFrame::kButtonSize);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(30, 16, 30, 6);
    body->setSpacing(8);
    body->addWidget(m_state);
    body->addWidget(m_bar);
    body->addWidget(m_info);
    body->addWidget(m_file);
    body->addStretch();

    QHBoxLayout* buttons = DialogFrame::centredButtonRow({m_btnCancel});
    buttons->setContentsMargins(20, 0, 20, 18);
    DialogFrame::stackUnderTitleBar(this, m_titleBar, body, buttons);

    DialogFrame::connectCancel(m_titleBar, m_btnCancel, this, &myProgressBox::cancel);

    setDialogStyle(type_readStyle);
}

void myProgressBox::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the box up; a box without a parent just swallows the close.
    event->ignore();
    // Queued: the program window's question opens after this event has returned.
    if (QWidget* owner = parentWidget()) {
        QWidget* programWindow = owner->window();
        // programWindow is the context object, so the call is dropped if that window is destroyed
        // before it runs.
        QMetaObject::invokeMethod(programWindow, [programWindow] { programWindow->close(); }, Qt::QueuedConnection);
    }
}

void myProgressBox::setDialogStyle(int style)
{
    m_style = style;
    resetProgress();
    updateLanguage();
}

void myProgressBox::resetProgress()
{
    // No total known yet: the bar runs as a busy indicator.
    m_bar->setRange(0, 0);
    m_bar->setValue(0);
    m_info->clear();
    m_progressText.clear();
    // A count of -1 means no count has arrived yet, and showFileLine leaves it out.
    m_fileCount = -1;
    m_fileName.clear();
    m_file->clear();
}

void myProgressBox::setDataCount(int total)
{
    resetProgress();
    // A total of zero or less keeps the busy indicator, for example setDataCount(0) when the size
    // is unknown.
    if (total > 0)
        m_bar->setRange(0, total);
}

void myProgressBox::setInfo(QString info)
{
    // Clearing the stored text stops a later language change from putting an older progress line
    // over this info.
    m_progressText.clear();
    m_info->setText(info);
}

void myProgressBox::slotUpdataProgress(int count, QString text)
{
    // On a busy bar the count is ignored; otherwise it is clamped, so count 120 on a range of
    // 0..100 shows 100.
    if (m_bar->maximum() > 0)
        m_bar->setValue(qBound(0, count, m_bar->maximum()));
    // Stored as given, so a language change can translate it again.
    m_progressText = text;
    m_info->setText(progressLine(text));
}

QString myProgressBox::progressLine(const QString& text)
{
    // The page reports a download's progress as "第<n>组数据" or "第<n>组<name>数据" whatever the
    // interface language; the box shows it in the interface language. Other texts stay as given.
    static const QRegularExpression group(QStringLiteral("^第(\\d+)组(.*)数据$"));
    const QRegularExpressionMatch match = group.match(text);
    if (!match.hasMatch())
        return text;
    // An empty middle part selects the shorter translation; the group number and the name are
    // passed through unchanged.
    const QString name = match.captured(2);
    if (name.isEmpty())
        return tr("第%1组数据").arg(match.captured(1));
    return tr("第%1组%2数据").arg(match.captured(1), name);
}

void myProgressBox::slotUpdateFileCount(int count)
{
    m_fileCount = count;
    showFileLine();
}

void myProgressBox::slotUpdateProcessingFilename(QString name)
{
    m_fileName = name;
    showFileLine();
}

void myProgressBox::showFileLine()
{
    QStringList parts;
    // Each part appears only once its value has arrived; with neither, the line and its tooltip
    // are empty.
    if (m_fileCount >= 0)
        parts << tr("已扫描文件：%1").arg(m_fileCount);
    if (!m_fileName.isEmpty())
        parts << tr("正在处理：%1").arg(m_fileName);
    m_file->setText(parts.join(QStringLiteral("    ")));
    // The tooltip shows the file name alone, without the count.
    m_file->setToolTip(m_fileName);
}

void myProgressBox::updateLanguage()
{
    switch (m_style) {
    case type_connectStyle:
        m_titleBar->setTitle(tr("连接设备"));
        m_state->setText(tr("正在连接设备，请稍候..."));
        break;
    case type_analyStyle:
        m_titleBar->setTitle(tr("读取文件"));
        m_state->setText(tr("正在读取并解析文件，请稍候..."));
        break;
    default:
        m_titleBar->setTitle(tr("读取数据"));
        m_state->setText(tr("正在读取设备数据，请稍候..."));
        break;
    }
    m_btnCancel->setText(tr("取消"));
    // Only a stored progress text is translated again; text set through setInfo stays as it was
    // given.
    if (!m_progressText.isEmpty())
        m_info->setText(progressLine(m_progressText));
    showFileLine();
}

void myProgressBox::showEvent(QShowEvent* event)
{
    DialogFrame::centreOverOwnerWindow(this);
    BaseView::showEvent(event);
}

void myProgressBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        updateLanguage();
    BaseView::changeEvent(event);
}

void myProgressBox::cancel()
{
    // Hidden first, so the box is already gone when the slots of the cancel signal run.
    hide();
    switch (m_style) {
    case type_connectStyle:
        emit cancelConnect(true);
        break;
    case type_analyStyle:
        emit cancelReadFile(true);
        break;
    // Any style other than connect or analy emits cancelRead, just as updateLanguage gives such
    // styles the read titles.
    default:
        emit cancelRead(true);
        break;
    }
}
