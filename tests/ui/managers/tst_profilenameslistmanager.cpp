/*
 * Drives the profile list of a real main window form through its managers and buttons, then
 * compares the list rows, the settings pane and the profiles' own values with what each action
 * should leave. Each test starts from a fresh harness and a fresh dialog answerer, so no rows,
 * flags or queued answers pass from one test to the next. Answers to message boxes are queued
 * before the action that raises them, and the boxes recorded are counted afterwards. Widgets and
 * profiles go by deferred deletion, so tests that look at lifetimes flush those events by hand.
 * The last test plays random operations against a small model of the list and compares both after
 * each step.
 */
#include "DialogSeam.h"
#include "Formula.h"
#include "Generator.h"
#include "PaneHarness.h"
#include "WidgetTestData.h"
#include "ProfileName.h"
#include "ProfileNameListWidget.h"
#include "ProfileSettings.h"
#include "StructSetting.h"
#include "StructSettings.h"

#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QtTest>

#include <algorithm>

using HParser::StructSetting;

// QtTest runs every private slot as a test, with init and cleanup around each one and around each
// data row. A slot ending in _data fills the table for the slot of the same name, which reads its
// row through QFETCH, so column names and types must agree in both.
class TestProfileNamesListManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listLooksAndStartState();
    void importKeepsTheFirstDefaultOnly();
    void readDefaultProfileIsNotMarkedChanged();
    void markingFollowsChangesAndSuccessfulWrites();
    void failedWriteKeepsTheMarksThroughItsDisconnect();
    void showingAnEntryTellsThePane();
    void wizardProfileIsAddedAndShown_data();
    void wizardProfileIsAddedAndShown();
    void deletingTheShownAndTheLastEntry();
    void profilesGoOnceNothingShowsThem();
    void aKeptWidgetLooksAndActsAsANewOne();
    void entryWidgetsCoverWhatTheStyleGivesTheirRows();
    void deleteQuestionShowsTheTitleAsTyped_data();
    void deleteQuestionShowsTheTitleAsTyped();
    void deleteAllAsksOnlyWhenThereIsSomething();
    void deleteAllLeavesWhatDeletingEachEntryLeaves_data();
    void deleteAllLeavesWhatDeletingEachEntryLeaves();
    void activeAndDefaultRules();
    void movingKeepsTheEntryShownAndItsLooks();
    void movingAnEditedProfileThenCancellingRestoresIt();
    void movingKeepsTheChangeMarkUntilWritten();
    void cancelLeavesTheFlagsAsTheListShows_data();
    void cancelLeavesTheFlagsAsTheListShows();
    void newModelRemovesWhatNoLongerFitsAfterAsking_data();
    void newModelRemovesWhatNoLongerFitsAfterAsking();
    void refusingRemovalRevertsTheModelOnce();
    void randomOperationsKeepTheListConsistent();

private:
    // The list, the pane and the profiles after three entries went, all at once or one by one.
    QStringList stateAfterRemovingAll(bool oneByOne, int shownRow, int defaultRow, bool marking);
    // Reaches a setting of the live profile behind an entry, so a value set through it is seen by
    // the entry's title and marks just as an edit in the pane would be.
    StructSetting *setting(ProfileNameListWidget *entry, const QString &name) const;

    // Rebuilt for each test, and by stateAfterRemovingAll also within one. Pointers to entries or
    // widgets taken from a former harness are dangling after that.
    std::unique_ptr<PaneHarness> harness;
    // Holds the queued answers and the records of the boxes and dialogs that came up. It has to
    // exist before anything can open a dialog, or the test would wait for a user.
    std::unique_ptr<DialogSeam::ScopedAnswerer> answerer;
};

void TestProfileNamesListManager::init()
{
    // QSignalSpy keeps signal arguments as QVariant, which needs a pointer type such as this one
    // to be known to the meta-type system.
    qRegisterMetaType<ProfileName *>();
    // Made before the harness, so it is already in place while the window and its managers are
    // being built.
    answerer = std::make_unique<DialogSeam::ScopedAnswerer>();
    harness = std::make_unique<PaneHarness>();
}

void TestProfileNamesListManager::cleanup()
{
    // The reverse of init: the window and its managers go while the answerer still stands.
    harness.reset();
    answerer.reset();
}

StructSetting *TestProfileNamesListManager::setting(ProfileNameListWidget *entry, const QString &name) const
{
    // The entry must be in place with its profile, as no step of this chain is checked for null.
    // The setting returned belongs to the profile and must not be deleted or kept beyond it.
    return entry->profileNameWidget->getProfileSettings()->structSettings->getSetting(name);
}

