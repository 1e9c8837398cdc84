#pragma once

#include <QObject>
#include <QPointer>

// Holds off the deferred deletion of an object for as long as the hold lives:
// a deleteLater(), or the close of a window that deletes itself on close, is
// kept back and carried out once the hold ends. A box runs its own event loop,
// which would otherwise carry out such a deletion of a window above it while
// the box, and the code that opened it, still run inside that window.
class DeletionHold : public QObject
{
public:
    explicit DeletionHold(QObject *held);
    ~DeletionHold() override;
    DeletionHold(const DeletionHold &) = delete;
    DeletionHold &operator=(const DeletionHold &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QObject> m_held;
    bool m_deletionAsked = false;
};
