#include "ProfileListView.h"

#include <QAbstractItemDelegate>
#include <QApplication>

ProfileListView::ProfileListView(QWidget *parent)
    : QListWidget(parent)
{
}

void ProfileListView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    holdViewport();
    insertingRows = true;
    QListWidget::rowsInserted(parent, start, end);
    insertingRows = false;
    // Queued at normal priority, it runs before the window's repaint (posted at low
    // priority): a row's widget is never painted where the layout has not put it.
    if (!placementQueued) {
        placementQueued = true;
        QMetaObject::invokeMethod(this, &ProfileListView::placeRowWidgets, Qt::QueuedConnection);
    }
}

void ProfileListView::updateEditorGeometries()
{
    // Asked for by an insertion, it would lay out every row; the queued placement does that once.
    // Asked for again by the pending layout run below, the placement after it serves both.
    if (insertingRows || placingWidgets)
        return;
    placingWidgets = true;
    executeDelayedItemsLayout();
    const QStyleOptionViewItem options = viewOptions();
    for (int row = 0; row < count(); ++row) {
        const QModelIndex index = indexFromItem(item(row));
        QWidget *widget = indexWidget(index);
        if (!widget)
            continue;
        QStyleOptionViewItem option = options;
        option.rect = visualRect(index);
        itemDelegate(index)->updateEditorGeometry(widget, option, index);
    }
    showRowWidgetsInView();
    placingWidgets = false;
    releaseViewport();
}

void ProfileListView::scrollContentsBy(int dx, int dy)
{
    // Scrolling moves every row widget, shown or not; only which are shown changes.
    QListWidget::scrollContentsBy(dx, dy);
    showRowWidgetsInView();
}

void ProfileListView::showRowWidgetsInView()
{
    const QRect inView = viewport()->rect();
    for (int row = 0; row < count(); ++row) {
        if (QWidget *widget = itemWidget(item(row)))
            widget->setVisible(widget->geometry().intersects(inView));
    }
}

void ProfileListView::layOutPendingRows()
{
    executeDelayedItemsLayout();
    if (viewportHeld) {
        showRowWidgetsInView();
        releaseViewport();
    }
}

void ProfileListView::holdViewport()
{
    // Hiding the widget that has the keyboard focus would move the focus away.
    if (viewportHeld || !viewport()->isVisible() || viewport()->isAncestorOf(QApplication::focusWidget()))
        return;
    viewport()->hide();
    viewportHeld = true;
}

void ProfileListView::releaseViewport()
{
    if (!viewportHeld)
        return;
    viewportHeld = false;
    viewport()->show();
}

void ProfileListView::placeRowWidgets()
{
    placementQueued = false;
    layOutPendingRows();
}
