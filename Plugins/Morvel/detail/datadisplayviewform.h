/*
 * Builds the widget tree of the detail dialog: four white, rounded panels placed in a two-by-two
 * grid on the dialog. setupUi creates each panel with its outer grid, adds its inner layouts,
 * title rows and, in the top-right panel, a scroll area holding a rich-text label above a table,
 * then calls retranslateUi for the texts. The static helpers share the styling that the panels,
 * grids, title bars and title labels repeat. The inner layouts of three panels
 * (layout_rightBottom, layout_leftTop, layout_leftBottom) are left empty here for content added
 * later.
 */
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

// The form of the detail view: four rounded panels (charts, record text and table, instant chart
// or 24-hour table, player) in one grid.
class Ui_dataDisplayView
{
public:
    // Every pointer stays null until setupUi runs; after that, the widgets, layouts and spacers
    // belong to the dialog through Qt parenting and layout ownership.
    QGridLayout* gridLayout = nullptr;
    QWidget* widget_rightBottom = nullptr;
    QGridLayout* gridLayout_4 = nullptr;
    QGridLayout* layout_rightBottom = nullptr;
    QWidget* widget_leftTop = nullptr;
    QGridLayout* gridLayout_3 = nullptr;
    QGridLayout* layout_leftTop = nullptr;
    QWidget* widget_leftBottom = nullptr;
    QGridLayout* gridLayout_6 = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_titleLeftBottom = nullptr;
    QSpacerItem* horizontalSpacer_4 = nullptr;
    QGridLayout* layout_leftBottom = nullptr;
    QWidget* widget_rightTop = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    QLabel* label_titleRightTop = nullptr;
    QSpacerItem* horizontalSpacer_2 = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLabel* textEdit = nullptr;
    QTableWidget* tabWidget_text = nullptr;
    QSpacerItem* verticalSpacer = nullptr;

