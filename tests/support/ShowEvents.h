#pragma once

#include <QEvent>
#include <QHash>
#include <QObject>

// Counts the Show events each object gets while it filters them (installed on
// the application, it sees every widget's).
class ShowEvents : public QObject
{
public:
    int of(const QObject *object) const { return shows.value(object); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shows[watched];
        return false;
    }

private:
    QHash<const QObject *, int> shows;
};
