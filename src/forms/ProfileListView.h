#pragma once

#include <QListWidget>

// The main window's profile list. Qt places every row's widget again after
// each inserted row, which makes filling a list of n entries cost n * n; here
// the rows' widgets are placed once, by the layout an insertion schedules anyway.
class ProfileListView : public QListWidget
{
    Q_OBJECT

public:
    explicit ProfileListView(QWidget *parent = nullptr);

protected slots:
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void updateEditorGeometries() override;

private:
    bool insertingRows = false;
};