    // The order matters: retranslateUi, called at the end, dereferences label_2, label, the two
    // title labels and textEdit. Those must exist before it runs.
    void setupUi(QDialog* dialog)
    {
        // A name the caller already gave the dialog is kept; only an unnamed dialog gets the
        // default object name.
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("dataDisplayView"));
        dialog->resize(1168, 712);
        dialog->setStyleSheet(QStringLiteral("background-color:rgba(248, 250, 250, 1);"));
        gridLayout = new QGridLayout(dialog);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));

        widget_rightBottom = panel(dialog, "widget_rightBottom");
        gridLayout_4 = grid(widget_rightBottom, "gridLayout_4", 6, 6, 6, 6);
        layout_rightBottom = new QGridLayout();
        layout_rightBottom->setObjectName(QStringLiteral("layout_rightBottom"));
        // SetFixedSize makes this layout hold its contents at their size hint, so this panel's
        // content does not grow with the panel.
        layout_rightBottom->setSizeConstraint(QLayout::SetFixedSize);
        layout_rightBottom->setSpacing(0);
        layout_rightBottom->setContentsMargins(0, 0, 0, 0);
        gridLayout_4->addLayout(layout_rightBottom, 0, 0);

        widget_leftTop = panel(dialog, "widget_leftTop");
        gridLayout_3 = grid(widget_leftTop, "gridLayout_3", 0, 0, 0, 0);
        layout_leftTop = new QGridLayout();
        layout_leftTop->setObjectName(QStringLiteral("layout_leftTop"));
        layout_leftTop->setSpacing(0);
        // Only the right side is forced to 0; left, top and bottom take the style's margin. With a
        // style margin of 9, for example, the result is (9, 9, 0, 9).
        keepDefaultMargins(layout_leftTop, dialog, -1, -1, 0, -1);
        gridLayout_3->addLayout(layout_leftTop, 0, 0);

        widget_leftBottom = panel(dialog, "widget_leftBottom");
        gridLayout_6 = grid(widget_leftBottom, "gridLayout_6", 0, 16, 0, 0);
        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setSpacing(10);
        keepDefaultMargins(horizontalLayout_2, dialog, 16, -1, -1, -1);
        label_2 = titleBar(widget_leftBottom, "label_2");
        label_titleLeftBottom = titleLabel(widget_leftBottom, "label_titleLeftBottom");
        // The stretch factors 5, 84 and 300 share out extra row width among the bar, the title and
        // this spacer. The title gets about 84 of every 389 spare pixels, and the spacer pushes
        // both to the left.
        horizontalSpacer_4 = new QSpacerItem(596, 20, QSizePolicy::Preferred, QSizePolicy::Minimum);
        horizontalLayout_2->addWidget(label_2);
        horizontalLayout_2->addWidget(label_titleLeftBottom);
        horizontalLayout_2->addItem(horizontalSpacer_4);
        horizontalLayout_2->setStretch(0, 5);
        horizontalLayout_2->setStretch(1, 84);
        horizontalLayout_2->setStretch(2, 300);
        gridLayout_6->addLayout(horizontalLayout_2, 0, 0);
        layout_leftBottom = new QGridLayout();
        layout_leftBottom->setObjectName(QStringLiteral("layout_leftBottom"));
        layout_leftBottom->setSpacing(0);
        layout_leftBottom->setContentsMargins(35, 16, 35, 16);
        gridLayout_6->addLayout(layout_leftBottom, 1, 0);
        // Rows stretch 20 to 210, so the title row takes about 20/230, near 9%, of the panel's
        // spare height and the content layout takes the rest.
        gridLayout_6->setRowStretch(0, 20);
        gridLayout_6->setRowStretch(1, 210);

        widget_rightTop = panel(dialog, "widget_rightTop");
        // The margins are uneven (left 16, top 16, right 8, bottom 40), which leaves the widest
        // gap under the scroll area.
        gridLayout_2 = grid(widget_rightTop, "gridLayout_2", 16, 16, 8, 40);
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(10);
        keepDefaultMargins(horizontalLayout, dialog, 0, -1, -1, -1);
        label = titleBar(widget_rightTop, "label");
        label_titleRightTop = titleLabel(widget_rightTop, "label_titleRightTop");
        horizontalSpacer_2 = new QSpacerItem(596, 20, QSizePolicy::Preferred, QSizePolicy::Minimum);
        horizontalLayout->addWidget(label);
        horizontalLayout->addWidget(label_titleRightTop);
        horizontalLayout->addItem(horizontalSpacer_2);
        horizontalLayout->setStretch(0, 5);
        horizontalLayout->setStretch(1, 84);
        horizontalLayout->setStretch(2, 300);
        gridLayout_2->addLayout(horizontalLayout, 0, 0);

        scrollArea = new QScrollArea(widget_rightTop);
        scrollArea->setObjectName(QStringLiteral("scrollArea"));
        // With widgetResizable set, the scroll area resizes scrollAreaWidgetContents to its
        // viewport. The fixed geometry given below then only serves as the starting size.
        scrollArea->setWidgetResizable(true);
        scrollArea->setStyleSheet(QStringLiteral(
            "QScrollArea{border:none;background:transparent;}"
            "QScrollBar:vertical{width:4px;background:white;border:none;}"
            "QScrollBar:horizontal{height:4px;background:white;border:none;}"
            "QScrollBar::handle:vertical{background:rgba(0, 53, 102, 1);min-height:20px;border-radius:2px;}"
            "QScrollBar::handle:horizontal{background:rgba(0, 53, 102, 1);min-width:20px;border-radius:2px;}"
            "QScrollBar::add-line,QScrollBar::sub-line{width:0px;height:0px;}"));
        scrollAreaWidgetContents = new QWidget();
        scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
        scrollAreaWidgetContents->setGeometry(QRect(0, 0, 546, 269));
        scrollAreaWidgetContents->setStyleSheet(
            QStringLiteral("background-color:transparent;\nborder:0px solid transparent; "));
        verticalLayout_2 = new QVBoxLayout(scrollAreaWidgetContents);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setContentsMargins(0, 0, 10, 0);
        textEdit = new QLabel(scrollAreaWidgetContents);
        textEdit->setObjectName(QStringLiteral("textEdit"));
        textEdit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        textEdit->setMargin(10);
        // RichText makes the label read its text as HTML markup, not plain characters.
        textEdit->setTextFormat(Qt::RichText);
        verticalLayout_2->addWidget(textEdit);
        tabWidget_text = new QTableWidget(scrollAreaWidgetContents);
        tabWidget_text->setObjectName(QStringLiteral("tabWidget_text"));
        tabWidget_text->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
        tabWidget_text->setMinimumSize(QSize(0, 0));
        tabWidget_text->setStyleSheet(QStringLiteral(
            "QTableWidget{border:1px solid rgba(173, 186, 201, 1);gridline-color:rgba(157, 157, 157, 0.25);}"));
        verticalLayout_2->addWidget(tabWidget_text);
        // When the label and table are shorter than the viewport, this expanding spacer takes the
        // leftover height and keeps them at the top.
        verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        verticalLayout_2->addItem(verticalSpacer);
        scrollArea->setWidget(scrollAreaWidgetContents);
        gridLayout_2->addWidget(scrollArea, 1, 0);

        // Panels go top-left (0,0), top-right (0,1), bottom-left (1,0) and bottom-right (1,1).
        gridLayout->addWidget(widget_leftTop, 0, 0);
        gridLayout->addWidget(widget_rightTop, 0, 1);
        gridLayout->addWidget(widget_leftBottom, 1, 0);
        gridLayout->addWidget(widget_rightBottom, 1, 1);

        retranslateUi(dialog);
    }

    // This can be called again, for example after a language change, to reload the two panel
    // titles through the "dataDisplayView" translation context. Each call also sets textEdit to an
    // empty string, so any record text shown there is erased.
    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("dataDisplayView", "Dialog"));
        label_2->setText(QString());
        label_titleLeftBottom->setText(QCoreApplication::translate("dataDisplayView", "总值分析瞬时图"));
        label->setText(QString());
        label_titleRightTop->setText(QCoreApplication::translate("dataDisplayView", "总值分析列表"));
        textEdit->setText(QString());
    }

