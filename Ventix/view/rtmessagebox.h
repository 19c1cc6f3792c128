#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>

class QLabel;
class QMouseEvent;
class QPushButton;

// The frameless modal message box: dark title bar, icon by style (TotastType_E), text, optional red
// description, OK and (for questions) Cancel. exec() returns 1 after OK and 0 otherwise.
class RTMessageBox : public QDialog
{
    Q_OBJECT

public:
    RTMessageBox(int style, QString title, QString text, QString desc);
    RTMessageBox(int style, QString title, QString text);
    RTMessageBox(int style, QString text);

public slots:
    void OnOkBtnClick();
    void OnCancleBtnClick();
    void OnCloseBtnClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void growToText(bool info);

    QPushButton* _btnOK = nullptr;
    QPushButton* _btnCancel = nullptr;
    QPushButton* _btnClose = nullptr;
    QPushButton* _picMsg = nullptr;
    QLabel* _lbTitle = nullptr;
    QLabel* _lbContext = nullptr;
    QLabel* _lbDesc = nullptr;
    QPoint _mousePos;
    bool _mousePress = false;
};
