/*
 * Keeps the given text apart from the one QLabel shows, which is fitted again on a new text, a
 * resize or a font change.
 */
#include "ElidedLabel.h"

#include "TextFit.h"

#include <QEvent>

ElidedLabel::ElidedLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void ElidedLabel::setWholeText(const QString &text, const QString &keptTail)
{
    if (text == whole && keptTail == tail)
        return;
    whole = text;
    // The fitting cuts the tail's length off the end of the text, so a tail the text does not end
    // with is dropped.
    tail = text.endsWith(keptTail) ? keptTail : QString();
    showFitted();
}

void ElidedLabel::showFitted()
{
    const QString shown = TextFit::elided(this, whole, tail);
    if (text() != shown)
        setText(shown);
    const QString tip = shown == whole ? QString() : whole;
    if (toolTip() != tip)
        setToolTip(tip);
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showFitted();
}

// An italic or bold font is wider: the current text is fitted again.
void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        showFitted();
}