private:
    // The style rule selects the widget by its object name (#name). The white, rounded background
    // therefore applies to the panel itself and is not passed on to child widgets.
    static QWidget* panel(QWidget* parent, const char* name)
    {
        auto* widget = new QWidget(parent);
        widget->setObjectName(QString::fromLatin1(name));
        widget->setStyleSheet(QStringLiteral("#%1{background-color:rgba(255, 255, 255, 0.8);border-radius:10px;}")
                                  .arg(QString::fromLatin1(name)));
        return widget;
    }

    // The new grid is installed directly on owner, with no spacing between cells and the given
    // margins.
    static QGridLayout* grid(QWidget* owner, const char* name, int left, int top, int right, int bottom)
    {
        auto* layout = new QGridLayout(owner);
        layout->setObjectName(QString::fromLatin1(name));
        layout->setSpacing(0);
        layout->setContentsMargins(left, top, right, bottom);
        return layout;
    }

    // Margins of -1 keep the style's default for that side.
    static void keepDefaultMargins(QLayout* layout, QWidget* styleOwner, int left, int top, int right, int bottom)
    {
        // All four sides fall back to the same left-margin metric, not to each side's own metric.
        // A style returning 11 turns (16, -1, -1, -1) into (16, 11, 11, 11).
        const int standard = styleOwner->style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
        auto pick = [standard](int value) { return value < 0 ? standard : value; };
        layout->setContentsMargins(pick(left), pick(top), pick(right), pick(bottom));
    }

    static QLabel* titleBar(QWidget* parent, const char* name)
    {
        auto* bar = new QLabel(parent);
        bar->setObjectName(QString::fromLatin1(name));
        // The fixed 5×20 size keeps this colored bar the same size whatever stretch its row gives
        // it.
        bar->setFixedSize(5, 20);
        bar->setStyleSheet(QStringLiteral("background-color:rgba(0, 53, 102, 1);\nborder-radius:2px;"));
        return bar;
    }

    static QLabel* titleLabel(QWidget* parent, const char* name)
    {
        auto* title = new QLabel(parent);
        title->setObjectName(QString::fromLatin1(name));
        // The transparent background lets the panel's white show through behind the title text.
        title->setStyleSheet(QStringLiteral("font: 14px;\nfont-weight: 400;\nbackground:transparent;"));
        return title;
    }
};

namespace Ui {
// Adds nothing to Ui_dataDisplayView; it only supplies the Ui::dataDisplayView name that the
// view's ui member uses.
class dataDisplayView : public Ui_dataDisplayView
{
};
} // namespace Ui
