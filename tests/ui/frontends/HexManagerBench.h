/*
 * Joins manager, generator, importer and list by signals, so that one importFSElements() call can
 * run through to finished list entries. The manager's sortedFSElements lets the generator choose a
 * structure file, the generator's strictVQFileLoaded runs the import, deleteAllProfiles empties
 * the list, and profiles from the importer become rows through addEntry(). All objects live in one
 * thread, so these calls finish before the emitting call returns.
 */
#pragma once

// The HEX manager over the sample structure files (the profile image tests'
// charger folder), with a profile list of real entries wired as the main
// window wires it, and every box and file dialog answered.

#include "DialogSeam.h"
#include "HEXManager.h"
#include "ProfileImageBench.h"
#include "ProfileName.h"
#include "ProfileNameListWidget.h"

#include <QListWidget>
#include <QWidget>

namespace HexManagerBench {

using HEXGeneratorParser::HEXManager;
using ImportProfiles::ImportCode;
using ImportProfiles::ImportProfilesMain;
using ProfileImageBench::ChargerFolder;
using ProfileImageBench::Charger;
using ProfileImageBench::ProfileSpec;
using ProfileImageBench::erasedImage;
using ProfileImageBench::imageOf;
using ProfileImageBench::makeProfile;
using ProfileImageBench::profileId;
using ProfileImageBench::threeProfiles;
using ProfileImageBench::VqEdit;

// ProfileNameListWidget::list is static, so only one Bench may exist at a time: a second would
// take over the pointer, and its destructor would null it for both.
class Bench : public ChargerFolder
{
public:
    explicit Bench(const QList<VqEdit> &edits = {})
        : ChargerFolder(edits)
    {
        // Set before any entry is made, because appendToList() is given no list.
        ProfileNameListWidget::list = &list;
        QObject::connect(&manager, &HEXManager::sortedFSElements, &generator, &HParser::Generator::chooseNewVQFile);
        QObject::connect(&generator, &HParser::Generator::strictVQFileLoaded, &manager, &HEXManager::importFSElements);
        QObject::connect(&manager, &HEXManager::deleteAllProfiles, &list, [this] { list.clear(); });
        QObject::connect(&importer, &ImportProfilesMain::profileReadyForImport, &list,
                         [this](ProfileSettings *profile, bool active, bool isDefault) {
                             addEntry(profile, active, isDefault);
                         });
    }

    ~Bench()
    {
        // The entries are deleted while the list, the profiles and the static pointer are still
        // valid.
        list.clear();
        ProfileNameListWidget::list = nullptr;
    }

    ProfileName *addEntry(ProfileSettings *profile, bool active = false, bool isDefault = false)
    {
        // Takes ownership of the raw pointer, which must not have another owner. The vector also
        // keeps the profile alive after its row is cleared.
        profiles.emplace_back(profile);
        auto *item = new ProfileNameListWidget(profiles.back());
        item->appendToList();
        item->profileNameWidget->setActive(active);
        item->profileNameWidget->setDefault(isDefault);
        return item->profileNameWidget;
    }

    void addEntries(const QList<ProfileSpec> &specs)
    {
        for (const ProfileSpec &spec : specs)
            addEntry(makeProfile(spec, &generator));
    }

    ProfileName *entry(int row) const
    {
        // Nothing checks the row: item() returns null outside the list, so the row must exist.
        return static_cast<ProfileNameListWidget *>(list.item(row))->profileNameWidget;
    }

    // As the list shows them, unsaved marks included.
    QStringList titles() const
    {
        QStringList shown;
        for (const ProfileName *row : ProfileNameListWidget::entriesOf(&list))
            shown << row->getTitle();
        return shown;
    }

    QList<int> ids() const
    {
        QList<int> found;
        for (const ListedProfile &listed : ProfileNameListWidget::listedProfiles(&list))
            found << profileId(listed.profile);
        return found;
    }

    // Members are built in this order, so window, list and importer exist before the manager
    // receives their addresses, and the manager is destroyed first.
    DialogSeam::ScopedAnswerer dialogs;
    std::vector<std::shared_ptr<ProfileSettings>> profiles;
    QWidget window;
    QListWidget list;
    ImportProfilesMain importer{&generator};
    HEXManager manager{&window, &list, &generator, &importer};
};

} // namespace HexManagerBench
