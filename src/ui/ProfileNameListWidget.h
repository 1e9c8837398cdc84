#pragma once

#include <QListWidgetItem>
#include <QPointer>

#include "ListedProfile.h"
#include "ProfileName.h"
#include "ProfileNameRecycler.h"

#include <memory>

class ProfileSettings;
class QListWidget;

// The profile list's item for one profile; its row shows the item's
// ProfileName widget, which shares the profile. Every entry inserts itself
// into the one list.
class ProfileNameListWidget : public QListWidgetItem
{
public:
    // The entry shows the profile with these flags, which it writes into the profile.
    explicit ProfileNameListWidget(std::shared_ptr<ProfileSettings> settings, bool active = false,
                                   bool isDefaultProfile = false);
    // The widget goes back to the list's recycler for the next entry; where the list has none, it is deleted later.
    ~ProfileNameListWidget() override;

    void appendToList();
    void insertIntoList(int row);
    void insertAtTop();

    // A new item for the same profile with the texts, active and default state
    // as shown, the same edit state (a moved entry can still be cancelled) and
    // the same change snapshot (it keeps its "**" mark).
    ProfileNameListWidget *clone() const override;

    // Read by the managers that write the list's profiles.
    ProfileName *profileNameWidget;

    // The entries of the view's profile rows, top to bottom.
    static QList<ProfileName *> entriesOf(const QListWidget *view);
    // The same rows as the data code takes them: each profile with the active
    // and default states its entry shows.
    static QList<ListedProfile> listedProfiles(const QListWidget *view);

    // Lays out the rows an import added at once, rather than when control is
    // back in the event loop: whoever reads or clicks the list right after
    // the import finds every row where it is shown.
    static void layOutRows(QListWidget *view);

    // Every row's height in the list.
    static constexpr int rowHeight = 46;

    // The list every entry inserts itself into; set by the list manager.
    static QListWidget *list;

private:
    // A widget kept by the list's recycler, or a new one.
    ProfileName *widgetFor(QListWidget *view);

    // Where the widget goes with the entry, if the list recycles them.
    QPointer<ProfileNameRecycler> recycler;
    // Tells whether the widget is already gone (with the list, or with its row where nothing recycles).
    QPointer<ProfileName> widgetGuard;
};
