/*
 * Builds PageWidget's single row of controls. setupUi creates every child through addLabel and
 * addGroup, which append to horizontalLayout, so the order of calls is the left-to-right order on
 * screen. The three page groups get only an empty layout, which PageWidget fills later.
 * retranslateUi sets the translatable captions and tooltips and can be run again on a language
 * change. Ui::PageWidget only renames the class so PageWidget can hold a Ui::PageWidget pointer.
 */
#pragma once

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QWidget>

// The form of PageWidget: total count, arrows, three groups of page labels with ".." between
// them, and the jump box.
class Ui_PageWidget
{
public:
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label_total = nullptr;
    QLabel* previousPageLabel = nullptr;
    QWidget* leftPagesWidget = nullptr;
    QLabel* leftSeparateLabel = nullptr;
    QWidget* centerPagesWidget = nullptr;
    QLabel* rightSeparateLabel = nullptr;
    QWidget* rightPagesWidget = nullptr;
    QLabel* nextPageLabel = nullptr;
    QLabel* label = nullptr;
    QLineEdit* pageLineEdit = nullptr;
    QLabel* label_2 = nullptr;

    void setupUi(QWidget* form)
    {
        // A name the caller already set is kept.
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("PageWidget"));
        form->resize(386, 36);

        horizontalLayout = new QHBoxLayout(form);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        // With zero spacing, all gaps come from the explicit spacers and the group margins.
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);

        // Expanding spacers at both ends keep the controls centred in the form.
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        label_total = addLabel(form, "label_total");
        horizontalLayout->addItem(new QSpacerItem(8, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
        previousPageLabel = addLabel(form, "previousPageLabel");
        previousPageLabel->setFixedSize(32, 32);
        previousPageLabel->setAlignment(Qt::AlignCenter);
        // The left group is padded on its right, the centre group on both sides and the right
        // group on its left, so each 6px gap sits beside a ".." separator.
        leftPagesWidget = addGroup(form, "leftPagesWidget", 6, 0);
        leftSeparateLabel = addLabel(form, "leftSeparateLabel");
        centerPagesWidget = addGroup(form, "centerPagesWidget", 6, 6);
        rightSeparateLabel = addLabel(form, "rightSeparateLabel");
        rightPagesWidget = addGroup(form, "rightPagesWidget", 0, 6);
        nextPageLabel = addLabel(form, "nextPageLabel");
        nextPageLabel->setFixedSize(32, 32);
        nextPageLabel->setAlignment(Qt::AlignCenter);
        horizontalLayout->addItem(new QSpacerItem(30, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
        label = addLabel(form, "label");
        pageLineEdit = new QLineEdit(form);
        pageLineEdit->setObjectName(QStringLiteral("pageLineEdit"));
        pageLineEdit->setMaximumWidth(50);
        pageLineEdit->setAlignment(Qt::AlignCenter);
        horizontalLayout->addWidget(pageLineEdit);
        label_2 = addLabel(form, "label_2");
        horizontalLayout->addItem(new QSpacerItem(45, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

        // Must come last, because it dereferences every label pointer created above.
        retranslateUi(form);
    }

    void retranslateUi(QWidget* form)
    {
        form->setWindowTitle(QCoreApplication::translate("PageWidget", "Form"));
        // A placeholder count, overwritten by PageWidget::showTotalCount.
        label_total->setText(QCoreApplication::translate("PageWidget", "共0条"));
        previousPageLabel->setToolTip(QCoreApplication::translate("PageWidget", "上一页"));
        // The arrows and ".." are literals, not translated.
        previousPageLabel->setText(QStringLiteral("<<"));
        leftSeparateLabel->setText(QStringLiteral(".."));
        rightSeparateLabel->setText(QStringLiteral(".."));
        nextPageLabel->setToolTip(QCoreApplication::translate("PageWidget", "下一页"));
        nextPageLabel->setText(QStringLiteral(">>"));
        label->setText(QCoreApplication::translate("PageWidget", "跳至"));
        label_2->setText(QCoreApplication::translate("PageWidget", "页"));
    }

private:
    QLabel* addLabel(QWidget* form, const char* name)
    {
        auto* widget = new QLabel(form);
        widget->setObjectName(QLatin1String(name));
        horizontalLayout->addWidget(widget);
        return widget;
    }

    // left and right become the group's horizontal content margins.
    QWidget* addGroup(QWidget* form, const char* name, int left, int right)
    {
        auto* group = new QWidget(form);
        group->setObjectName(QLatin1String(name));
        auto* layout = new QHBoxLayout(group);
        layout->setSpacing(6);
        layout->setContentsMargins(left, 0, right, 0);
        horizontalLayout->addWidget(group);
        return group;
    }
};

namespace Ui {
class PageWidget : public Ui_PageWidget
{
};
}
