#pragma once

#include <QEvent>
#include <QHash>
#include <QObject>

// Counts the Show events each object gets while it filters them (installed on
// the application, it sees every widget's). An object's count goes with it:
// a widget made later at the same address starts from none.
class ShowEvents : public QObject
{
public:
    int of(const QObject *object) const { return shows.value(object); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (!shows.contains(watched))
            connect(watched, &QObject::destroyed, this, [this, watched] { shows.remove(watched); });
        ++shows[watched];
        return false;
    }

private:
    QHash<const QObject *, int> shows;
};
