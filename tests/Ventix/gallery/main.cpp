// A page that shows the widget library's views and dialogs with the application style sheet.
//   ventix-gallery [--en] [--shot <folder>]
// --en installs the English translation of the program folder; --shot saves a picture of each
// widget into the folder and exits (works headless with QT_QPA_PLATFORM=offscreen).
#include "../maskedmainwindow.h"

#include "datalistchoisebox.h"
#include "datetimeedit.h"
#include "listmember.h"
#include "mymessagedialog.h"
#include "myprogressbox.h"
#include "myrecordingfileprocessdialog.h"
#include "mytreewidget.h"
#include "pagewidget.h"
#include "popupview.h"
#include "rtmessagebox.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <QVBoxLayout>

namespace {

// Applies the application's style sheet from the resource file. If the file cannot be opened, the
// widgets keep the default style and nothing is reported.
void loadStyleSheet(QApplication& app)
{
    QFile file(QStringLiteral(":/qss/assets/normal.qss"));
    if (file.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(file.readAll()));
}

// One page with the widget library's views, a row of buttons that each open one dialog, and the
// mask bound to the page. The dialogs are made once as children and kept as members, so the
// buttons and saveShots use the same objects.
class Gallery : public QWidget
{
public:
    Gallery()
    {
        setObjectName(QStringLiteral("Gallery"));
        resize(1100, 640);

        // The tree reads its groups and entries from this model. setStringList and setDateNum look
        // them up by the same translated strings, so those strings must match exactly.
        m_model.setTitleNameList({tr("积分数据"), tr("瞬时数据"), tr("录音文件")});
        m_model.setStringList(tr("积分数据"), {tr("总值数据"), tr("统计数据"), tr("1/1OCT数据")});
        m_model.setStringList(tr("瞬时数据"), {tr("总值数据"), tr("统计数据")});
        m_model.setStringList(tr("录音文件"), {tr("录音文件")});
        m_tree = new myTreeWidget(this);
        m_tree->m_listType = myTreeWidget::Measure;
        m_tree->initItemList();
        m_tree->setInstrument(&m_model);
        // One entry gets a count of 125 and another gets 0, so the tree shows both a filled and an
        // empty entry.
        m_tree->setDateNum(tr("积分数据"), tr("总值数据"), 125);
        m_tree->setDateNum(tr("积分数据"), tr("统计数据"), 0);
        m_tree->setFixedWidth(240);

        auto* start = new DateTimeEdit(this);
        start->setObjectName(QStringLiteral("de_start_time"));
        // A fixed start and the current time as the end give a filled range.
        start->setDateTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
        auto* end = new DateTimeEdit(this);
        end->setObjectName(QStringLiteral("de_end_time"));
        end->setDateTime(QDateTime::currentDateTime());
        auto* filter = new QHBoxLayout;
        filter->addWidget(new QLabel(tr("开始时间"), this));
        filter->addWidget(start);
        filter->addWidget(new QLabel(tr("结束时间"), this));
        filter->addWidget(end);
        filter->addStretch();

        m_pages = new PageWidget(3, this);
        m_pages->setMaxPage(20);
        m_pages->setTotalCount(236);
        // Page 6 of 236 entries is current, away from both ends of the list.
        m_pages->setCurrentPage(6);

        // Made once as children of the page and reused by both the buttons and saveShots.
        m_message = new myMessageDialog(this);
        m_progress = new myProgressBox(this);
        m_columns = new dataListChoiseBox({"测量时间", "LAeq", "LCpeak", "LZmax"}, this);
        m_gain = new myRecordingFileProcessDialog(this);
        m_gain->setDialogStyle(2);

        auto* buttons = new QHBoxLayout;
        // The question and the notice share m_message, which is restyled before each show.
        addButton(buttons, tr("询问框"), [this] {
            m_message->setDialogStyle(type_redIconTwoBtn, type_changeEquipment, tr("操作提示"),
                                      tr("断开连接将清空当前数据界面，是否继续?"));
            m_message->Show();
        });
        addButton(buttons, tr("提示框"), [this] {
            m_message->setDialogStyle(type_blueIconOneBtn, type_other, tr("提示"), tr("数据导出成功！"));
            m_message->Show();
        });
        addButton(buttons, tr("进度框"), [this] { showProgress(); });
        addButton(buttons, tr("列设置"), [this] { m_columns->show(); });
        addButton(buttons, tr("录音设置"), [this] { m_gain->setModal(true); m_gain->show(); });
        // Built on the stack and run with exec, so the click returns only after the box is closed.
        addButton(buttons, tr("消息框"), [] {
            RTMessageBox box(TOTAST_ANSWER, QObject::tr("连接失败"), QObject::tr("尝试连接到设备时出错。"),
                             QObject::tr("请检查连接并重试。"));
            box.exec();
        });
        buttons->addStretch();

        auto* right = new QVBoxLayout;
        right->addLayout(filter);
        right->addLayout(buttons);
        right->addStretch();
        right->addWidget(m_pages);

        // Zero margins put the tree against the window edge. The right column takes all extra
        // width with stretch 1.
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_tree);
        layout->addLayout(right, 1);

