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
}

void ProfileListView::updateEditorGeometries()
{
    // The insertion has scheduled a layout of every row, which places the widgets.
    if (!insertingRows)
        QListWidget::updateEditorGeometries();
}
