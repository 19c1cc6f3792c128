#pragma once

#include <QObject>
#include <QUrl>

// Hands a file or an address to the desktop's opener (`xdg-open`) and waits, without blocking,
// for the opener's own answer: it exits non-zero when no program could take the file ("no
// method available"), which starting it successfully does not tell.
class DesktopOpener : public QObject
{
    Q_OBJECT
public:
    explicit DesktopOpener(QObject* parent = nullptr);
    ~DesktopOpener() override;

    // Starts the opener on `url`; its answer comes later as failed(), or not at all when it opened.
    void open(const QUrl& url);

signals:
    // The opener could not be started, crashed or exited with a non-zero status.
    void failed(const QUrl& url);
};
