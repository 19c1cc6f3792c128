#pragma once

#include "baseview.h"
#include "pluginmetadata.h"

#include <QMap>
#include <QMutex>
#include <QPoint>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class CDataBase;
class QAbstractButton;
class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QPluginLoader;
class myMessageDialog;
class myRecordingFileProcessDialog;

namespace Ui {
class winMain;
}

// The program's only top-level window: title bar, navigation bar and the page area that holds
// the plug-in pages. It is also the host side of the plug-in messages. One per process.
class winMain : public BaseView
{
    Q_OBJECT
public:
    ~winMain() override;

    // The window, created by the first call (the application module's InitUI).
    static QSharedPointer<winMain>& getInstance();
    // Destroys the window; the program calls it before the application object goes.
    static void releaseInstance();

    void InitUI() override;
    void InitSignal() override;
    void updateLanguage() override;

    void RegisterNavigatePage(QString page, IView* view);
    void setMsgConnect(QPluginLoader* loader);
    void NavigatePage(QString page);

    void setButtonChecked(int btnType, bool checkBtn);
    void setMenuButtonEnable(bool isExit);
    void naviHomePage();
    void clearUI();
    void setDeviceThreadStop();
    // Removes the folder and everything in it. Symbolic links are removed, never followed;
    // parent folders are left alone. A missing folder counts as removed, an empty path as failure.
    bool DelDir(const QString& path);

    bool ReadUrl(QString url);

public slots:
    void RecvMsg(PluginMetaData metaData);

    void SlotHomePage();
    void SlotMeasure();
    void SlotRealTime();
    void SlotBaseInfo();
    void SlotCorrect();
    void SlotSetting();
    void SlotHelp();
    void SlotClose();
    void slotMenuBtnClicked(int id);
    void OnDeviceManagerSlot();
    void OnOptiontransmission();
    void OnRecordingFileProcessingSlot();
    void onChineseActionClickedSlot();
    void onEnglishActionClickedSlot();
    void SlotSetMagnification(const int& magnification);

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    winMain();

    void sendMsgToPlugin(const QString& dst, const QString& comment, const QVariant& context);
    void sendMsgToAllPlugins(const QString& comment, const QVariant& context);
    void switchLanguage(bool english);
    bool isInDragBar(const QPoint& windowPos) const;
    void applyFixedTexts();

    // Starts the connection tasks for the chosen model's connection rows.
    void readDeviceConnectInfo();
    // Ends the connection when the window returns to the chooser page.
    void giveUpDeviceConnection();

    static QSharedPointer<winMain> m_pInstance;
    static QMutex m_Mutex;

    Ui::winMain* ui;
    QMap<QString, IView*> m_navItem;
    QStringList m_pluginLise;
    QString m_currentPlugin;
    QPoint m_mousePos;
    bool m_mousePress = false;
    QMenu* m_menu = nullptr;
    QAction* m_optionDeviceManager = nullptr;
    QAction* m_optiontransmission = nullptr;
    QAction* m_optionLanguageSetting = nullptr;
    QAction* m_optionRecordingFileProcessing = nullptr;
    QAction* m_cnAction = nullptr;
    QAction* m_enAction = nullptr;
    bool m_isEnglish = false;
    QButtonGroup* m_btnGroup = nullptr;
    QAbstractButton* m_checkedButton = nullptr;
    int m_magnification = 1;
    myRecordingFileProcessDialog* m_recordingFileProcessDialog = nullptr;
    CDataBase* m_pDB = nullptr;

    // The model the chooser reported and the connected instrument's number.
    QString m_deviceType;
    QString m_deviceNum;

    // The close confirmation, made on the first close request and reused.
    QPointer<myMessageDialog> m_closeDialog;
    // Shown in the page area when the current page has no plug-in.
    QLabel* m_emptyPageLabel = nullptr;
};
