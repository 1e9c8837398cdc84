/*
 * Tests the entry that stands for one profile in the profile list: its look, its requests, its
 * unsaved mark, and how an edit is backed up, cancelled and carried over to a clone. init()
 * publishes a new list through a static pointer, makes a profile titled "Fast" and builds an item
 * whose widget is the entry under test. Tests change the profile's settings or the entry and then
 * look at child widgets, found by object name. An item belongs to the test until it is in the
 * list, and cleanup() goes by that. The generator is filled once and serves all tests.
 */
#include "EmbeddedResources.h"
#include "Generator.h"
#include "LabelFont.h"
#include "ProfileName.h"
#include "ProfileNameListWidget.h"
#include "ProfileSettings.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "TestSupport.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using HParser::StructSetting;

class TestProfileName : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void longTextsShowElidedWithTheWholeInTheirToolTip_data();
    void longTextsShowElidedWithTheWholeInTheirToolTip();
    void formOfTheEntry_data();
    void formOfTheEntry();
    void fontsOfTheForm_data();
    void fontsOfTheForm();
    void bareEntryBeforeAnyProfile();
    void newEntryShowsProfileWithDarkLightAndGreyD();
    void activeLook_data();
    void activeLook();
    void defaultLook_data();
    void defaultLook();
    void buttonsRequestWithoutActing_data();
    void buttonsRequestWithoutActing();
    void unsavedMarkFollowsTheSnapshot();
    void noSnapshotNoMark();
    void titleAndDescriptionFollowTheirSettings();
    void hoverTurnsTheCrossRed();
    void currentLookIsPainted();
    void restoreEditBackupPutsValuesBack();
    void restoredBooleanIsTrueUnlessFalse_data();
    void restoredBooleanIsTrueUnlessFalse();
    void restoreGivesBackEveryValueAsAtEdit_data();
    void restoreGivesBackEveryValueAsAtEdit();
    void restoreLeavesTheFlagsAsShown();
    void restoreWithoutBackupChangesNothing();
    void cloneCarriesLooksEditStateAndSnapshot();
    void movedEntryCancelsAfterTheOldOneIsGone();
    void entriesInsertThemselvesIntoTheList();
    void unlistedEntryTakesItsWidgetAlong();

private:
    std::shared_ptr<ProfileSettings> newProfile();
    StructSetting *setting(const QString &name) const;
    QPushButton *button(ProfileName *entry, const char *name) const;

    EmbeddedResources resources;
    HParser::Generator generator;
    // Holds a share of each profile until the test object is destroyed, so the raw pointer below
    // and the entries' pointers stay valid. It grows from test to test and is not cleared in
    // between.
    std::vector<std::shared_ptr<ProfileSettings>> profiles;
    ProfileSettings *profile = nullptr;
    // Owned by the test while it is in no list. A test that deletes it must set this to null, or
    // cleanup() would use it again.
    ProfileNameListWidget *item = nullptr;
    // The widget of item, which is not deleted here on its own.
    ProfileName *entry = nullptr;
    QListWidget *list = nullptr;
};

void TestProfileName::initTestCase()
{
    QVERIFY(generator.loadVQFile(TestSupport::sourceDataDir() + QStringLiteral("/vq/master.vq")));
}

// Makes a profile from the Lithium template and keeps it alive in profiles. The newest one is at
// the back, which init() relies on.
std::shared_ptr<ProfileSettings> TestProfileName::newProfile()
{
    profiles.push_back(std::make_shared<ProfileSettings>());
    // QVERIFY returns without a value and so cannot be used in a function with a result; qFatal
    // ends the run instead.
    if (!profiles.back()->createFromChemistry(QStringLiteral("Lithium"), &generator))
        qFatal("the sample master file has no Lithium profile");
    return profiles.back();
}

// Looks in the profile made by init(), not in others that a test makes with newProfile().
StructSetting *TestProfileName::setting(const QString &name) const
{
    return profile->structSettings->getSetting(name);
}

// Gives null if the entry has no such button, so the name must match the object name set in the
// form.
QPushButton *TestProfileName::button(ProfileName *owner, const char *name) const
{
    return owner->findChild<QPushButton *>(QString::fromLatin1(name));
}

