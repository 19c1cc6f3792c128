#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class myMessageDialog;

// The question asked before the program ends ("关闭软件"). Its box is application-modal, like the
// pages' notices: two such boxes open at once take each other's input. So while it asks about a
// running download, what the window tells the pages waits (a download that ends meanwhile would
// open its notice under the question); "cancel" delivers what waited, in order, and "confirm"
// drops it, since the program ends.
class CloseQuestion : public QObject
{
    Q_OBJECT
public:
    explicit CloseQuestion(QObject* parent = nullptr);
    ~CloseQuestion() override;

    // Shows the question, or brings the open one up again, worded for the moment: it names a
    // running download and what closing does to it.
    void ask(bool downloadRunning);
    bool isOpen() const;
    // The download it named has ended: from now on it asks only about closing.
    void downloadEnded();
    // Keeps `deliver` for the answer while the pages' messages wait (true); false: deliver now.
    bool holdUntilAnswered(const std::function<void()>& deliver);

signals:
    void confirmed();

private:
    void answered(bool closeConfirmed);
    void setText(bool downloadRunning);

    QPointer<myMessageDialog> m_dialog;
    // Between asking about a running download and the answer.
    bool m_holding = false;
    QList<std::function<void()>> m_held;
};
