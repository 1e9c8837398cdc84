#pragma once

#include <QListWidget>

// The main window's profile list. Qt lays out every row and places every
// row's widget again after each inserted row, which makes filling a list of n
// entries cost n * n; here the rows inserted in one go are laid out once,
// before anything is painted.
class ProfileListView : public QListWidget
{
    Q_OBJECT

public:
    explicit ProfileListView(QWidget *parent = nullptr);

protected slots:
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void updateEditorGeometries() override;

private:
    void placeRowWidgets();

    bool insertingRows = false;
    bool placementQueued = false;
};