void TestProfileName::init()
{
    list = new QListWidget;
    // Items put themselves into the list found here, so it has to be set before a test inserts
    // one.
    ProfileNameListWidget::list = list;
    profile = newProfile().get();
    // The texts are set before the item is built, so the entry shows them from the start. No
    // setting is connected to the entry here; tests that need this connect it themselves.
    setting(QStringLiteral("title"))->setStringValue(QStringLiteral("Fast"));
    setting(QStringLiteral("description"))->setStringValue(QStringLiteral("Li cells"));
    item = new ProfileNameListWidget(profiles.back());
    entry = item->profileNameWidget;
}

void TestProfileName::cleanup()
{
    // A listed item is deleted by its list below, so it may be deleted here just when it is in
    // none. It is null if the test has already deleted it.
    if (item && !item->listWidget())
        delete item;
    delete list;
    // The static pointer outlives the test and must not be left pointing at the deleted list.
    ProfileNameListWidget::list = nullptr;
    item = nullptr;
    entry = nullptr;
}

// keptTail is what must follow the ellipsis if the text is cut: the "**" mark for a changed
// profile, otherwise nothing.
void TestProfileName::longTextsShowElidedWithTheWholeInTheirToolTip_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("keptTail");
    QTest::newRow("short title") << "profileTitle" << "Fast" << "";
    QTest::newRow("longest title, changed") << "profileTitle" << "Lithium Scooter**" << "**";
    QTest::newRow("title of 11, changed") << "profileTitle" << "Scooter 52V**" << "**";
    // No unsaved change: nothing may read as the "**" mark after the ellipsis.
    QTest::newRow("long title, unchanged") << "profileTitle" << "Lithium Scooter Battery" << "";
    QTest::newRow("longest description") << "profileSubtitle" << "Folding scooter battery" << "";
}

void TestProfileName::longTextsShowElidedWithTheWholeInTheirToolTip()
{
    QFETCH(QString, label);
    QFETCH(QString, whole);
    QFETCH(QString, keptTail);
    // Set before the text goes in, because how much of it fits depends on the font's metrics.
    QApplication::setFont(LabelFont::applicationFont());
    if (label == QLatin1String("profileTitle"))
        entry->setTitle(whole);
    else
        entry->setSubtitle(whole);
    auto *shown = entry->findChild<QLabel *>(label);
    QCOMPARE(label == QLatin1String("profileTitle") ? entry->getTitle() : entry->getSubtitle(), whole);
    const int room = shown->contentsRect().width();
    // Holds for both outcomes: whatever the label shows has to fit its width.
    QVERIFY(shown->fontMetrics().horizontalAdvance(shown->text()) <= room);
    // A row does not say whether its text will be cut. If it fits, no tool tip is wanted; if not,
    // the tool tip gives the whole.
    if (shown->text() == whole) {
        QVERIFY(shown->toolTip().isEmpty());
    } else {
        // What follows the ellipsis is the kept tail, and only that.
        const int ellipsis = shown->text().indexOf(QChar(0x2026));
        QVERIFY(ellipsis >= 0);
        QCOMPARE(shown->text().mid(ellipsis + 1), keptTail);
        // What stands before the ellipsis must be an unaltered beginning of the text. "Lithium
        // Scooter**" might thus show as some first letters of "Lithium Scooter", the ellipsis and
        // "**".
        QVERIFY(whole.startsWith(shown->text().left(ellipsis)));
        QCOMPARE(shown->toolTip(), whole);
    }
}

// Each row's tag is the object name of a child and is used to find it.
void TestProfileName::formOfTheEntry_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    // Both labels end before the divider, which would hide their ends.
    QTest::newRow("profileTitle") << "ElidedLabel" << QRect(2, 5, 100, 20) << "Fast";
    QTest::newRow("profileSubtitle") << "ElidedLabel" << QRect(2, 25, 100, 16) << "Li cells";
    // The labels start at x 2 and are 100 wide, so their last column is 101, two short of the
    // divider at 103.
    QTest::newRow("line") << "QFrame" << QRect(103, 8, 5, 30) << "";
    QTest::newRow("activeProfileButton") << "QPushButton" << QRect(115, 15, 16, 16) << "";
    QTest::newRow("defaultProfileButton") << "QPushButton" << QRect(137, 13, 20, 20) << "D";
    QTest::newRow("deleteProfileButton") << "QPushButton" << QRect(160, 13, 16, 16) << "x";
}

