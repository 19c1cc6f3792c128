#pragma once

#include "pluginmetadata.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

// Messages to the pages, and the notices the pages raise on their own, wait while a question is
// open. The questions' boxes are application-modal, and a page shows its notices in the box it
// asks in: a notice opened meanwhile would replace the question or take its input. Answering the
// last open question delivers what waited, in order. A question's box that went without an answer
// (hidden or destroyed) holds nothing any longer. GUI thread only.
class NoticeHold
{
public:
    using Deliver = std::function<void(const PluginMetaData&)>;

    explicit NoticeHold(Deliver deliver);

    // Delivers md now, or keeps it, after what already waits, while a question is open.
    void send(const PluginMetaData& md);
    // A page's own notice: shown now, or kept the same way as a message.
    void showNotice(std::function<void()> show);
    // The question's box is up (shown before this call): messages wait for its answer.
    void questionOpened(QWidget* question);
    // The question was answered: once no other question is open, what waited is delivered.
    void questionAnswered(QWidget* question);
    // The program ends: what waited is never delivered.
    void dropHeld() { m_held.clear(); }
    // A question's box is still up.
    bool holding();

private:
    // Runs now, or after what already waits while a question is open.
    void runOrKeep(std::function<void()> act);
    void deliverHeld();

    Deliver m_deliver;
    QList<QPointer<QWidget>> m_questions;
    QList<std::function<void()>> m_held;
};
