/*
 * Compares a pane's height with its layout's minimum and passes the shortfall on to the widgets
 * below and the parent form.
 */
#include "PaneFit.h"

#include <QLayout>
#include <QWidget>

namespace PaneFit {

void growToFit(QWidget *pane, const QList<QWidget *> &below)
{
    // A layout needing 250 pixels in a 200-pixel pane gives 50; zero or less changes nothing.
    const int excess = pane->layout() ? pane->layout()->minimumSize().height() - pane->height() : 0;
    if (excess <= 0)
        return;
    pane->resize(pane->width(), pane->height() + excess);
    for (QWidget *widget : below)
        widget->move(widget->x(), widget->y() + excess);
    QWidget *form = pane->parentWidget();
    const int height = form->height() + excess;
    form->setMinimumHeight(qMax(form->minimumHeight(), height));
    form->resize(form->width(), height);
}

} // namespace PaneFit