void TestProfileName::formOfTheEntry()
{
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QWidget *child = entry->findChild<QWidget *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(child);
    QCOMPARE(QString::fromLatin1(child->metaObject()->className()), className);
    QCOMPARE(child->geometry(), geometry);
    // A plain frame has no text property and yields an invalid value, which converts to an empty
    // string. One check therefore serves all six children.
    const QString shown = child->property("text").toString();
    QCOMPARE(shown, text);
    QCOMPARE(entry->objectName(), QStringLiteral("ProfileName"));
    QCOMPARE(entry->size(), QSize(184, 46));
    // The row takes the entry's height of 46 and asks for no width.
    QCOMPARE(item->sizeHint(), QSize(0, 46));
}

void TestProfileName::fontsOfTheForm_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("bold");
    QTest::newRow("profileTitle") << "Sans" << 10 << true;
    QTest::newRow("profileSubtitle") << "Sans" << 10 << false;
    QTest::newRow("defaultProfileButton") << "Sans" << 12 << false;
    // The cross names no family of its own.
    QTest::newRow("deleteProfileButton") << QString() << 11 << true;
}

void TestProfileName::fontsOfTheForm()
{
    QFETCH(QString, family);
    QFETCH(int, pointSize);
    QFETCH(bool, bold);
    const QWidget *child = entry->findChild<QWidget *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(child);
    // An empty family in the row means that the family is not checked. family() returns the name
    // that was asked for, so the check does not depend on which fonts are installed.
    if (!family.isEmpty())
        QCOMPARE(child->font().family(), family);
    QCOMPARE(child->font().pointSize(), pointSize);
    QCOMPARE(child->font().bold(), bold);
}

// Checks the form as it stands before a profile is attached: placeholder texts, no settings, no
// snapshot and the looks for switched off.
void TestProfileName::bareEntryBeforeAnyProfile()
{
    ProfileName bare(nullptr);
    QCOMPARE(bare.windowTitle(), QStringLiteral("Form"));
    QCOMPARE(bare.getTitle(), QStringLiteral("Title"));
    QCOMPARE(bare.getSubtitle(), QStringLiteral("Subtitle"));
    QVERIFY(!bare.getProfileSettings());
    QVERIFY(!bare.getChangeSnapshot());
    QVERIFY(!bare.isEditing());

    const QFrame *line = bare.findChild<QFrame *>(QStringLiteral("line"));
    QVERIFY(line);
    QCOMPARE(line->frameShape(), QFrame::VLine);
    QCOMPARE(line->frameShadow(), QFrame::Sunken);

    QPushButton *light = button(&bare, "activeProfileButton");
    QCOMPARE(light->styleSheet(), QStringLiteral("border:none;"));
    QCOMPARE(light->iconSize(), QSize(16, 16));
    const QImage dark = QIcon(QStringLiteral(":/new/images/nolight.PNG")).pixmap(16, 16).toImage();
    // Without this check a picture that failed to load could go unnoticed, since two null images
    // compare as equal.
    QVERIFY(!dark.isNull());
    // Icons are compared by their rendered pixels, as QIcon offers no comparison by content.
    QCOMPARE(light->icon().pixmap(16, 16).toImage(), dark);
    QCOMPARE(light->toolTip(), QStringLiteral("Not Active"));
    QPushButton *mark = button(&bare, "defaultProfileButton");
    QCOMPARE(mark->styleSheet(), QStringLiteral("color: rgb(170,170,170); border:none;"));
    QCOMPARE(mark->toolTip(), QStringLiteral("Not Default"));
    // The missing border comes from the style sheet, not from the flat property.
    QVERIFY(!mark->isFlat());
    QPushButton *cross = button(&bare, "deleteProfileButton");
    QCOMPARE(cross->styleSheet(), QStringLiteral("color: rgb(180,180,180); border:none;"));
    QCOMPARE(cross->toolTip(), QStringLiteral("Delete Profile"));
    for (const QPushButton *each : {light, mark, cross})
        QCOMPARE(each->cursor().shape(), Qt::PointingHandCursor);
}

