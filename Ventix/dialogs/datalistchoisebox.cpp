/*
 * Builds the column chooser: a check list of the headers, with Select all, Cancel and OK below it.
 * fillList rebuilds the list from m_header and m_hidden after every change of either and on every
 * show, so the check marks always come from those two lists. confirm splits the rows by check
 * state, keeps the unchecked ones as the new m_hidden and reports both lists.
 */
#include "datalistchoisebox.h"

#include "columnidentity.h"
#include "dialogframe.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

dataListChoiseBox::dataListChoiseBox(QStringList header, QWidget* parent)
    : QDialog(parent)
    , m_header(header)
{
    m_titleBar = DialogFrame::frameDialog(this, QStringLiteral("dataListChoiseBox"), QSize(240, 380),
                                          Qt::ApplicationModal);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("listWidget_columns"));
    m_btnAll = new QPushButton(this);
    m_btnAll->setObjectName(QStringLiteral("btn_selectAll"));
    const DialogFrame::ConfirmCancel pair = DialogFrame::createConfirmCancel(this);
    m_btnConfirm = pair.confirm;
    m_btnCancel = pair.cancel;
    for (QPushButton* button : {m_btnAll, m_btnConfirm, m_btnCancel})
        button->setFixedHeight(30);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_btnAll);
    buttons->addStretch();
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnConfirm);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 10, 10, 12);
    body->setSpacing(10);
    body->addWidget(m_list, 1);
    body->addLayout(buttons);

    DialogFrame::stackUnderTitleBar(this, m_titleBar, body);

    connect(m_btnConfirm, &QPushButton::clicked, this, &dataListChoiseBox::confirm);
    // Cancel hides the box and leaves m_hidden as it was, so the next show brings back the last
    // confirmed choice.
    DialogFrame::connectCancel(m_titleBar, m_btnCancel, this, &QWidget::hide);
    // Select all only checks the rows; nothing is reported until OK.
    connect(m_btnAll, &QPushButton::clicked, this, [this] { setAllChecked(true); });

    updateLanguage();
    // m_hidden is still empty here, so every header starts checked.
    fillList();
}

void dataListChoiseBox::setHeaderList(QStringList header)
{
    m_header = header;
    fillList();
}

void dataListChoiseBox::setDisplayAndHide(QStringList hide)
{
    m_hidden = hide;
    fillList();
}

bool dataListChoiseBox::marksHidden(const QString& header) const
{
    // A hidden name given in the other language, or without its unit, still marks its header.
    const QString identity = ColumnIdentity::of(header);
    for (const QString& name : m_hidden) {
        // An empty hidden name can match only a header with the same text, never by identity.
        if (name == header || (!name.isEmpty() && ColumnIdentity::of(name) == identity))
            return true;
    }
    return false;
}

void dataListChoiseBox::fillList()
{
    m_list->clear();
    for (const QString& name : qAsConst(m_header)) {
        auto* item = new QListWidgetItem(name, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // Rows can be checked but not selected. Headers A, B, C with hidden [B] give A and C
        // checked and B unchecked.
        item->setCheckState(marksHidden(name) ? Qt::Unchecked : Qt::Checked);
    }
}

void dataListChoiseBox::setAllChecked(bool checked)
{
    for (int row = 0; row < m_list->count(); ++row)
        m_list->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void dataListChoiseBox::confirm()
{
    QStringList display;
    QStringList hidden;
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem* item = m_list->item(row);
        (item->checkState() == Qt::Checked ? display : hidden) << item->text();
    }
    // The unchecked texts replace m_hidden, so a later setHeaderList or show keeps them unchecked.
    m_hidden = hidden;
    hide();
    // Emitted after hide, so the box is already hidden when the slots run.
    emit sigDataListChoiseResult(display, hidden);
}

void dataListChoiseBox::updateLanguage()
{
    m_titleBar->setTitle(tr("列显示设置"));
    m_btnAll->setText(tr("全选"));
    m_btnConfirm->setText(tr("确定"));
    m_btnCancel->setText(tr("取消"));
}

void dataListChoiseBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        updateLanguage();
    QDialog::changeEvent(event);
}

void dataListChoiseBox::showEvent(QShowEvent* event)
{
    // Choices left unconfirmed last time are dropped.
    fillList();
    QDialog::showEvent(event);
}