void TestProfileNamesListManager::listLooksAndStartState()
{
    QListWidget *list = harness->ui.profileNamesList;
    QCOMPARE(list->selectionMode(), QAbstractItemView::NoSelection);
    QCOMPARE(list->verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(list->styleSheet(), QStringLiteral("QListWidget::item { border-bottom: 1px solid black; }"));
    // With no entry shown there is nothing to move, so both buttons start disabled.
    QVERIFY(!harness->ui.profileNameUpButton->isEnabled());
    QVERIFY(!harness->ui.profileNameDownButton->isEnabled());
    // The list pointer is static, shared by all entries, so it has to point at the list of the
    // harness in use and not at one from an earlier test.
    QCOMPARE(ProfileNameListWidget::list, list);
    QVERIFY(!harness->list->shownEntry());
    QVERIFY(!harness->list->isMarkingChanges());
}

// Two imports both claim to be the default. The one already in the list keeps it, and the later
// one loses just that claim.
void TestProfileNamesListManager::importKeepsTheFirstDefaultOnly()
{
    ProfileNameListWidget *first = harness->import("One", true, true);
    ProfileNameListWidget *second = harness->import("Two", false, true);
    QVERIFY(first->profileNameWidget->isDefault());
    QVERIFY(!second->profileNameWidget->isDefault());
    // Being refused as default does not activate the profile: it stays inactive, as it was
    // imported.
    QVERIFY(!second->profileNameWidget->isActive());
    QCOMPARE(harness->list->defaultProfileEntry(), first);
    QCOMPARE(harness->titlesShown(), QStringList({"One", "Two"}));
}

void TestProfileNamesListManager::readDefaultProfileIsNotMarkedChanged()
{
    // Marking is on before the import, so what is read becomes the reference for later changes.
    // Setting the default flag during the import must not count as a change, or the title would
    // read "Default**".
    harness->list->enableMarkingChanges();
    ProfileNameListWidget *made = harness->import("Default", true, true);
    harness->import("Plain", true, false);
    QCOMPARE(harness->titlesShown(), QStringList({"Default", "Plain"}));
    // The snapshot exists, so the missing mark means that nothing differs from it and not that
    // marking was off for this entry.
    QVERIFY(made->profileNameWidget->getChangeSnapshot());
}

// Follows one marked and one unmarked entry through edits, a failed write, a successful write and
// the end of marking. The mark is the "**" after the title.
void TestProfileNamesListManager::markingFollowsChangesAndSuccessfulWrites()
{
    ProfileNameListWidget *unmarked = harness->import("Before");
    // Imported before marking began, so it has no snapshot to be compared with.
    QVERIFY(!unmarked->profileNameWidget->getChangeSnapshot());
    harness->list->enableMarkingChanges();
    ProfileNameListWidget *marked = harness->import("Read");
    setting(marked, "bulk_I")->setValue(3);
    // The same edit on both entries: 3 gives "Read**", while "Before" stays plain for want of a
    // snapshot.
    setting(unmarked, "bulk_I")->setValue(3);
    QCOMPARE(harness->titlesShown(), QStringList({"Before", "Read**"}));
    // False stands for a write that failed, so the edits still count as unwritten and the mark
    // stays. The true two lines on clears it.
    harness->list->profilesWrittenToBrenmora(false);
    QCOMPARE(harness->titlesShown(), QStringList({"Before", "Read**"}));
    harness->list->profilesWrittenToBrenmora(true);
    QCOMPARE(harness->titlesShown(), QStringList({"Before", "Read"}));
    // Marking goes on after a successful write: a further change, from the written 3 to 4, brings
    // the mark back.
    setting(marked, "bulk_I")->setValue(4);
    QCOMPARE(harness->titlesShown(), QStringList({"Before", "Read**"}));
    // Ending marking clears the marks and drops the snapshots, even though the 4 was never
    // written.
    harness->list->disableMarkingChanges();
    QCOMPARE(harness->titlesShown(), QStringList({"Before", "Read"}));
    QVERIFY(!marked->profileNameWidget->getChangeSnapshot());
    QVERIFY(!harness->list->isMarkingChanges());
}

void TestProfileNamesListManager::failedWriteKeepsTheMarksThroughItsDisconnect()
{
    harness->list->enableMarkingChanges();
    ProfileNameListWidget *marked = harness->import("Read");
    setting(marked, "bulk_I")->setValue(3);
    // A failed write drops the link; the edits are still not on the charger.
    harness->list->profilesWrittenToBrenmora(false);
    // This would normally clear the marks. After the failed write it ends marking but leaves
    // "Read**", so the user can still see what was not written.
    harness->list->disableMarkingChanges();
    QCOMPARE(harness->titlesShown(), QStringList({"Read**"}));
    QVERIFY(!harness->list->isMarkingChanges());
    // Another edit while marking is off neither removes the mark nor adds a second one.
    setting(marked, "bulk_I")->setValue(4);
    QCOMPARE(harness->titlesShown(), QStringList({"Read**"}));
    // Only that one disconnect: the next one clears them as ever.
    harness->list->disableMarkingChanges();
    QCOMPARE(harness->titlesShown(), QStringList({"Read"}));
    QVERIFY(!marked->profileNameWidget->getChangeSnapshot());
}

// Counts how often the pane is told to change. An entry already in view must not be shown again,
// as a needless update would rebuild what the user is looking at.
void TestProfileNamesListManager::showingAnEntryTellsThePane()
{
    harness->import("One");
    harness->import("Two");
    QSignalSpy shown(harness->list.get(), &ProfileNamesListManager::settingsPaneUpdateNeeded);
    harness->click(1);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(harness->pane->shownProfile(), harness->entry(1)->profileNameWidget);
    QVERIFY(harness->ui.profileNameUpButton->isEnabled());
    // A second click on the entry in view sends nothing, so the count stays at 1.
    harness->click(1);
    QCOMPARE(shown.count(), 1);
    // With the device settings shown, a click on the shown entry brings it back.
    harness->ui.viewDeviceSettings->setChecked(true);
    QVERIFY(harness->ui.unitSettingsDisplay->isVisible());
    harness->click(1);
    QCOMPARE(shown.count(), 2);
    QVERIFY(!harness->pane->isDeviceSettingsShown());
}

// The chemistry text is both the caption of the wizard button to press and the descriptive name
// expected afterwards. The last row makes a choice and then cancels, so the choice must leave no
// trace.
void TestProfileNamesListManager::wizardProfileIsAddedAndShown_data()
{
    QTest::addColumn<QString>("chemistry");
    QTest::addColumn<bool>("finish");
    QTest::newRow("Lithium") << "Lithium" << true;
    QTest::newRow("Lead") << "Lead" << true;
    QTest::newRow("Nickel") << "Nickel" << true;
    QTest::newRow("cancelled") << "Lead" << false;
}

// Runs the wizard from the add button to its end, and checks that a finished one adds and shows
// its profile while a cancelled one leaves the list alone.
void TestProfileNamesListManager::wizardProfileIsAddedAndShown()
{
    QFETCH(QString, chemistry);
    QFETCH(bool, finish);
    harness->import("Existing");
    bool answered = false;
    // The callback is queued before the click that opens the wizard. It captures locals by
    // reference, so the test has to wait for it before returning.
    answerer->answerDialog([&](QDialog &wizard) {
        answered = true;
        for (QPushButton *button : wizard.findChildren<QPushButton *>()) {
            // The text alone is not enough: a button that is not on show is passed over, so the
            // click lands where a user could click.
            if (button->text() == chemistry && button->isVisible()) {
                button->click();
                break;
            }
        }
        const char *closing = finish ? "finishButton" : "cancelButton";
        wizard.findChild<QPushButton *>(QString::fromLatin1(closing))->click();
        // The click on finish or cancel has already decided the outcome, so the dialog is left to
        // run and close by itself.
        return DialogSeam::letItRun;
    });
    harness->ui.addProfileButton->click();
    // The callback may run later from the event loop, so the test polls for up to 10 seconds
    // instead of checking once. The dialog's record is waited for separately.
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(answerer->dialogs.size(), 1, 10000);
    QCOMPARE(answerer->dialogs.first().className, QStringLiteral("NewProfileWizard"));
    // Objects handed to deleteLater are not deleted while the test function keeps running. Sending
    // their events here makes the deletions happen before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!finish) {
        QCOMPARE(harness->ui.profileNamesList->count(), 1);
        QVERIFY(!harness->list->shownEntry());
        return;
    }
    QCOMPARE(harness->ui.profileNamesList->count(), 2);
    // The list held one entry, so the new profile is appended at row 1 and shown at once.
    ProfileNameListWidget *added = harness->entry(1);
    QCOMPARE(harness->list->shownEntry(), added);
    QCOMPARE(harness->pane->shownProfile(), added->profileNameWidget);
    QCOMPARE(added->profileNameWidget->getProfileSettings()->structSettings->getDescriptiveName(), chemistry);
    // Unlike a plain import through the harness, a profile from the wizard starts inactive. It has
    // no snapshot either, since marking is off in this test.
    QVERIFY(!added->profileNameWidget->isActive());
    QVERIFY(!added->profileNameWidget->isDefault());
    QVERIFY(!added->profileNameWidget->getChangeSnapshot());
}