// A profile stored as active and default must come up with both flags off, in its settings as well
// as on the entry.
void TestProfileName::newEntryShowsProfileWithDarkLightAndGreyD()
{
    const std::shared_ptr<ProfileSettings> stored = newProfile();
    StructSetting *active = stored->structSettings->getSetting(QStringLiteral("active"));
    StructSetting *isDefault = stored->structSettings->getSetting(QStringLiteral("defaultprofile"));
    active->setBoolValue(true);
    isDefault->setBoolValue(true);
    // Attached after the flags are set, so the zero counts below show that building the entry
    // clears them without a signal.
    QSignalSpy activeChanges(active, &StructSetting::valueChanged);
    QSignalSpy defaultChanges(isDefault, &StructSetting::valueChanged);

    ProfileNameListWidget fresh(stored);
    ProfileName *widget = fresh.profileNameWidget;
    QVERIFY(!widget->isActive());
    QVERIFY(!widget->isDefault());
    QVERIFY(!active->boolValue());
    QVERIFY(!isDefault->boolValue());
    QCOMPARE(activeChanges.count(), 0);
    QCOMPARE(defaultChanges.count(), 0);
    // newProfile() sets no texts, so these come from the Lithium template.
    QCOMPARE(widget->getTitle(), QStringLiteral("Lithium"));
    QCOMPARE(widget->getSubtitle(), QStringLiteral("Li-ion pack"));
    QCOMPARE(button(widget, "activeProfileButton")->toolTip(), QStringLiteral("Not Active"));
    QCOMPARE(button(widget, "defaultProfileButton")->styleSheet(),
             QStringLiteral("color: rgb(170,170,170); border:none;"));
    QCOMPARE(button(widget, "deleteProfileButton")->toolTip(), QStringLiteral("Delete Profile"));
    QCOMPARE(widget->getProfileSettings(), stored.get());
    // The entry must know its own item, as the item knows its entry.
    QCOMPARE(widget->getListItem(), &fresh);
    QVERIFY(!widget->isEditing());
    QVERIFY(!widget->getChangeSnapshot());
}

void TestProfileName::activeLook_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("active") << true << ":/new/images/greenlight.PNG" << "Active";
    QTest::newRow("not active") << false << ":/new/images/nolight.PNG" << "Not Active";
}

void TestProfileName::activeLook()
{
    QFETCH(bool, active);
    QFETCH(QString, icon);
    QFETCH(QString, toolTip);
    // Starts from the opposite state, so the call under test is a real change. The spy comes after
    // this and does not count it.
    entry->setActive(!active);
    QSignalSpy changes(setting(QStringLiteral("active")), &StructSetting::valueChanged);
    entry->setActive(active);
    QCOMPARE(entry->isActive(), active);
    QCOMPARE(changes.count(), 1);
    entry->setActive(active);
    QCOMPARE(changes.count(), 1); // no change, no announcement

    QPushButton *light = button(entry, "activeProfileButton");
    QCOMPARE(light->toolTip(), toolTip);
    QCOMPARE(light->icon().pixmap(16, 16).toImage(), QPixmap(icon).toImage());
}

void TestProfileName::defaultLook_data()
{
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("default") << true << "color: black; border:none;" << "Default";
    QTest::newRow("not default") << false << "color: rgb(170,170,170); border:none;" << "Not Default";
}

void TestProfileName::defaultLook()
{
    QFETCH(bool, isDefault);
    QFETCH(QString, styleSheet);
    QFETCH(QString, toolTip);
    entry->setDefault(!isDefault);
    // Placed between the two calls to count just the second. Going from not default to default,
    // for instance, gives one signal.
    QSignalSpy changes(setting(QStringLiteral("defaultprofile")), &StructSetting::valueChanged);
    entry->setDefault(isDefault);
    QCOMPARE(entry->isDefault(), isDefault);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(button(entry, "defaultProfileButton")->styleSheet(), styleSheet);
    QCOMPARE(button(entry, "defaultProfileButton")->toolTip(), toolTip);
}

void TestProfileName::buttonsRequestWithoutActing_data()
{
    QTest::addColumn<bool>("state");
    QTest::newRow("from off") << false;
    QTest::newRow("from on") << true;
}

