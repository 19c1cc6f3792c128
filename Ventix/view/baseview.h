/*
 * Declares BaseView, a QDialog that implements IView and gives pages the state they share. That
 * state is a logger, a timer, a title, flags and a mask layer used when message boxes are shown.
 */
#pragma once

#include "iview.h"

#include <QDialog>
#include <QString>
#include <exception>

class QComboBox;
class QKeyEvent;
class QTimer;
class RtMaskLayer;

// The frameless dialog every page and dialog of the program derives from.
class BaseView : public QDialog, public IView
{
    Q_OBJECT

public:
    explicit BaseView(QWidget* parent = nullptr);
    ~BaseView() override;

    void InitSignal() override;
    void InitUI() override;
    QString GetTitle() override;
    void SetTitle(QString title) override;
    void Navigate(int pageID) override;
    void LoadDate() override;
    void Show() override;
    void Hide() override;
    void SetLogger(ILogger* logger) override;
    void ShowWaiting() override;
    void HideWaiting() override;
    QWidget* GetQWidget() override;
    int ShowTotast(TotastType_E type, QString title, QString msg, QString desc) override;
    void ModifyControlStyle(UIEventType_E event, int error) override;
    void updateLanguage() override;

    void HandleException(std::exception& e);
    void SetComboBoxAlignment(QComboBox* combo, Qt::AlignmentFlag flag);

public slots:
    void SlotMin();
    void SlotMax();
    void SlotClose();

protected:
    void keyPressEvent(QKeyEvent* event) override;

    // Null until SetLogger; HandleException logs nothing while it is null.
    ILogger* m_logger = nullptr;
    bool m_enableMove = false;
    // Created by the constructor with a 500 ms interval.
    QTimer* m_timer = nullptr;
    QString m_title;
    bool m_modify = false;
    bool m_initUI = false;
    // Created hidden by the constructor as a child of the view and shown by ShowTotast.
    RtMaskLayer* m_maskLayer = nullptr;
};