// Tells the two signals apart: one is for the entry in view going, the other for the list becoming
// empty.
void TestProfileNamesListManager::deletingTheShownAndTheLastEntry()
{
    harness->import("One");
    harness->import("Two");
    harness->click(0);
    QSignalSpy deleted(harness->list.get(), &ProfileNamesListManager::currentProfileDeleted);
    QSignalSpy empty(harness->list.get(), &ProfileNamesListManager::noMoreProfilesLeft);
    // Taken before the deletion and read after it. The pointer stays good because deferred
    // deletions have not been run in between.
    ProfileSettings *kept = harness->entry(0)->profileNameWidget->getProfileSettings();
    harness->list->deleteProfile(harness->entry(0));
    QCOMPARE(deleted.count(), 1);
    // "Two" is still in the list, so the signal for an empty list must not come yet.
    QCOMPARE(empty.count(), 0);
    QVERIFY(!harness->list->shownEntry());
    QVERIFY(!harness->ui.containerScroll->isVisible());
    QCOMPARE(kept->structSettings->getSetting("title")->stringValue(), QStringLiteral("One"));
    // "Two" has moved up to row 0 and was not in view: the first count stays at 1 and the empty
    // list signal comes once.
    harness->list->deleteProfile(harness->entry(0));
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(empty.count(), 1);
    QVERIFY(!harness->ui.profileNameUpButton->isEnabled());
    QVERIFY(!harness->ui.profileNameDownButton->isEnabled());
}

// The widget of an entry that went serves the next entry: nothing of the
// former entry shows through or still acts on it.
void TestProfileNamesListManager::aKeptWidgetLooksAndActsAsANewOne()
{
    // Marking, both flags, being shown, edit mode, an edit backup and hovering are all put on the
    // first entry, so that anything its widget fails to shed shows up in the comparison below.
    harness->list->enableMarkingChanges();
    harness->import("Former", true, true);
    harness->click(0);
    ProfileName *kept = harness->entry(0)->profileNameWidget;
    kept->setEditing(true);
    kept->takeEditBackup();
    // A hand-made enter event puts the widget in its hovered state without moving the real
    // pointer, and no leave event follows.
    QEvent hover(QEvent::Enter);
    QCoreApplication::sendEvent(kept, &hover);
    // Sharing ownership keeps the former profile alive after its entry has gone, so it can be
    // changed later to see whether the widget still listens.
    const std::shared_ptr<ProfileSettings> former = kept->sharedProfile();
    harness->list->deleteAllProfilesNoConfirmation();
    harness->list->disableMarkingChanges();

    // The first import takes over the widget left by the deletion. The second finds none left and
    // gets a newly built one, which serves as the pattern to compare with.
    ProfileNameListWidget *takenOver = harness->import("Next", false, false);
    ProfileNameListWidget *built = harness->import("Next", false, false);
    QCOMPARE(takenOver->profileNameWidget, kept);
    QVERIFY(built->profileNameWidget != kept);
    QCOMPARE(kept->getListItem(), takenOver);
    // Both entries have the same title and flags, so their pictures must match pixel for pixel.
    QCOMPARE(kept->grab().toImage(), built->profileNameWidget->grab().toImage());
    QCOMPARE(kept->styleSheet(), built->profileNameWidget->styleSheet());
    for (const char *name : {"activeProfileButton", "defaultProfileButton", "deleteProfileButton"}) {
        const auto *button = kept->findChild<QPushButton *>(QLatin1String(name));
        const auto *counterpart = built->profileNameWidget->findChild<QPushButton *>(QLatin1String(name));
        QCOMPARE(button->toolTip(), counterpart->toolTip());
        QCOMPARE(button->styleSheet(), counterpart->styleSheet());
    }
    QVERIFY(!kept->isEditing());
    QVERIFY(!kept->getEditBackup());
    QVERIFY(!kept->getChangeSnapshot());

    // The old profile changes its title while the widget serves another one. Both rows must keep
    // reading "Next".
    former->structSettings->getSetting("title")->setStringValue("Former again");
    QCOMPARE(harness->titlesShown(), QStringList({"Next", "Next"}));
    // QObject::disconnect returns true if it removed a connection, so false for every setting
    // shows that none from the former profile to this widget was left.
    for (HParser::StructSetting *formerSetting : former->structSettings->getSettingsList())
        QVERIFY2(!QObject::disconnect(formerSetting, nullptr, kept, nullptr), qPrintable(formerSetting->name()));
    // Asked once per click, not once for every entry the widget served.
    answerer->answerBoxes({"No", "No"});
    // Two answers are queued though one box is expected. With the click connected twice, the
    // second box would also be answered and the count would read 2 instead of the test hanging.
    kept->findChild<QPushButton *>(QStringLiteral("deleteProfileButton"))->click();
    QCOMPARE(answerer->boxes.size(), 1);
    // The entry was imported inactive, so one toggle makes it active. A click connected twice
    // would toggle it on and off again and leave it inactive.
    kept->findChild<QPushButton *>(QStringLiteral("activeProfileButton"))->click();
    QVERIFY(kept->isActive());
}