// A click emits a request that names the entry and the state wanted, the opposite of the present
// one: from off it asks for true, from on for false. Deleting carries the entry alone.
void TestProfileName::buttonsRequestWithoutActing()
{
    QFETCH(bool, state);
    entry->setActive(state);
    entry->setDefault(state);
    QSignalSpy activeRequests(entry, &ProfileName::activeStatusChangeRequest);
    QSignalSpy defaultRequests(entry, &ProfileName::defaultStatusChangeRequest);
    QSignalSpy deleteRequests(entry, &ProfileName::deleteMeSignal);

    QTest::mouseClick(button(entry, "activeProfileButton"), Qt::LeftButton);
    QTest::mouseClick(button(entry, "defaultProfileButton"), Qt::LeftButton);
    QTest::mouseClick(button(entry, "deleteProfileButton"), Qt::LeftButton);

    QCOMPARE(activeRequests.count(), 1);
    QCOMPARE(activeRequests.at(0).at(0).value<ProfileName *>(), entry);
    QCOMPARE(activeRequests.at(0).at(1).toBool(), !state);
    QCOMPARE(defaultRequests.count(), 1);
    QCOMPARE(defaultRequests.at(0).at(0).value<ProfileName *>(), entry);
    QCOMPARE(defaultRequests.at(0).at(1).toBool(), !state);
    QCOMPARE(deleteRequests.count(), 1);
    QCOMPARE(deleteRequests.at(0).at(0).value<ProfileName *>(), entry);
    // The entry only asks: the list manager decides.
    QCOMPARE(entry->isActive(), state);
    QCOMPARE(entry->isDefault(), state);
}

void TestProfileName::unsavedMarkFollowsTheSnapshot()
{
    // init() leaves the settings unconnected, so each is connected here to make any change reach
    // the entry.
    for (StructSetting *each : profile->structSettings->getSettingsList())
        connect(each, &StructSetting::valueChanged, entry, &ProfileName::settingValueChanged);
    // The state that later changes are compared with; until it is taken there is no mark.
    entry->takeChangeSnapshot();
    QVERIFY(entry->getChangeSnapshot());

    setting(QStringLiteral("title"))->setStringValue(QStringLiteral("Faster"));
    QCOMPARE(entry->getTitle(), QStringLiteral("Faster**"));
    // The mark comes from a comparison with the snapshot, not from having been edited. Going back
    // to "Fast" makes the values equal again and takes the mark away.
    setting(QStringLiteral("title"))->setStringValue(QStringLiteral("Fast"));
    QCOMPARE(entry->getTitle(), QStringLiteral("Fast"));

    // Any setting counts, and the description is refreshed with the title.
    setting(QStringLiteral("bulk_I"))->setValue(3.5);
    QCOMPARE(entry->getTitle(), QStringLiteral("Fast**"));
    setting(QStringLiteral("description"))->setStringValue(QStringLiteral("LiFePO4"));
    QCOMPARE(entry->getSubtitle(), QStringLiteral("LiFePO4"));

    // bulk_I is still changed at this point, but with no snapshot there is nothing to differ from.
    entry->clearChangeSnapshot();
    QVERIFY(!entry->getChangeSnapshot());
    // The title is worked out anew in this call, so it is made by hand after clearing.
    entry->settingValueChanged();
    QCOMPARE(entry->getTitle(), QStringLiteral("Fast"));
}

void TestProfileName::noSnapshotNoMark()
{
    // The same slot as in the test above, but without a snapshot: the new title must show without
    // "**".
    connect(setting(QStringLiteral("title")), &StructSetting::valueChanged, entry,
            &ProfileName::settingValueChanged);
    setting(QStringLiteral("title"))->setStringValue(QStringLiteral("Other"));
    QCOMPARE(entry->getTitle(), QStringLiteral("Other"));
}

