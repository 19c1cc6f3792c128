#pragma once

#include <QString>

class QWidget;
class ILogger;

enum TotastType_E {
    TOTAST_INFO = 1,
    TOTAST_WARNING = 2,
    TOTAST_ANSWER = 3,
};

enum UIEventType_E {
    Event_Type_Init = 1,
    Event_Type_Check_Error = 2,
};

// The interface through which the host and the plug-ins handle pages without knowing their classes.
// No virtual destructor: views are destroyed through their widget type.
class IView
{
public:
    virtual void InitSignal() = 0;
    virtual void InitUI() = 0;
    virtual QString GetTitle() = 0;
    virtual void SetTitle(QString title) = 0;
    virtual void LoadDate() = 0;
    virtual void Navigate(int pageID) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetLogger(ILogger* logger) = 0;
    virtual void ShowWaiting() = 0;
    virtual void HideWaiting() = 0;
    virtual QWidget* GetQWidget() = 0;
    virtual int ShowTotast(TotastType_E type, QString title, QString msg, QString desc) = 0;
    virtual void ModifyControlStyle(UIEventType_E event, int error) = 0;
    virtual void updateLanguage() = 0;

protected:
    ~IView() = default;
};
