#include "ProfileNameRecycler.h"

#include "ProfileName.h"
#include "ProfileNameListWidget.h"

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
    // Not measured here: the entries of a list being destroyed come here too.
    if (!dropPending) {
        dropPending = true;
        QMetaObject::invokeMethod(this, &ProfileNameRecycler::dropSparesBeyondScreen, Qt::QueuedConnection);
    }
}

int ProfileNameRecycler::rowsOnScreen() const
{
    const auto *view = static_cast<const QListWidget *>(parent());
    return view->viewport()->height() / ProfileNameListWidget::rowHeight + 2;
}

void ProfileNameRecycler::dropSparesBeyondScreen()
{
    dropPending = false;
    // The last kept go: the first kept are taken first.
    const int wanted = rowsOnScreen();
    while (spare.size() > wanted) {
        // Later, not now: a nested event loop may still run in one of its slots.
        if (ProfileName *widget = spare.takeLast())
            widget->deleteLater();
    }
}

void ProfileNameRecycler::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (!qobject_cast<ProfileName *>(editor))
        QStyledItemDelegate::destroyEditor(editor, index);
}