void TestProfileName::titleAndDescriptionFollowTheirSettings()
{
    // Each text has its own slot here, while settingValueChanged() refreshes both and works out
    // the mark.
    connect(setting(QStringLiteral("title")), &StructSetting::valueChanged, entry, &ProfileName::updateTitle);
    connect(setting(QStringLiteral("description")), &StructSetting::valueChanged, entry,
            &ProfileName::updateDescription);
    setting(QStringLiteral("title"))->setStringValue(QStringLiteral("Storage"));
    setting(QStringLiteral("description"))->setStringValue(QStringLiteral("Half full"));
    QCOMPARE(entry->getTitle(), QStringLiteral("Storage"));
    QCOMPARE(entry->getSubtitle(), QStringLiteral("Half full"));
}

void TestProfileName::hoverTurnsTheCrossRed()
{
    QPushButton *cross = button(entry, "deleteProfileButton");
    QEvent enter(QEvent::Enter);
    // Sent to the entry and not to the cross: hovering anywhere over the row has to colour it.
    // sendEvent() delivers at once, so an event on the stack will do.
    QCoreApplication::sendEvent(entry, &enter);
    QCOMPARE(cross->styleSheet(), QStringLiteral("color: rgb(255,0,0); border:none;"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(entry, &leave);
    QCOMPARE(cross->styleSheet(), QStringLiteral("color: rgb(180,180,180); border:none;"));
}

void TestProfileName::currentLookIsPainted()
{
    entry->showAsCurrent();
    QCOMPARE(entry->styleSheet(), QStringLiteral("background-color:rgb(200,200,200);"));
    QVERIFY(entry->findChild<QLabel *>(QStringLiteral("profileTitle"))->font().italic());
    QVERIFY(entry->findChild<QLabel *>(QStringLiteral("profileSubtitle"))->font().italic());
    // A corner away from every child shows the painted background.
    QCOMPARE(entry->grab().toImage().pixelColor(182, 44), QColor(200, 200, 200));

    entry->showAsNotCurrent();
    QCOMPARE(entry->styleSheet(), QStringLiteral("background-color:rgb(255,255,255);"));
    QVERIFY(!entry->findChild<QLabel *>(QStringLiteral("profileTitle"))->font().italic());
    QCOMPARE(entry->grab().toImage().pixelColor(182, 44), QColor(255, 255, 255));
}

void TestProfileName::restoreEditBackupPutsValuesBack()
{
    // Changed before the backup is taken, so "Timer" is the value that has to come back.
    setting(QStringLiteral("termination"))->setAdvancedView(true);
    setting(QStringLiteral("termination"))->setStringValue(QStringLiteral("Timer"));
    entry->setEditing(true);
    entry->takeEditBackup();
    QVERIFY(entry->getEditBackup());

    // One change of each kind made after the backup: text, number, flag and choice, and then the
    // profile's advanced state.
    setting(QStringLiteral("title"))->setStringValue(QStringLiteral("Edited"));
    setting(QStringLiteral("bulk_I"))->setValue(7.5);
    setting(QStringLiteral("float_charge"))->setAdvancedView(true);
    setting(QStringLiteral("float_charge"))->setBoolValue(true);
    setting(QStringLiteral("termination"))->setStringValue(QStringLiteral("Current"));
    profile->structSettings->setAdvancedEdited(true);

    // Attached after the state was set to true, so the one signal seen is the restore setting it
    // back to false.
    QSignalSpy advanced(profile->structSettings, &HParser::StructSettings::advancedEditedChanged);
    entry->restoreEditBackup();
    QCOMPARE(advanced.count(), 1);
    QCOMPARE(advanced.at(0).at(0).toBool(), false);
    QCOMPARE(setting(QStringLiteral("title"))->stringValue(), QStringLiteral("Fast"));
    // The test did not set bulk_I before the backup, so 5.0 is what the profile started with. The
    // same goes for float_charge being false.
    QCOMPARE(setting(QStringLiteral("bulk_I"))->value(), 5.0);
    QCOMPARE(setting(QStringLiteral("float_charge"))->boolValue(), false);
    QCOMPARE(setting(QStringLiteral("termination"))->stringValue(), QStringLiteral("Timer"));
    QVERIFY(!profile->structSettings->isAdvancedEdited());
}

void TestProfileName::restoredBooleanIsTrueUnlessFalse_data()
{
    QTest::addColumn<bool>("backedUp");
    QTest::newRow("true") << true;
    QTest::newRow("false") << false;
}

void TestProfileName::restoredBooleanIsTrueUnlessFalse()
{
    QFETCH(bool, backedUp);
    StructSetting *flag = setting(QStringLiteral("float_charge"));
    flag->setAdvancedView(true);
    flag->setBoolValue(backedUp);
    profile->structSettings->setAdvancedEdited(true);
    entry->takeEditBackup();
    // Moves the flag away from the backed-up value, so the restore has something to do. For true
    // it goes true, false, true, and the spy sees the last step alone.
    flag->setBoolValue(!backedUp);
    QSignalSpy changes(flag, &StructSetting::valueChanged);
    entry->restoreEditBackup();
    QCOMPARE(flag->boolValue(), backedUp);
    QCOMPARE(changes.count(), 1);
}

void TestProfileName::restoreGivesBackEveryValueAsAtEdit_data()
{
    QTest::addColumn<bool>("advancedEdited");
    // full_V is not basic: its value at Edit comes back in advanced edit or not,
    // never its default (36 * 7 / 6 = 42) instead.
    QTest::newRow("advanced edit") << true;
    QTest::newRow("basic edit") << false;
}

void TestProfileName::restoreGivesBackEveryValueAsAtEdit()
{
    QFETCH(bool, advancedEdited);
    // Expected in both rows, since the value must not depend on the advanced state.
    const double restored = 50.0;
    StructSetting *full = setting(QStringLiteral("full_V"));
    full->setAdvancedView(true);
    full->setValue(50.0);
    // Has to be set before the backup, which records it along with the values.
    profile->structSettings->setAdvancedEdited(advancedEdited);
    entry->takeEditBackup();
    QCOMPARE(entry->getBackupAdvancedEdited(), advancedEdited);
    // The value to be undone: afterwards full_V must be 50, neither 55 nor the default of 42.
    full->setValue(55.0);
    entry->restoreEditBackup();
    // The view follows the recorded state, so in the basic row it ends up off although it was
    // switched on above.
    QCOMPARE(full->advancedView(), advancedEdited);
    QCOMPARE(full->value(), restored);
}

// The flags are the list's: Cancel leaves them as the entry shows them.
void TestProfileName::restoreLeavesTheFlagsAsShown()
{
    entry->setActive(true);
    entry->takeEditBackup();
    // After the backup the two flags change in opposite directions, active to off and default to
    // on, so a restore that touched either would show.
    entry->setActive(false);
    entry->setDefault(true);
    setting(QStringLiteral("title"))->setStringValue(QStringLiteral("Edited"));
    entry->restoreEditBackup();
    // Shows that the restore did take place, which gives the flag checks below their meaning.
    QCOMPARE(setting(QStringLiteral("title"))->stringValue(), QStringLiteral("Fast"));
    QVERIFY(!entry->isActive());
    QVERIFY(entry->isDefault());
    QCOMPARE(button(entry, "activeProfileButton")->toolTip(), QStringLiteral("Not Active"));
    QCOMPARE(button(entry, "defaultProfileButton")->toolTip(), QStringLiteral("Default"));
}

// No backup is taken here, so restoring has to leave the edited title as it is.
void TestProfileName::restoreWithoutBackupChangesNothing()
{
    setting(QStringLiteral("title"))->setStringValue(QStringLiteral("Kept"));
    entry->restoreEditBackup();
    QCOMPARE(setting(QStringLiteral("title"))->stringValue(), QStringLiteral("Kept"));
}

void TestProfileName::cloneCarriesLooksEditStateAndSnapshot()
{
    item->appendToList();
    entry->setActive(true);
    entry->setDefault(true);
    entry->setTitle(QStringLiteral("Fast**"));
    entry->takeChangeSnapshot();
    entry->setEditing(true);
    entry->takeEditBackup();

    // The clone is not put into the list, so the test owns it.
    std::unique_ptr<ProfileNameListWidget> copy(item->clone());
    ProfileName *moved = copy->profileNameWidget;
    QVERIFY(moved != entry);
    // Both entries work on the same profile; cloning copies the entry's state but not the
    // settings.
    QCOMPARE(moved->getProfileSettings(), profile);
    QCOMPARE(moved->getTitle(), QStringLiteral("Fast**"));
    QCOMPARE(moved->getSubtitle(), QStringLiteral("Li cells"));
    QVERIFY(moved->isActive());
    QVERIFY(moved->isDefault());
    QCOMPARE(button(moved, "activeProfileButton")->toolTip(), QStringLiteral("Active"));
    QCOMPARE(button(moved, "defaultProfileButton")->toolTip(), QStringLiteral("Default"));
    QVERIFY(moved->isEditing());
    QVERIFY(moved->getEditBackup());
    // The backup must be a separate object, as the old entry may be destroyed while the clone is
    // still being edited.
    QVERIFY(moved->getEditBackup() != entry->getEditBackup());
    // Its own copy, so the "**" mark outlives the entry it was moved from.
    QVERIFY(moved->getChangeSnapshot());
    QVERIFY(moved->getChangeSnapshot() != entry->getChangeSnapshot());
    // Different objects with equal contents: the clone compares with the same saved state but does
    // not depend on the old entry.
    QVERIFY(moved->getChangeSnapshot()->equals(entry->getChangeSnapshot()));
    QCOMPARE(copy->sizeHint(), QSize(0, 46));
}

void TestProfileName::movedEntryCancelsAfterTheOldOneIsGone()
{
    // As the list manager moves the shown entry: take the row out, put a clone in.
    item->appendToList();
    entry->setEditing(true);
    entry->takeEditBackup();
    setting(QStringLiteral("title"))->setStringValue(QStringLiteral("Half-edited"));

    // takeItem() hands the item over to the caller, who then has to delete it.
    QListWidgetItem *taken = list->takeItem(list->row(item));
    QCOMPARE(taken, item);
    // Cloned while the old item still exists, since its edit state and backup are copied from
    // there.
    auto *moved = static_cast<ProfileNameListWidget *>(item->clone());
    // Turns null when the widget is destroyed, which a plain pointer would not reveal.
    QPointer<ProfileName> oldWidget = entry;
    delete item;
    // Keeps cleanup() from deleting the item again. From here on entry must not be used either;
    // the clone has its own widget.
    item = nullptr;
    // Deferred deletions wait for the event loop, which is not running inside a test, so they are
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(oldWidget.isNull());
    // Hands the clone to the list, which deletes it in cleanup().
    moved->insertIntoList(0);

    // Cancelling after the old entry has gone works just because the clone brought its own backup.
    moved->profileNameWidget->restoreEditBackup();
    QCOMPARE(setting(QStringLiteral("title"))->stringValue(), QStringLiteral("Fast"));
    QCOMPARE(list->itemWidget(list->item(0)), moved->profileNameWidget);
}

void TestProfileName::entriesInsertThemselvesIntoTheList()
{
    auto *second = new ProfileNameListWidget(newProfile());
    auto *third = new ProfileNameListWidget(newProfile());
    // The list grows from item alone to second, item and then to second, third, item, as index 1
    // lies between the first two.
    item->appendToList();
    second->insertAtTop();
    third->insertIntoList(1);
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0), second);
    QCOMPARE(list->item(1), third);
    QCOMPARE(list->item(2), item);
    for (int row = 0; row < list->count(); ++row) {
        auto *listed = static_cast<ProfileNameListWidget *>(list->item(row));
        // A row shows its entry just when the widget has been set for that item, so inserting has
        // to do both.
        QCOMPARE(list->itemWidget(listed), listed->profileNameWidget);
    }

    // Taking a row out takes its widget with it; deleting the item afterwards is safe.
    QPointer<ProfileName> thirdWidget = third->profileNameWidget;
    // Row 1 is third. The two items left stay with the list, which deletes them in cleanup().
    delete list->takeItem(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(thirdWidget.isNull());
    QCOMPARE(list->count(), 2);
}

// This item was in no list, so no list can remove its widget and the item itself has to see to it.
void TestProfileName::unlistedEntryTakesItsWidgetAlong()
{
    // Watches the widget from before the deletion, as entry itself cannot tell whether it is gone.
    QPointer<ProfileName> widget = entry;
    delete item;
    // Tells cleanup() that nothing is left for it to delete.
    item = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(widget.isNull());
}

// The entries are widgets and need the QApplication created here.
QTEST_MAIN(TestProfileName)
#include "tst_profilename.moc"