        // Binds the program-wide mask to this page the way the program binds it to its main
        // window, so the listed dialogs show over it.
        bindMaskTo(this);
    }

    // Fills the progress box with sample numbers (group 12 of 40, file 3 and a file name), then
    // shows it. The button and saveShots share this.
    void showProgress()
    {
        m_progress->setDialogStyle(type_readStyle);
        m_progress->setDataCount(40);
        m_progress->slotUpdataProgress(12, tr("第12组数据"));
        m_progress->slotUpdateFileCount(3);
        m_progress->slotUpdateProcessingFilename(QStringLiteral("REC_0003.wav"));
        m_progress->Show();
    }

    // Saves page.png and one picture per dialog into folder, creating the folder if needed. Each
    // widget is shown, painted through processEvents, grabbed, then hidden again.
    void saveShots(const QString& folder)
    {
        QDir().mkpath(folder);
        const auto shot = [&](QWidget* widget, const QString& name) {
            widget->show();
            // Lets the shown widget lay out and paint before grab.
            QApplication::processEvents();
            widget->grab().save(folder + "/" + name + ".png");
            widget->hide();
        };
        show();
        QApplication::processEvents();
        // The page is pictured first, before any dialog covers it.
        grab().save(folder + "/page.png");
        m_message->setDialogStyle(type_redIconTwoBtn, type_changeEquipment, tr("操作提示"),
                                  tr("断开连接将清空当前数据界面，是否继续?"));
        shot(m_message, "message-question");
        m_message->setDialogStyle(type_blueIconOneBtn, type_other, tr("提示"), tr("数据导出成功！"));
        shot(m_message, "message-notice");
        showProgress();
        shot(m_progress, "progress");
        shot(m_columns, "columns");
        shot(m_gain, "gain");
        // Not run with exec, which would block here. It is shown, grabbed and hidden like the
        // others.
        RTMessageBox box(TOTAST_ANSWER, tr("连接失败"), tr("尝试连接到设备时出错。"), tr("请检查连接并重试。"));
        shot(&box, "messagebox");
        // Made only for the picture and destroyed when saveShots returns.
        PopupView popup;
        popup.SetTitle(tr("弹出窗口"));
        popup.SetSize(480, 300);
        shot(&popup, "popup");
    }

private:
    // this is the connection's context, so the action is dropped together with the page. The
    // action runs on every click.
    template <typename Action>
    void addButton(QHBoxLayout* row, const QString& text, Action action)
    {
        auto* button = new QPushButton(text, this);
        connect(button, &QPushButton::clicked, this, action);
        row->addWidget(button);
    }

    // The tree is given a pointer to this model, so the model has to live as long as the page
    // does.
    listMember m_model{QStringLiteral("measureView")};
    myTreeWidget* m_tree = nullptr;
    PageWidget* m_pages = nullptr;
    myMessageDialog* m_message = nullptr;
    myProgressBox* m_progress = nullptr;
    dataListChoiseBox* m_columns = nullptr;
    myRecordingFileProcessDialog* m_gain = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    // Both options are optional, and --shot takes the folder as its value.
    parser.addOption({QStringLiteral("en"), QStringLiteral("Show the English texts.")});
    parser.addOption({QStringLiteral("shot"), QStringLiteral("Save pictures into <folder> and exit."),
                      QStringLiteral("folder")});
    parser.process(app);

    QTranslator translator;
    // The translation is looked for relative to the executable. If it cannot be loaded, the
    // original texts stay. translator lives in main, so it stays installed for the whole run.
    if (parser.isSet(QStringLiteral("en"))
        && translator.load(QApplication::applicationDirPath() + "/../../app/language/en.qm"))
        QApplication::installTranslator(&translator);
    // Applied before the gallery is built, so every widget is created under the style sheet.
    loadStyleSheet(app);

    Gallery gallery;
    // With --shot the page is pictured and the program returns without entering the event loop.
    if (parser.isSet(QStringLiteral("shot"))) {
        gallery.saveShots(parser.value(QStringLiteral("shot")));
        return 0;
    }
    gallery.show();
    return QApplication::exec();
}
