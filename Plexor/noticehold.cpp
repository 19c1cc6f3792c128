#include "noticehold.h"

#include <algorithm>
#include <utility>

NoticeHold::NoticeHold(Deliver deliver)
    : m_deliver(std::move(deliver))
{
}

bool NoticeHold::holding()
{
    const auto gone = [](const QPointer<QWidget>& question) { return !question || !question->isVisible(); };
    m_questions.erase(std::remove_if(m_questions.begin(), m_questions.end(), gone), m_questions.end());
    return !m_questions.isEmpty();
}

void NoticeHold::send(const PluginMetaData& md)
{
    runOrKeep([this, md] { m_deliver(md); });
}

void NoticeHold::showNotice(std::function<void()> show)
{
    runOrKeep(std::move(show));
}

void NoticeHold::runOrKeep(std::function<void()> act)
{
    deliverHeld();
    if (holding()) {
        m_held.append(std::move(act));
        return;
    }
    act();
}

void NoticeHold::questionOpened(QWidget* question)
{
    if (question && !m_questions.contains(question))
        m_questions.append(question);
}

void NoticeHold::questionAnswered(QWidget* question)
{
    m_questions.removeAll(question);
    deliverHeld();
}

void NoticeHold::deliverHeld()
{
    // A delivered message may open a question: the rest waits for its answer. A message sent
    // while one is delivered comes after the ones that waited before it.
    while (!m_held.isEmpty() && !holding())
        m_held.takeFirst()();
}
