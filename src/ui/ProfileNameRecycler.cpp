#include "ProfileNameRecycler.h"

#include "ProfileName.h"

#include <QListWidget>

#include <memory>

namespace {

// Holds a profile until control is back in the event loop, as the widget of a
// destroyed entry did: the entry may go from within a slot that still uses it.
class ProfileHold : public QObject
{
public:
    explicit ProfileHold(std::shared_ptr<ProfileSettings> held) : profile(std::move(held)) {}

private:
    std::shared_ptr<ProfileSettings> profile;
};

} // namespace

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
    if (std::shared_ptr<ProfileSettings> profile = widget->clearForReuse())
        (new ProfileHold(std::move(profile)))->deleteLater();
    spare.append(widget);
}

void ProfileNameRecycler::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (!qobject_cast<ProfileName *>(editor))
        QStyledItemDelegate::destroyEditor(editor, index);
}
