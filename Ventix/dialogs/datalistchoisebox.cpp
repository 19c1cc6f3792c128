#include "datalistchoisebox.h"

#include "dialogtitlebar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

dataListChoiseBox::dataListChoiseBox(QStringList header, QWidget* parent)
    : QDialog(parent)
    , m_header(header)
{
    setObjectName(QStringLiteral("dataListChoiseBox"));
    // A window of its own even with a parent, so it stands above the main window's mask.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(240, 380);

    m_titleBar = new DialogTitleBar(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("listWidget_columns"));
    m_btnAll = new QPushButton(this);
    m_btnAll->setObjectName(QStringLiteral("btn_selectAll"));
    m_btnConfirm = new QPushButton(this);
    m_btnConfirm->setObjectName(QStringLiteral("btn_confirm"));
    m_btnConfirm->setDefault(true);
    m_btnCancel = new QPushButton(this);
    m_btnCancel->setObjectName(QStringLiteral("btn_cancel"));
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

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    layout->addLayout(body, 1);

    connect(m_btnConfirm, &QPushButton::clicked, this, &dataListChoiseBox::confirm);
    connect(m_btnCancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_titleBar, &DialogTitleBar::closeClicked, this, &QWidget::hide);
    connect(m_btnAll, &QPushButton::clicked, this, [this] { setAllChecked(true); });

    updateLanguage();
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

void dataListChoiseBox::fillList()
{
    m_list->clear();
    for (const QString& name : qAsConst(m_header)) {
        auto* item = new QListWidgetItem(name, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(m_hidden.contains(name) ? Qt::Unchecked : Qt::Checked);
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
    m_hidden = hidden;
    hide();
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
