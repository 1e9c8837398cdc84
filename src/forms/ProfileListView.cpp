#include "ProfileListView.h"

ProfileListView::ProfileListView(QWidget *parent)
    : QListWidget(parent)
{
}

void ProfileListView::rowsInserted(const QModelIndex &parent, int start, int end)
{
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
    if (!insertingRows)
        QListWidget::updateEditorGeometries();
}

void ProfileListView::placeRowWidgets()
{
    placementQueued = false;
    executeDelayedItemsLayout();
}
