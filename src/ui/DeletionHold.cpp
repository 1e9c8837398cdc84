/*
 * Swallows the DeferredDelete events of one object, notes that one came, and asks for the deletion
 * again in the destructor.
 */
#include "DeletionHold.h"

#include <QEvent>

DeletionHold::DeletionHold(QObject *held)
    : m_held(held)
{
    if (held)
        held->installEventFilter(this);
}

DeletionHold::~DeletionHold()
{
    // A direct delete is not held back; the guarded pointer is then null.
    if (!m_held)
        return;
    m_held->removeEventFilter(this);
    if (m_deletionAsked)
        m_held->deleteLater();
}

bool DeletionHold::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_held || event->type() != QEvent::DeferredDelete)
        return false;
    m_deletionAsked = true;
    return true;
}
