#pragma once

#include <QListWidget>

// The main window's profile list. Qt lays out every row and places every
// row's widget again after each inserted row, which makes filling a list of n
// entries cost n * n; here the rows inserted in one go are laid out once,
// before anything is painted. Only the widgets of rows in view are shown:
// every shown widget among hundreds of siblings makes each repaint walk all of
// them, and showing or hiding a widget out of view only costs. While rows go
// in, the viewport is hidden: a row widget shown under a hidden parent is only
// marked as shown, so the widgets out of view are never shown at all, and
// those in view are shown once, with the viewport.
class ProfileListView : public QListWidget
{
    Q_OBJECT

public:
    explicit ProfileListView(QWidget *parent = nullptr);

    // Lays out at once the rows inserted or removed since the last layout; nothing when there are none.
    void layOutPendingRows();

protected:
    void scrollContentsBy(int dx, int dy) override;

protected slots:
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void updateEditorGeometries() override;

private:
    void placeRowWidgets();
    // Shows the row widgets that are in view and hides the others.
    void showRowWidgetsInView();
    // Hides the viewport until the inserted rows are placed, unless it holds the keyboard focus.
    void holdViewport();
    void releaseViewport();

    bool insertingRows = false;
    bool placementQueued = false;
    bool placingWidgets = false;
    bool viewportHeld = false;
};