// Each entry's widget covers what the list's style gives its row's contents,
// as the item delegate Qt offers places it.
void TestProfileNamesListManager::entryWidgetsCoverWhatTheStyleGivesTheirRows()
{
    // The window is really shown, so the rows have their final sizes when they are measured.
    harness->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&harness->window));
    for (int row = 0; row < 3; ++row)
        harness->import(QStringLiteral("P%1").arg(row));
    QListWidget *list = harness->ui.profileNamesList;
    ProfileNameListWidget::layOutRows(list);
    QStyledItemDelegate styled;
    // A child of the viewport, so that its geometry is in the same coordinates as that of the
    // entry widgets.
    QWidget probe(list->viewport());
    for (int row = 0; row < list->count(); ++row) {
        // The option carries the whole row and names the list as its widget, so the delegate asks
        // the list's own style, style sheet included, which part of the row an editor may fill.
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.widget = list;
        option.rect = list->visualItemRect(list->item(row));
        styled.updateEditorGeometry(&probe, option, list->model()->index(row, 0));
        QCOMPARE(harness->entry(row)->profileNameWidget->geometry(), probe.geometry());
    }
}

// A profile stays while anything still shows it (its entry's widget until that
// goes, a moved copy of the entry, the pane's editor) and goes with the last of them.
void TestProfileNamesListManager::profilesGoOnceNothingShowsThem()
{
    // A QPointer turns null when its object is destroyed, so it can be asked about a profile that
    // may be gone. It does not keep the profile alive.
    const auto structOf = [this](int row) {
        return QPointer<HParser::StructSettings>(harness->entry(row)->profileNameWidget->getProfileSettings()->structSettings);
    };
    harness->import("One");
    harness->import("Two");
    // The harness gives up ownership here. If it kept the profile, the object would live until the
    // harness goes and the last checks would fail.
    harness->list->addNewProfile(harness->handOver(harness->newProfile("Made", "in the wizard")));
    const QPointer<HParser::StructSettings> deleted = structOf(0);
    const QPointer<HParser::StructSettings> moved = structOf(1);
    const QPointer<HParser::StructSettings> shown = structOf(2);
    QCOMPARE(harness->pane->shownProfile(), harness->entry(2)->profileNameWidget);

    // The entry has left the list, but its widget still holds the profile until the deferred
    // deletion runs, so the profile goes after the flush and not before.
    harness->list->deleteProfile(harness->entry(0));
    QVERIFY(deleted);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!deleted);

    // Row 0 is now "Two", and it moves below "Made". The flush then removes what the move left
    // behind, and the profile must survive because the moved entry shares it.
    harness->click(0);
    harness->list->profilePushDown();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(moved);
    QVERIFY(shown);

    harness->list->deleteAllProfilesNoConfirmation();
    // Both rows are gone, yet their profiles wait for the pending deletions, one of them having
    // also been in the pane.
    QVERIFY(moved);
    QVERIFY(shown);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!moved);
    QVERIFY(!shown);
}

// The column left is the number of rows after the answer, out of two. Escape counts as No, and the
// last row has a title with characters that mean something in rich text.
void TestProfileNamesListManager::deleteQuestionShowsTheTitleAsTyped_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("shownInBox");
    QTest::addColumn<int>("left");
    QTest::newRow("yes") << "Fast" << "Yes" << "Fast" << 1;
    QTest::newRow("no") << "Fast" << "No" << "Fast" << 2;
    QTest::newRow("escape") << "Fast" << DialogSeam::pressEscape << "Fast" << 2;
    QTest::newRow("markup in the title") << "<b>x & y" << "Yes" << "&lt;b&gt;x &amp; y" << 1;
}

void TestProfileNamesListManager::deleteQuestionShowsTheTitleAsTyped()
{
    QFETCH(QString, title);
    QFETCH(QString, answer);
    QFETCH(QString, shownInBox);
    QFETCH(int, left);
    harness->import(title);
    harness->import("Other");
    answerer->answerBoxes({answer});
    // The slot is called as the button would call it. The box runs and is answered inside this
    // call, so its record is there on the next line.
    harness->entry(0)->profileNameWidget->on_deleteProfileButton_clicked();
    QCOMPARE(answerer->boxes.size(), 1);
    const DialogSeam::MessageBoxRecord box = answerer->boxes.first();
    QCOMPARE(box.title, QStringLiteral("Deleting Profile"));
    // The text is rich text with the title in bold, so the title must be escaped: <b>x & y goes in
    // as &lt;b&gt;x &amp; y and is read as it was typed. Unescaped, its tag would vanish into the
    // formatting.
    QCOMPARE(box.text, QStringLiteral("Do you really want to remove the profile <b>\"") + shownInBox
                           + QStringLiteral("\"</b>?"));
    QCOMPARE(box.buttons, QStringList({"Yes", "No"}));
    // With No as the default button, pressing Enter by habit deletes nothing.
    QCOMPARE(box.defaultButton, QStringLiteral("No"));
    QCOMPARE(harness->ui.profileNamesList->count(), left);
}

// The return value tells whether the profiles were removed: false for an empty list, where no box
// appears, false after No, and true after Yes.
void TestProfileNamesListManager::deleteAllAsksOnlyWhenThereIsSomething()
{
    QVERIFY(!harness->list->deleteAllProfilesAskConfirmation());
    QCOMPARE(answerer->boxes.size(), 0);
    harness->import("One");
    harness->import("Two");
    // Answers are used in order: No for the first call with entries, Yes for the second.
    answerer->answerBoxes({"No", "Yes"});
    QVERIFY(!harness->list->deleteAllProfilesAskConfirmation());
    QCOMPARE(harness->ui.profileNamesList->count(), 2);
    QVERIFY(harness->list->deleteAllProfilesAskConfirmation());
    QCOMPARE(harness->ui.profileNamesList->count(), 0);
    QCOMPARE(answerer->boxes.at(0).title, QStringLiteral("Delete All Profiles?"));
}

