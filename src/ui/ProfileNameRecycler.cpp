#include "ProfileNameRecycler.h"

#include "ProfileName.h"

#include <QListWidget>

#include <memory>
#include <vector>

// Holds profiles until control is back in the event loop, as the widgets of
// destroyed entries did: an entry may go from within a slot that still uses it.
// One hold serves every entry that goes before then: a deletion posted per
// entry would wake the event loop once per entry.
class ProfileHold : public QObject
{
public:
    ProfileHold() { deleteLater(); }
    void add(std::shared_ptr<ProfileSettings> profile) { held.push_back(std::move(profile)); }

private:
    std::vector<std::shared_ptr<ProfileSettings>> held;
};

ProfileNameRecycler::ProfileNameRecycler(QListWidget *list)
    : QStyledItemDelegate(list)
{
}

ProfileNameRecycler *ProfileNameRecycler::of(const QListWidget *list)
{
    return list ? qobject_cast<ProfileNameRecycler *>(list->itemDelegate()) : nullptr;
}

ProfileName *ProfileNameRecycler::take()
{
    while (!spare.isEmpty()) {
        if (ProfileName *widget = spare.takeFirst())
            return widget;
    }
    return nullptr;
}

void ProfileNameRecycler::keep(ProfileName *widget)
{
    if (std::shared_ptr<ProfileSettings> profile = widget->clearForReuse()) {
        if (!hold)
            hold = new ProfileHold;
        hold->add(std::move(profile));
    }
    spare.append(widget);
}

void ProfileNameRecycler::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (!qobject_cast<ProfileName *>(editor))
        QStyledItemDelegate::destroyEditor(editor, index);
}
