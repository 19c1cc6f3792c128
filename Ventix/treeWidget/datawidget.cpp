/*
 * Builds one transparent row with a white name label, indented 40px, and an orange count label
 * that takes the remaining width. setDateCount stores the count and shows it as "(n)".
 */
#include "datawidget.h"

#include <QHBoxLayout>
#include <QLabel>

dataWidget::dataWidget(QString name, QWidget* parent)
    : QWidget(parent)
    , m_dateName(name)
{
    setObjectName(QStringLiteral("dataWidget"));
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("background: transparent;"));

    labDateName = new QLabel(name, this);
    labDateName->setObjectName(QStringLiteral("labDateName"));
    labDateName->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    labDateName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    labDateCount = new QLabel(this);
    labDateCount->setObjectName(QStringLiteral("labDateCount"));
    labDateCount->setStyleSheet(QStringLiteral("color: rgb(255, 100, 0);"));
    labDateCount->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(40, 0, 0, 0);
    layout->addWidget(labDateName);
    layout->addWidget(labDateCount, 1);
}

void dataWidget::setDateCount(int count)
{
    m_dataCount = count;
    setCountShow();
}

void dataWidget::setCountShow()
{
    labDateCount->setText(QStringLiteral("(%1)").arg(m_dataCount));
}

void dataWidget::setCountHide()
{
    // Only the text is cleared; m_dataCount is kept, so setCountShow restores the last "(n)".
    labDateCount->clear();
}

QString dataWidget::getDataName() const
{
    return m_dateName;
}