void TestProfileNamesListManager::activeAndDefaultRules()
{
    ProfileNameListWidget *first = harness->import("One", true, true);
    ProfileNameListWidget *second = harness->import("Two", false, false);
    // The second entry is brought into view so that the pane's own flag buttons can be compared
    // with it. The spy comes after the click and so counts flag changes alone.
    harness->click(1);
    QSignalSpy quick(harness->list.get(), &ProfileNamesListManager::quickSettingsPaneUpdateNeeded);
    // Making an inactive profile default activates it and takes the default from the other.
    second->profileNameWidget->on_defaultProfileButton_clicked();
    QVERIFY(second->profileNameWidget->isDefault());
    QVERIFY(second->profileNameWidget->isActive());
    QVERIFY(!first->profileNameWidget->isDefault());
    QCOMPARE(harness->list->defaultProfileEntry(), second);
    // Activating it and making it default reach the pane as a single update.
    QCOMPARE(quick.count(), 1);
    QVERIFY(harness->ui.profileDefaultButton->isChecked());
    QVERIFY(harness->ui.profileActiveButton->isChecked());
    // Deactivating the default profile leaves no default.
    second->profileNameWidget->on_activeProfileButton_clicked();
    QVERIFY(!second->profileNameWidget->isActive());
    QVERIFY(!second->profileNameWidget->isDefault());
    QVERIFY(!harness->list->defaultProfileEntry());
    // Deactivating a default profile sends two more updates, which takes the count from 1 to 3.
    QCOMPARE(quick.count(), 3);
    QVERIFY(!harness->ui.profileDefaultButton->isChecked());
    // The pane's buttons ask the entry, the list decides.
    harness->ui.profileDefaultButton->click();
    QVERIFY(second->profileNameWidget->isDefault());
    QVERIFY(second->profileNameWidget->isActive());
}

// Moves the shown entry up, down and against both ends. Its place in the pane, its flags and its
// link to the profile have to go with it.
void TestProfileNamesListManager::movingKeepsTheEntryShownAndItsLooks()
{
    harness->import("One", true, true);
    harness->import("Two", false);
    harness->import("Three");
    harness->click(0);
    // It is already the top row, so the push does nothing.
    harness->list->profilePushUp();
    QCOMPARE(harness->titlesShown(), QStringList({"One", "Two", "Three"}));
    harness->list->profilePushDown();
    QCOMPARE(harness->titlesShown(), QStringList({"Two", "One", "Three"}));
    // The entry is fetched again after the move, as a move puts a copy in the new row and a
    // pointer to the former one may not be used any more.
    ProfileNameListWidget *moved = harness->entry(1);
    QCOMPARE(harness->list->shownEntry(), moved);
    QCOMPARE(harness->list->defaultProfileEntry(), moved);
    QCOMPARE(harness->pane->shownProfile(), moved->profileNameWidget);
    QVERIFY(moved->profileNameWidget->isDefault());
    QVERIFY(moved->profileNameWidget->isActive());
    QCOMPARE(moved->profileNameWidget->getSubtitle(), QStringLiteral("One cells"));
    // From row 1 the first push reaches row 2, the bottom. The second has nowhere to go and
    // changes nothing.
    harness->list->profilePushDown();
    harness->list->profilePushDown();
    QCOMPARE(harness->titlesShown(), QStringList({"Two", "Three", "One"}));
    // The moved entry still follows its profile.
    setting(harness->entry(2), "title")->setStringValue("Renamed");
    QCOMPARE(harness->titlesShown(), QStringList({"Two", "Three", "Renamed"}));
}

// The backup for Cancel must travel with the entry when it moves in the middle of an edit, or the
// edit could no longer be undone.
void TestProfileNamesListManager::movingAnEditedProfileThenCancellingRestoresIt()
{
    harness->import("One");
    harness->import("Two");
    harness->click(1);
    // The profile itself is not copied by a move, so this pointer holds throughout and is compared
    // again at the end.
    ProfileSettings *profile = harness->entry(1)->profileNameWidget->getProfileSettings();
    const QStringList before = WidgetTestData::exactValues(profile->structSettings);
    harness->ui.editProfileButton->click();
    QVERIFY(harness->ui.editProfileButton->isChecked());
    setting(harness->entry(1), "bulk_I")->setValue(2.5);
    harness->list->profilePushUp();
    // Removes what the move left behind, so Cancel cannot succeed by using the former entry's
    // backup.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(harness->entry(0)->profileNameWidget->isEditing());
    harness->ui.cancelChangesButton->click();
    // Cancel puts the values back into the same profile object, here undoing the 2.5.
    QCOMPARE(WidgetTestData::exactValues(profile->structSettings), before);
    QCOMPARE(harness->entry(0)->profileNameWidget->getProfileSettings(), profile);
    QVERIFY(!harness->entry(0)->profileNameWidget->isEditing());
    QVERIFY(!harness->ui.editProfileButton->isChecked());
}

// The snapshot must move with the entry: a fresh one taken at the move would accept the unwritten
// 2.5 as the reference and lose the mark.
void TestProfileNamesListManager::movingKeepsTheChangeMarkUntilWritten()
{
    harness->list->enableMarkingChanges();
    harness->import("One");
    ProfileNameListWidget *changed = harness->import("Two");
    // Kept to return to later. It is the value in the snapshot, since marking was on at the
    // import.
    const double bulk = setting(changed, "bulk_I")->value();
    setting(changed, "bulk_I")->setValue(2.5);
    harness->click(1);
    harness->list->profilePushUp();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(harness->titlesShown(), QStringList({"Two**", "One"}));
    // Still judged against what was read: back to it, the mark goes.
    setting(harness->entry(0), "bulk_I")->setValue(bulk);
    QCOMPARE(harness->titlesShown(), QStringList({"Two", "One"}));
    // Marked once more and moved the other way, to see that both directions carry the snapshot.
    // After that the failed write leaves the mark and the successful one clears it.
    setting(harness->entry(0), "bulk_I")->setValue(3.5);
    harness->list->profilePushDown();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(harness->titlesShown(), QStringList({"One", "Two**"}));
    harness->list->profilesWrittenToBrenmora(false);
    QCOMPARE(harness->titlesShown(), QStringList({"One", "Two**"}));
    harness->list->profilesWrittenToBrenmora(true);
    QCOMPARE(harness->titlesShown(), QStringList({"One", "Two"}));
}

// Both lists are indexed by row, "Other" first and "Edited" second, and give the flags expected
// after Cancel. In "another made default" the backup of "Edited" still says default, so restoring
// it blindly would leave two defaults.
void TestProfileNamesListManager::cancelLeavesTheFlagsAsTheListShows_data()
{
    QTest::addColumn<QString>("during");
    QTest::addColumn<QList<bool>>("active");
    QTest::addColumn<QList<bool>>("defaults");
    QTest::newRow("edited made default") << "D edited" << QList<bool>{true, true} << QList<bool>{false, true};
    QTest::newRow("another made default") << "D other" << QList<bool>{true, true} << QList<bool>{true, false};
    QTest::newRow("edited deactivated") << "A edited" << QList<bool>{true, false} << QList<bool>{false, false};
    QTest::newRow("default through the pane") << "pane D" << QList<bool>{true, true} << QList<bool>{false, true};
}

