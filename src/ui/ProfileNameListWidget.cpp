#include "ProfileNameListWidget.h"

#include "ProfileListView.h"

#include <QListWidget>

QListWidget *ProfileNameListWidget::list = nullptr;

ProfileNameListWidget::ProfileNameListWidget(std::shared_ptr<ProfileSettings> settings, bool active,
                                             bool isDefaultProfile)
    : recycler(ProfileNameRecycler::of(list))
{
    profileNameWidget = widgetFor(list);
    widgetGuard = profileNameWidget;
    profileNameWidget->setProfileSettings(std::move(settings));
    // Set once here: a kept widget still shows its former entry's flags, and most entries of a
    // replaced list have the same ones.
    profileNameWidget->setActive(active);
    profileNameWidget->setDefault(isDefaultProfile);
    profileNameWidget->updateTitle();
    profileNameWidget->updateDescription();
    setSizeHint(QSize(0, rowHeight));
}

ProfileNameListWidget::~ProfileNameListWidget()
{
    if (!widgetGuard)
        return;
    if (recycler)
        recycler->keep(widgetGuard);
    else // Later, not now: the entry may go from within one of its widget's own slots.
        widgetGuard->deleteLater();
}

ProfileName *ProfileNameListWidget::widgetFor(QListWidget *view)
{
    if (ProfileName *kept = recycler ? recycler->take() : nullptr) {
        kept->setListItem(this);
        return kept;
    }
    // Made inside the list's viewport, the widget takes the list's style once,
    // instead of again for each of its parts when the row takes it.
    return new ProfileName(this, view ? view->viewport() : nullptr);
}

QList<ProfileName *> ProfileNameListWidget::entriesOf(const QListWidget *view)
{
    QList<ProfileName *> entries;
    for (int row = 0; row < view->count(); ++row) {
        const auto *item = dynamic_cast<const ProfileNameListWidget *>(view->item(row));
        if (item && item->profileNameWidget && item->profileNameWidget->getProfileSettings())
            entries.append(item->profileNameWidget);
    }
    return entries;
}

QList<ListedProfile> ProfileNameListWidget::listedProfiles(const QListWidget *view)
{
    QList<ListedProfile> listed;
    for (const ProfileName *entry : entriesOf(view))
        listed << ListedProfile{entry->getProfileSettings(), entry->isActive(), entry->isDefault()};
    return listed;
}

void ProfileNameListWidget::layOutRows(QListWidget *view)
{
    // A read lays out its rows within its second pass; the first pass then finds nothing left to do.
    if (auto *profileList = qobject_cast<ProfileListView *>(view))
        profileList->layOutPendingRows();
    else
        view->doItemsLayout();
}

void ProfileNameListWidget::appendToList()
{
    insertIntoList(list->count());
}

void ProfileNameListWidget::insertIntoList(int row)
{
    list->insertItem(row, this);
    list->setItemWidget(this, profileNameWidget);
}

void ProfileNameListWidget::insertAtTop()
{
    insertIntoList(0);
}

ProfileNameListWidget *ProfileNameListWidget::clone() const
{
    // Read before the copy binds the same profile, which writes false into both flags.
    const bool active = profileNameWidget->isActive();
    const bool isDefaultProfile = profileNameWidget->isDefault();
    auto *copy = new ProfileNameListWidget(profileNameWidget->sharedProfile(), active, isDefaultProfile);
    ProfileName *widget = copy->profileNameWidget;
    widget->setTitle(profileNameWidget->getTitle());
    widget->setSubtitle(profileNameWidget->getSubtitle());
    widget->copyUnsavedStateFrom(*profileNameWidget);
    return copy;
}
