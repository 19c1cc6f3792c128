#pragma once

#include <QObject>
#include <QPointer>

class myMessageDialog;
class NoticeHold;

// The question asked before the program ends ("关闭软件"). Its box is application-modal, like the
// pages' notices: two such boxes open at once take each other's input. So while it is open, what
// the window tells the pages waits in the hold (a download that ends meanwhile would open its
// notice under the question); "cancel", however the box was closed, delivers what waited, in
// order, and "confirm" drops it, since the program ends.
class CloseQuestion : public QObject
{
    Q_OBJECT
public:
    CloseQuestion(NoticeHold& hold, QObject* parent = nullptr);
    ~CloseQuestion() override;

    // Shows the question, or brings the open one up again, worded for the moment: it names a
    // running download and what closing does to it.
    void ask(bool downloadRunning);
    bool isOpen() const;
    // The download it named has ended: from now on it asks only about closing.
    void downloadEnded();

signals:
    void confirmed();

private:
    void answered(bool closeConfirmed);
    void setText(bool downloadRunning);

    NoticeHold& m_hold;
    QPointer<myMessageDialog> m_dialog;
};