// Edit the second profile, change flags, Cancel: every profile holds the
// flags its entry shows, with at most one default, the one the list knows.
void TestProfileNamesListManager::cancelLeavesTheFlagsAsTheListShows()
{
    QFETCH(QString, during);
    QFETCH(QList<bool>, active);
    QFETCH(QList<bool>, defaults);
    // The default starts with the profile that will lose it: "Other" when the edited one is to
    // take it, otherwise "Edited". Each row therefore really changes a flag.
    harness->import("Other", true, during == QLatin1String("D edited") || during == QLatin1String("pane D"));
    ProfileNameListWidget *edited = harness->import("Edited", true, during != QLatin1String("D edited") && during != QLatin1String("pane D"));
    harness->click(1);
    harness->ui.editProfileButton->click();
    setting(edited, "bulk_I")->setValue(2.5);
    if (during == QLatin1String("D edited"))
        edited->profileNameWidget->on_defaultProfileButton_clicked();
    else if (during == QLatin1String("D other"))
        harness->entry(0)->profileNameWidget->on_defaultProfileButton_clicked();
    else if (during == QLatin1String("A edited"))
        edited->profileNameWidget->on_activeProfileButton_clicked();
    else
        harness->ui.profileDefaultButton->click();
    harness->ui.cancelChangesButton->click();

    // The ordinary setting is back to its former value, so Cancel did restore the backup, while
    // the flags checked below keep their changes.
    QVERIFY(setting(edited, "bulk_I")->value() != 2.5);
    for (int row = 0; row < 2; ++row) {
        ProfileName *entry = harness->entry(row)->profileNameWidget;
        HParser::StructSettings *profile = entry->getProfileSettings()->structSettings;
        // A flag lives in the profile and is shown by its entry's button and by the list's default
        // entry. All of them are compared, as one alone could be out of step.
        QCOMPARE(profile->getSetting("active")->boolValue(), active.at(row));
        QCOMPARE(profile->getSetting("defaultprofile")->boolValue(), defaults.at(row));
        QCOMPARE(entry->findChild<QPushButton *>("activeProfileButton")->toolTip(),
                 active.at(row) ? QStringLiteral("Active") : QStringLiteral("Not Active"));
        QCOMPARE(entry->findChild<QPushButton *>("defaultProfileButton")->toolTip(),
                 defaults.at(row) ? QStringLiteral("Default") : QStringLiteral("Not Default"));
        QCOMPARE(harness->list->defaultProfileEntry() == harness->entry(row), defaults.at(row));
    }
    // Row 1 is the one in view, so the pane's buttons must agree with it.
    QCOMPARE(harness->ui.profileActiveButton->isChecked(), active.at(1));
    QCOMPARE(harness->ui.profileDefaultButton->isChecked(), defaults.at(1));
}

// Yes removes the profile that does not fit and keeps the new model. No keeps both profiles and
// goes back to 48V, the model in force before the choice.
void TestProfileNamesListManager::newModelRemovesWhatNoLongerFitsAfterAsking_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("model");
    QTest::newRow("yes") << "Yes" << QStringList({"Gentle"}) << "72V";
    QTest::newRow("no") << "No" << QStringList({"Gentle", "Strong"}) << "48V";
}

void TestProfileNamesListManager::newModelRemovesWhatNoLongerFitsAfterAsking()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, left);
    QFETCH(QString, model);
    ProfileNameListWidget *gentle = harness->import("Gentle");
    ProfileNameListWidget *strong = harness->import("Strong");
    // The 72V limit for this setting is 5 and the 48V limit is 8, so 4 fits both models while 8
    // fits just the smaller one.
    setting(gentle, "bulk_I")->setValue(4);
    setting(strong, "bulk_I")->setValue(8);
    // Trying the new model must not cut values down to its limits, so these are compared again
    // when the user refuses.
    const QStringList strongBefore = WidgetTestData::exactValues(strong->profileNameWidget->getProfileSettings()->structSettings);
    harness->click(0);
    answerer->answerBoxes({answer});
    // The question is asked and answered within this call, so the model and the list are settled
    // when it returns.
    harness->dropdown->setCurrentIndex(2);
    QCOMPARE(answerer->boxes.size(), 1);
    QCOMPARE(answerer->boxes.first().title, QStringLiteral("Incompatible Profiles"));
    QVERIFY(answerer->boxes.first().text.contains(QStringLiteral("72V Brenmora")));
    // Each profile that does not fit is listed on a line of its own as title, dash and
    // description.
    QVERIFY(answerer->boxes.first().text.contains(QStringLiteral("\nStrong - Strong cells\n")));
    QVERIFY(!answerer->boxes.first().text.contains(QStringLiteral("Gentle")));
    QCOMPARE(harness->titlesShown(), left);
    QCOMPARE(harness->dropdown->currentText(), model);
    // The limit is a formula that depends on the model, so it shows whether the model was really
    // changed or reverted and not just the text of the selector: 5 for 72V, 8 for 48V.
    const double gentleLimit = setting(gentle, "bulk_I")->maxFormula()->evaluate();
    QCOMPARE(gentleLimit, model == QLatin1String("72V") ? 5.0 : 8.0);
    // After Yes this entry has been removed, so its pointer may be followed only when the title is
    // still expected in the list.
    if (left.contains("Strong"))
        QCOMPARE(WidgetTestData::exactValues(strong->profileNameWidget->getProfileSettings()->structSettings), strongBefore);
}

void TestProfileNamesListManager::refusingRemovalRevertsTheModelOnce()
{
    // A profile that fits neither the model before nor the new one.
    ProfileSettings *profile = harness->newProfile("Wide", "cells");
    // The value is set before the model goes down to 24V, whose limit it exceeds.
    profile->structSettings->getSetting("bulk_I")->setValue(8);
    // The profile is not in the list yet, so this change has nothing to ask about.
    harness->dropdown->setCurrentIndex(0);
    QCOMPARE(answerer->boxes.size(), 0);
    harness->list->on_profileReadyForImport(harness->handOver(profile), true, false);
    // Going back to 24V is itself a model change, and this profile does not fit that one either.
    // The spare answers let a repeated question be counted instead of blocking the test.
    answerer->answerBoxes({"No", "No", "No"});
    harness->dropdown->setCurrentIndex(2);
    QCOMPARE(answerer->boxes.size(), 1);
    QCOMPARE(harness->dropdown->currentText(), QStringLiteral("24V"));
    QCOMPARE(harness->titlesShown(), QStringList({"Wide"}));
    // Neither the refused change nor the way back altered the value, although 8 is over the limit
    // of both models.
    QCOMPARE(profile->structSettings->getSetting("bulk_I")->value(), 8.0);
}

