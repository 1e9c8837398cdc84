#pragma once

#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>

class ProfileHold;
class ProfileName;
class QListWidget;

// The profile list's delegate. Building an entry's widgets costs more than
// the rest of a read, and a read or an import replaces the whole list: so the
// widget of an entry that goes is kept, cleared, for the next entry, instead of
// being destroyed. The rows' widgets belong to their entries, not to the view.
// Once control is back in the event loop only the spares one screenful of
// rows needs stay: a long list replaced by a short one would otherwise leave
// hundreds of hidden widgets, each of which Qt still tells when a box opens.
class ProfileNameRecycler : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ProfileNameRecycler(QListWidget *list);

    // The recycler the list was given, if any.
    static ProfileNameRecycler *of(const QListWidget *list);

    // A cleared widget kept from an entry that went, or null. The first kept
    // goes first: a list replaced row by row gets each widget back in its
    // row, where it mostly already shows the right flags.
    ProfileName *take();
    // Clears the widget of an entry that goes and keeps it.
    void keep(ProfileName *widget);

    // The view leaves an entry's widget to its entry when the row goes.
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

private:
    // The rows the list's viewport shows at once, a partly shown one at either end included.
    int rowsOnScreen() const;
    void dropSparesBeyondScreen();

    QList<QPointer<ProfileName>> spare;
    bool dropPending = false;
    // The profiles of entries gone since control was last in the event loop.
    QPointer<ProfileHold> hold;
};
