#pragma once

#include <QObject>

#include <functional>

// Calls `look` on every turn of the event loop while it lives: a call posted
// anew each time it is made comes once a turn, whether the machine is idle or
// busy. So what a test checks per turn does not depend on the machine's speed.
class OnEveryTurn
{
public:
    explicit OnEveryTurn(std::function<void()> look)
        : m_look(std::move(look))
    {
        postNext();
    }

private:
    void postNext()
    {
        QMetaObject::invokeMethod(
            &m_context,
            [this] {
                m_look();
                postNext();
            },
            Qt::QueuedConnection);
    }

    std::function<void()> m_look;
    // Gone first: its pending call goes with it.
    QObject m_context;
};