// Builds three entries, removes them and writes down the signals, the list, the pane and the
// buttons as text, so that two ways of removal can be compared as lists. A row of -1 means that no
// entry is shown or none is default.
QStringList TestProfileNamesListManager::stateAfterRemovingAll(bool oneByOne, int shownRow, int defaultRow,
                                                              bool marking)
{
    // The former harness goes first. Assigning alone would build the new one while the former
    // still lived, and both would use the one static list pointer of the entries.
    harness.reset();
    harness = std::make_unique<PaneHarness>();
    if (marking)
        harness->list->enableMarkingChanges();
    QList<QPointer<HParser::StructSettings>> profiles;
    // These are kept for comparing addresses later and are not followed after the removal.
    QList<ProfileName *> widgets;
    for (int row = 0; row < 3; ++row) {
        ProfileNameListWidget *made = harness->import(QStringLiteral("P%1").arg(row), true, row == defaultRow);
        profiles << made->profileNameWidget->getProfileSettings()->structSettings;
        widgets << made->profileNameWidget;
    }
    // The title of the middle entry is changed after its import, which gives it a mark that the
    // removal has to clear from the list's state.
    if (marking)
        setting(harness->entry(1), "title")->setStringValue("changed");
    if (shownRow >= 0)
        harness->click(shownRow);
    QStringList state;
    QObject listening; // the connections end with this call
    // The signals go into the same list as the later checks, so their order is compared along with
    // their number.
    connect(harness->list.get(), &ProfileNamesListManager::currentProfileDeleted, &listening,
            [&state] { state << QStringLiteral("current profile deleted"); });
    connect(harness->list.get(), &ProfileNamesListManager::noMoreProfilesLeft, &listening,
            [&state] { state << QStringLiteral("no more profiles left"); });
    if (oneByOne) {
        // The first row is removed until none is left, the others moving up. The entries thus go
        // in their original order, and the last one is always alone in the list.
        while (harness->ui.profileNamesList->count() > 0)
            harness->list->deleteProfile(harness->entry(0));
    } else {
        harness->list->deleteAllProfilesNoConfirmation();
    }
    state << QStringLiteral("rows %1, current row %2").arg(harness->ui.profileNamesList->count())
                 .arg(harness->ui.profileNamesList->currentRow());
    // The bools are written as 0 or 1.
    state << QStringLiteral("shown %1, default %2, marked %3")
                 .arg(harness->list->shownEntry() != nullptr)
                 .arg(harness->list->defaultProfileEntry() != nullptr)
                 .arg(harness->list->hasMarkedChanges());
    state << QStringLiteral("up %1, down %2, pane %3, pane profile %4")
                 .arg(harness->ui.profileNameUpButton->isEnabled())
                 .arg(harness->ui.profileNameDownButton->isEnabled())
                 .arg(harness->ui.containerScroll->isVisible())
                 .arg(harness->pane->shownProfile() != nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Counted after the flush, since profiles may outlive their rows until then. A null pointer
    // means that the profile is gone.
    state << QStringLiteral("profiles left %1").arg(std::count_if(profiles.cbegin(), profiles.cend(),
                                                                  [](const auto &profile) { return !profile.isNull(); }));
    // The next entries are shown by the widgets of those that went, each in its former row.
    for (int row = 0; row < 3; ++row)
        state << QStringLiteral("reused widget %1").arg(widgets.indexOf(harness->import("Next")->profileNameWidget));
    // With marking on, the titles still read "Next" without a mark: the widgets taken over bring
    // no change state from their former entries.
    state << harness->titlesShown();
    return state;
}

// Covers no entry in view, the first in view with another as default, and the last in view with a
// marked change.
void TestProfileNamesListManager::deleteAllLeavesWhatDeletingEachEntryLeaves_data()
{
    QTest::addColumn<int>("shownRow");
    QTest::addColumn<int>("defaultRow");
    QTest::addColumn<bool>("marking");
    QTest::newRow("nothing shown") << -1 << -1 << false;
    QTest::newRow("first shown, default") << 0 << 1 << false;
    QTest::newRow("last shown, marked changes") << 2 << 0 << true;
}

void TestProfileNamesListManager::deleteAllLeavesWhatDeletingEachEntryLeaves()
{
    QFETCH(int, shownRow);
    QFETCH(int, defaultRow);
    QFETCH(bool, marking);
    // The two ways are compared with each other and then with a written expectation, as both could
    // be wrong in the same way.
    const QStringList oneByOne = stateAfterRemovingAll(true, shownRow, defaultRow, marking);
    const QStringList allAtOnce = stateAfterRemovingAll(false, shownRow, defaultRow, marking);
    QCOMPARE(allAtOnce, oneByOne);
    QStringList expected;
    // This signal depends on an entry being in view, and it must come before the one for the empty
    // list.
    if (shownRow >= 0)
        expected << "current profile deleted";
    expected << "no more profiles left" << "rows 0, current row -1" << "shown 0, default 0, marked 0"
             << "up 0, down 0, pane 0, pane profile 0" << "profiles left 0" << "reused widget 0" << "reused widget 1"
             << "reused widget 2" << "Next" << "Next" << "Next";
    QCOMPARE(allAtOnce, expected);
}

// Repeats each operation on a plain list of rows that follows the same rules. After each of 300
// steps the real list, profiles and pane must agree with it.
void TestProfileNamesListManager::randomOperationsKeepTheListConsistent()
{
    struct Row
    {
        QString title;
        bool active;
        bool isDefault;
    };
    QList<Row> model;
    // The row in view, or -1 for none. It must be adjusted whenever rows move or go.
    int shown = -1;
    int made = 0;
    // The fixed seed gives the same steps in every run, so a failure can be repeated.
    QRandomGenerator random(20261217);
    // Through the entry's own buttons, or the pane's when the entry is shown.
    const auto toggleActive = [&](int row) {
        // A random number is drawn here just when the row is in view, so the sequence depends on
        // the model's state as well as on the seed.
        if (row == shown && random.bounded(2))
            harness->ui.profileActiveButton->click();
        else
            harness->entry(row)->profileNameWidget->on_activeProfileButton_clicked();
        model[row].active = !model[row].active;
        // Deactivating a profile takes its default flag too. Activating it again does not give
        // that back.
        if (!model[row].active)
            model[row].isDefault = false;
    };
    const auto toggleDefault = [&](int row) {
        // Read before the click, because the button toggles: a default profile gives the flag up,
        // another one claims it.
        const bool wanted = !model[row].isDefault;
        if (row == shown && random.bounded(2))
            harness->ui.profileDefaultButton->click();
        else
            harness->entry(row)->profileNameWidget->on_defaultProfileButton_clicked();
        // Claiming the default clears it everywhere else and activates the row. Giving it up
        // clears it for this row alone and leaves the row active.
        for (Row &other : model)
            other.isDefault = other.isDefault && !wanted;
        model[row].isDefault = wanted;
        model[row].active = model[row].active || wanted;
    };
    QStringList yes;
    for (int count = 0; count < 400; ++count)
        yes << QStringLiteral("Yes");
    // A step deletes at most one entry, so 300 steps cannot use up 400 answers.
    answerer->answerBoxes(yes);
    for (int step = 0; step < 300; ++step) {
        const int operation = random.bounded(7);
        const int count = model.size();
        // An empty list has no row to pick, and the -1 is not used then, since the next condition
        // turns the step into an import.
        const int row = count ? random.bounded(count) : -1;
        QString what;
        if (operation == 0 || count == 0) {
            const QString title = QStringLiteral("P%1").arg(made++);
            harness->import(title);
            model << Row{title, true, false};
            what = "add " + title;
        } else if (operation == 1) {
            harness->click(row);
            shown = row;
            what = QStringLiteral("show %1").arg(row);
        } else if (operation == 2 && shown >= 0) {
            // The target may lie outside the list: from row 0 a move up gives -1. The push is
            // still made, and the model stays as it is, so the list must ignore the push too.
            const int target = random.bounded(2) ? shown - 1 : shown + 1;
            if (target < shown)
                harness->list->profilePushUp();
            else
                harness->list->profilePushDown();
            if (target >= 0 && target < count) {
                model.move(shown, target);
                shown = target;
            }
            what = QStringLiteral("move to %1").arg(target);
        } else if (operation == 3) {
            harness->entry(row)->profileNameWidget->on_deleteProfileButton_clicked();
            model.removeAt(row);
            // The row in view may have gone or moved up: with row 3 in view, deleting row 1 makes
            // it row 2, while deleting row 5 changes nothing.
            if (shown == row)
                shown = -1;
            else if (shown > row)
                --shown;
            what = QStringLiteral("delete %1").arg(row);
        } else if (operation == 4) {
            toggleActive(row);
            what = QStringLiteral("toggle active %1").arg(row);
        } else if (operation == 5) {
            toggleDefault(row);
            what = QStringLiteral("toggle default %1").arg(row);
        } else if (shown >= 0) {
            // Reached for the last operation, and skipped along with a move when no entry is in
            // view. The title "edited" is not put into the model, so the check after Cancel fails
            // if it remains.
            harness->ui.editProfileButton->click();
            setting(harness->entry(shown), "title")->setStringValue("edited");
            what = QStringLiteral("edit %1").arg(shown);
            // Flags changed while editing stay as the list shows them after Cancel.
            for (int toggles = random.bounded(3); toggles > 0; --toggles) {
                // Up to two flag changes, on any row and not just the one being edited. They go
                // into the model for good, as Cancel does not undo them.
                const int flagged = random.bounded(count);
                if (random.bounded(2)) {
                    toggleActive(flagged);
                    what += QStringLiteral(", toggle active %1").arg(flagged);
                } else {
                    toggleDefault(flagged);
                    what += QStringLiteral(", toggle default %1").arg(flagged);
                }
            }
            harness->ui.cancelChangesButton->click();
            what += QStringLiteral(", cancel");
        }
        // Deletions from this step are carried out before the checks, so each step starts without
        // leftovers from the one before.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(harness->ui.profileNamesList->count(), model.size());
        for (int index = 0; index < model.size(); ++index) {
            const ProfileName *entry = harness->entry(index)->profileNameWidget;
            // The text of the step goes with each check, so a failure names the operation that led
            // to it.
            QVERIFY2(entry->getTitle() == model[index].title, qPrintable(what));
            // The profile's own flags, which Save Data writes, and its entry's lights.
            const HParser::StructSettings *profile = entry->getProfileSettings()->structSettings;
            QVERIFY2(profile->getSetting("active")->boolValue() == model[index].active, qPrintable(what));
            QVERIFY2(profile->getSetting("defaultprofile")->boolValue() == model[index].isDefault, qPrintable(what));
            QVERIFY2((entry->findChild<QPushButton *>("activeProfileButton")->toolTip() == "Active") == model[index].active,
                     qPrintable(what));
            QVERIFY2((entry->findChild<QPushButton *>("defaultProfileButton")->toolTip() == "Default") == model[index].isDefault,
                     qPrintable(what));
            // Checked for every row, this also shows that the list has no default entry when the
            // model has none, and never a different one.
            QVERIFY2((harness->list->defaultProfileEntry() == harness->entry(index)) == model[index].isDefault,
                     qPrintable(what));
        }
        if (shown >= 0) {
            QVERIFY2(harness->ui.profileActiveButton->isChecked() == model[shown].active, qPrintable(what));
            QVERIFY2(harness->ui.profileDefaultButton->isChecked() == model[shown].isDefault, qPrintable(what));
        }
        // The list and the pane each keep their own idea of the entry in view. Both must follow
        // the model, and both must be null when nothing is shown.
        QCOMPARE(harness->list->shownEntry(), shown >= 0 ? harness->entry(shown) : nullptr);
        QCOMPARE(harness->pane->shownProfile(), shown >= 0 ? harness->entry(shown)->profileNameWidget : nullptr);
    }
}

// Makes the main function with the application object that widgets need. The include after it
// brings in the meta-object code, as the class with Q_OBJECT is declared in a source file.
QTEST_MAIN(TestProfileNamesListManager)
#include "tst_profilenameslistmanager.moc"
