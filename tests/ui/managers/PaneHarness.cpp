/*
 * Builds the settings window with its managers and connects them by hand, so that tests can work
 * on real widgets without the whole application. Signals run from the list to the pane and the
 * dropdown, and the dropdown's new limits come back to the list. Tests create profiles with
 * newProfile, give them to the list through import or handOver, and then act on rows. A profile
 * belongs to the harness until it is handed over.
 */
#include "PaneHarness.h"

#include "EmbeddedResources.h"
#include "Generator.h"
#include "ProfileName.h"
#include "ProfileNameListWidget.h"
#include "ProfileSettings.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "TestSupport.h"

#include <QtTest>

#include <algorithm>

PaneHarness::PaneHarness()
    : profiles()
    , generator(std::make_unique<HParser::Generator>())
{
    // Static, so the resources are set up once and outlast every harness in the process.
    static EmbeddedResources resources;
    // Both names have to be set before the parse call, which takes no arguments.
    generator->setFileName(TestSupport::sourceDataDir() + QStringLiteral("/vq/master.vq"));
    generator->setTooltipsFileName(TestSupport::sourceDataDir() + QStringLiteral("/setting_tooltips.txt"));
    if (!generator->parseVQFileAndTooltips())
        qFatal("the sample structure file does not load");
    // Creates the widgets that the managers receive below, so it has to come first.
    ui.setupUi(&window);
    // Built before the list, which is given a pointer to the pane. Both then share one
    // unsavedWork.
    pane = std::make_unique<SettingsPaneManager>(&ui, generator.get(), &window);
    pane->setUnsavedWork(&unsavedWork);
    list = std::make_unique<ProfileNamesListManager>(&window, ui.profileNamesList, ui.addProfileButton,
                                                     ui.unitSettingsDisplay, ui.profileNameUpButton,
                                                     ui.profileNameDownButton, generator.get(), pane.get());
    list->setUnsavedWork(&unsavedWork);
    dropdown = std::make_unique<HardwareDropdown>(generator.get());
    QObject::connect(list.get(), &ProfileNamesListManager::settingsPaneUpdateNeeded, pane.get(),
                     &SettingsPaneManager::updateSettingsPane);
    QObject::connect(list.get(), &ProfileNamesListManager::quickSettingsPaneUpdateNeeded, pane.get(),
                     &SettingsPaneManager::quickUpdateSettingsPane);
    QObject::connect(list.get(), &ProfileNamesListManager::noMoreProfilesLeft, pane.get(),
                     &SettingsPaneManager::on_profilesListEmpty);
    QObject::connect(list.get(), &ProfileNamesListManager::currentProfileDeleted, pane.get(),
                     &SettingsPaneManager::currentProfileDeleted);
    // The first half of a loop: the list asks for the old limits back, and when the dropdown
    // announces limits, the list deletes the profiles outside them.
    QObject::connect(list.get(), &ProfileNamesListManager::revertHardwareLimits, dropdown.get(),
                     &HardwareDropdown::revertLimits);
    QObject::connect(dropdown.get(), &HardwareDropdown::newLimits, list.get(),
                     &ProfileNamesListManager::deleteAllOutOfBoundsProfiles);
    // The slot is overloaded, so the version taking the button's bool has to be named.
    QObject::connect(ui.viewDeviceSettings, &QPushButton::toggled, pane.get(),
                     qOverload<bool>(&SettingsPaneManager::on_viewDeviceSettingsClicked));
    window.resize(1000, 700);
    window.show();
}

PaneHarness::~PaneHarness()
{
    // Entries go before the profiles they show.
    if (list)
        list->deleteAllProfilesNoConfirmation();
    // Deferred deletions normally wait for the event loop. They are carried out here, while the
    // profiles and the window still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ProfileNameListWidget::list = nullptr;
}

// The harness keeps ownership, so the returned pointer is only borrowed. An unknown chemistry ends
// the run.
ProfileSettings *PaneHarness::newProfile(const QString &title, const QString &description, const QString &chemistry)
{
    profiles.emplace_back(new ProfileSettings);
    ProfileSettings *profile = profiles.back().get();
    if (!profile->createFromChemistry(chemistry, generator.get()))
        qFatal("no %s in the sample master file", qPrintable(chemistry));
    profile->structSettings->getSetting(QStringLiteral("title"))->setStringValue(title);
    profile->structSettings->getSetting(QStringLiteral("description"))->setStringValue(description);
    return profile;
}

// Gives up ownership to the caller. A profile that was never made here, or was already handed
// over, ends the run.
ProfileSettings *PaneHarness::handOver(ProfileSettings *profile)
{
    const auto it = std::find_if(profiles.begin(), profiles.end(),
                                 [profile](const std::unique_ptr<ProfileSettings> &made) { return made.get() == profile; });
    if (it == profiles.end())
        qFatal("the harness does not hold this profile");
    // Released before the erase, which would otherwise delete the profile.
    it->release();
    profiles.erase(it);
    return profile;
}

// Takes the route of a real import and returns the last row, where the new entry lands. The title
// "A" gets the description "A cells".
ProfileNameListWidget *PaneHarness::import(const QString &title, bool active, bool isDefault)
{
    list->on_profileReadyForImport(handOver(newProfile(title, title + QStringLiteral(" cells"))), active, isDefault);
    return entry(ui.profileNamesList->count() - 1);
}

// Gives null for a row that doesn't exist, since item() does and the cast passes it on.
ProfileNameListWidget *PaneHarness::entry(int row) const
{
    return dynamic_cast<ProfileNameListWidget *>(ui.profileNamesList->item(row));
}

QStringList PaneHarness::titlesShown() const
{
    QStringList titles;
    for (int row = 0; row < ui.profileNamesList->count(); ++row)
        titles << entry(row)->profileNameWidget->getTitle();
    return titles;
}

// Calls the list's slot directly, without a mouse event; the row has to exist.
void PaneHarness::click(int row)
{
    list->on_listWidgetClicked(entry(row));
}

