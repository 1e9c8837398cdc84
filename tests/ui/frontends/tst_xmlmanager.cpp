/*
 * Runs the XML manager's export and import on a real list, a real importer and files in a
 * temporary folder, with the dialogs answered from a script. init() connects the importer's and
 * the manager's signals to small lambdas, so an import travels from the file through
 * profileReadyForImport into the list and into listEvents. List, importer and manager are rebuilt
 * for each test. The generator, the temporary folder and the profiles vector last for the whole
 * run, so device settings and files left by one test are still there for the next.
 */
#include "DialogSeam.h"
#include "Generator.h"
#include "ImportProfilesMain.h"
#include "ParsedFSElement.h"
#include "ProfileListView.h"
#include "ProfileName.h"
#include "ProfileNameListWidget.h"
#include "ProfileSettings.h"
#include "ReadFromXML.h"
#include "RowWidgets.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "TextFile.h"
#include "XMLManager.h"
#include "XmlTestData.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using XMLGeneratorParser::ReadFromXML;
using XMLGeneratorParser::XMLManager;

namespace {

// The export and the import dialog must both offer this same filter.
const QString fileFilter = QStringLiteral("XML files (*.xml);;Any files (*.*)");

// The profiles stand in reverse order of id, 1 before 0, so an import that kept the file's order
// would list "Second" first. The five device settings are enough to be taken over, while the four
// in fewDeviceSettingsAreIgnored are not.
const QByteArray twoProfilesWithDevice =
    "<BrenmoraProfiles>\r\n"
    "\t<GlobalSettings>\r\n"
    "\t\t<brightness>42</brightness>\r\n"
    "\t\t<flip_display>true</flip_display>\r\n"
    "\t\t<key_beep>false</key_beep>\r\n"
    "\t\t<screen__timeout_>7</screen__timeout_>\r\n"
    "\t\t<idle__>30</idle__>\r\n"
    "\t</GlobalSettings>\r\n"
    "\t<profile id=\"1\" active=\"false\" default=\"false\" modifiable=\"true\">\r\n"
    "\t\t<name>Nickel</name>\r\n"
    "\t\t<title>Second</title>\r\n"
    "\t\t<description>NiMH</description>\r\n"
    "\t</profile>\r\n"
    "\t<profile id=\"0\" active=\"true\" default=\"true\" modifiable=\"true\">\r\n"
    "\t\t<name>Lithium</name>\r\n"
    "\t\t<title>First</title>\r\n"
    "\t\t<description>Li</description>\r\n"
    "\t</profile>\r\n"
    "</BrenmoraProfiles>\r\n";

} // namespace

class TestXMLManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exportWritesTheListInRowOrder_data();
    void exportWritesTheListInRowOrder();
    void extensionOnlyWhenThereIsNone_data();
    void extensionOnlyWhenThereIsNone();
    void appendedExtensionAsksBeforeOverwriting_data();
    void appendedExtensionAsksBeforeOverwriting();
    void cancelledDialogsDoNothing();
    void failedExportIsReported_data();
    void failedExportIsReported();
    void importIntoEmptyListAsksNothing();
    void addOrReplace_data();
    void addOrReplace();
    void replaceWithAnEmptyFileEmptiesTheList();
    void unreadableFileLeavesTheListAlone_data();
    void unreadableFileLeavesTheListAlone();
    void fewDeviceSettingsAreIgnored();
    void importFileAsksAndAnnouncesNothing();
    void bothDialogsShareTheLastFolder();

private:
    void addEntry(const QString &title, bool active, bool isDefault);
    QStringList listTitles() const;
    QString fileWith(const QString &name, const QByteArray &bytes);

    // Shared by all tests. An import can change its global settings, so a test shouldn't assume
    // their values on entry.
    HParser::Generator generator;
    // One folder for the whole run: tests and data rows need names of their own wherever a
    // leftover file would matter.
    QTemporaryDir temp;
    // This and the next three pointers are set by init() and deleted by cleanup(), the list by way
    // of its parent window.
    QWidget *mainWindow = nullptr;
    QListWidget *list = nullptr;
    ImportProfiles::ImportProfilesMain *importer = nullptr;
    XMLManager *manager = nullptr;
    // Keeps the settings of added and imported profiles alive. Nothing is taken out during the
    // run, so back() is the newest one.
    std::vector<std::shared_ptr<ProfileSettings>> profiles;
    // What reached the list, in order: "delete all" or the title of an added profile.
    QStringList listEvents;
};

// Runs once before all tests. The global settings exist only after the structure file has been
// loaded, so they are initialised after it.
void TestXMLManager::initTestCase()
{
    QVERIFY(temp.isValid());
    QVERIFY(generator.loadVQFile(XmlTestData::structureFile()));
    generator.getGlobalSettings()->initialize();
}

void TestXMLManager::init()
{
    mainWindow = new QWidget;
    // The window's own list, shown as the user sees it.
    list = new ProfileListView(mainWindow);
    // A real size and a visible window give the rows a layout, which addOrReplace checks through
    // rowWidgetsOutOfPlace.
    list->resize(200, 400);
    mainWindow->show();
    // appendToList() takes no list as argument, so this shared pointer is set before the first
    // entry is made.
    ProfileNameListWidget::list = list;
    importer = new ImportProfiles::ImportProfilesMain(&generator);
    manager = new XMLManager(mainWindow, list, importer, &generator);
    listEvents.clear();

    // Stand-ins for the list manager: entries for imported profiles, and emptying the list.
    connect(importer, &ImportProfiles::ImportProfilesMain::profileReadyForImport, this,
            [this](ProfileSettings *settings, bool active, bool isDefault) {
                // The signal hands over a raw pointer, and the shared pointer made here takes
                // ownership of it.
                profiles.emplace_back(settings);
                auto *entry = new ProfileNameListWidget(profiles.back());
                entry->appendToList();
                entry->profileNameWidget->setActive(active);
                entry->profileNameWidget->setDefault(isDefault);
                // Recorded for imported profiles only; addEntry() writes nothing here, so
                // listEvents shows just what the manager caused.
                listEvents << entry->profileNameWidget->getTitle();
            });
    connect(manager, &XMLManager::deleteAllProfiles, this, [this] {
        // takeItem() removes the row and leaves the item to the caller, hence the delete. The
        // count shrinks each time, so row 0 is always the next one.
        while (list->count() > 0)
            delete list->takeItem(0);
        listEvents << QStringLiteral("delete all");
    });
}

void TestXMLManager::cleanup()
{
    // The manager goes first because it was given the importer, the list and the window. Deleting
    // the window then takes the list, its child, with it.
    delete manager;
    delete importer;
    delete mainWindow;
    // The list is gone by now, and the static pointer would otherwise dangle until the next
    // init().
    ProfileNameListWidget::list = nullptr;
}

// Puts a ready profile into the list without going through an import. Its settings end up in
// profiles.back(), where failedExportIsReported picks them up.
void TestXMLManager::addEntry(const QString &title, bool active, bool isDefault)
{
    profiles.push_back(XmlTestData::makeProfile(generator, QStringLiteral("Lithium"), title, QStringLiteral("d")));
    auto *entry = new ProfileNameListWidget(profiles.back());
    entry->appendToList();
    entry->profileNameWidget->setActive(active);
    entry->profileNameWidget->setDefault(isDefault);
}

// The cast needs each row to be a ProfileNameListWidget, which holds because addEntry() and the
// import lambda append nothing else.
QStringList TestXMLManager::listTitles() const
{
    QStringList titles;
    for (int row = 0; row < list->count(); ++row)
        titles << static_cast<ProfileNameListWidget *>(list->item(row))->profileNameWidget->getTitle();
    return titles;
}

// Writes a test input and returns its full path, replacing an earlier file of that name. A
// subfolder in the name has to exist already. A failed write ends the run, since the test would be
// meaningless without its input.
QString TestXMLManager::fileWith(const QString &name, const QByteArray &bytes)
{
    const QString path = temp.filePath(name);
    if (!TextFile::writeBytes(path, bytes))
        qFatal("cannot write test input");
    return path;
}

void TestXMLManager::exportWritesTheListInRowOrder_data()
{
    QTest::addColumn<bool>("withDevice");
    QTest::newRow("profiles") << false;
    QTest::newRow("profiles and device settings") << true;
}

// Exports three entries with different flags and reads the file back with the reader the import
// side provides, so the check concerns content and order, not the exact bytes.
void TestXMLManager::exportWritesTheListInRowOrder()
{
    QFETCH(bool, withDevice);
    addEntry(QStringLiteral("Fast"), true, false);
    addEntry(QStringLiteral("Slow"), true, true);
    addEntry(QStringLiteral("Off"), false, false);

    DialogSeam::ScopedAnswerer answers;
    // The rows share the temporary folder; a common name would make the second one run into the
    // first one's file and raise the overwrite question.
    const QString name = withDevice ? QStringLiteral("export_all") : QStringLiteral("export");
    answers.answerFileDialogs({temp.filePath(name)});
    manager->on_exportAsXMLButtonClicked(withDevice);

    QCOMPARE(answers.fileDialogs.size(), 1);
    QVERIFY(answers.fileDialogs.at(0).save);
    QCOMPARE(answers.fileDialogs.at(0).caption, QStringLiteral("Select XML File to Export Profiles"));
    QCOMPARE(answers.fileDialogs.at(0).directory, QStringLiteral("saved_profiles"));
    QCOMPARE(answers.fileDialogs.at(0).filter, fileFilter);
    QVERIFY(answers.boxes.isEmpty());
    // absoluteFilePath() is right here because temp.path() is itself the folder; absolutePath()
    // would give its parent.
    QCOMPARE(manager->getLastDirectory(), QFileInfo(temp.path()).absoluteFilePath());

    ReadFromXML reader;
    // The dialog returned a name without an extension, so finding the file under .xml shows that
    // it was appended.
    QVERIFY(reader.read(temp.filePath(name + QStringLiteral(".xml"))));
    QStringList written;
    for (const ImportProfiles::ParsedFSElement *element : reader.getProfileElements()) {
        // Joins title, active and default into one string, for example "Fast true false", so a
        // single comparison covers order and flags.
        written << element->value("title") + QLatin1Char(' ') + element->value("active") + QLatin1Char(' ')
                       + element->value("defaultprofile");
    }
    QCOMPARE(written, QStringList({"Fast true false", "Slow true true", "Off false false"}));
    // The reader has global settings only if the file holds them, which must match what was asked
    // of the export.
    QCOMPARE(reader.getGlobalSettings() != nullptr, withDevice);
}

void TestXMLManager::extensionOnlyWhenThereIsNone_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "profiles" << "profiles.xml";
    // Any extension the user typed is kept, not just .xml.
    QTest::newRow("other extension") << "profiles.txt" << "profiles.txt";
    QTest::newRow("xml") << "mine.xml" << "mine.xml";
}

void TestXMLManager::extensionOnlyWhenThereIsNone()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    // Each row gets a folder named after its tag, so the listing at the end shows this row's file
    // and nothing else.
    QDir folder(temp.filePath(QTest::currentDataTag()));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    addEntry(QStringLiteral("Fast"), true, false);
    DialogSeam::ScopedAnswerer answers;
    answers.answerFileDialogs({folder.filePath(chosen)});
    manager->on_exportAsXMLButtonClicked(false);
    // Comparing the whole listing also catches a second file, such as profiles.txt.xml beside
    // profiles.txt.
    QCOMPARE(folder.entryList(QDir::Files), QStringList({written}));
}

void TestXMLManager::appendedExtensionAsksBeforeOverwriting_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("overwritten");
    QTest::newRow("keep") << "No" << false;
    // Escape has to act like No, so that dismissing the question never costs the user a file.
    QTest::newRow("escape keeps") << DialogSeam::pressEscape << false;
    QTest::newRow("replace") << "Yes" << true;
}

// The user picks "kept", which doesn't exist, but the name becomes "kept.xml", which does. The
// file dialog can't warn about a name it never saw, so the manager has to ask for itself.
void TestXMLManager::appendedExtensionAsksBeforeOverwriting()
{
    QFETCH(QString, answer);
    QFETCH(bool, overwritten);
    // Written anew for each row, so the outcome doesn't depend on the rows before.
    const QString existing = fileWith(QStringLiteral("kept.xml"), "precious");
    addEntry(QStringLiteral("Fast"), true, false);
    DialogSeam::ScopedAnswerer answers;
    answers.answerFileDialogs({temp.filePath(QStringLiteral("kept"))});
    answers.answerBoxes({answer});
    manager->on_exportAsXMLButtonClicked(false);

    QCOMPARE(answers.boxes.size(), 1);
    const DialogSeam::MessageBoxRecord &question = answers.boxes.at(0);
    QCOMPARE(question.title, QStringLiteral("Select XML File to Export Profiles"));
    QCOMPARE(question.text, QStringLiteral("kept.xml already exists.\nDo you want to replace it?"));
    QCOMPARE(question.icon, QMessageBox::Warning);
    QCOMPARE(question.defaultButton, QStringLiteral("No"));
    // The content may differ from "precious" only in the row that answers Yes.
    QCOMPARE(XmlTestData::readBytes(existing) != "precious", overwritten);
}

// With no answers queued both dialogs count as cancelled: no boxes, no deletion, and the
// remembered folder stays at its default.
void TestXMLManager::cancelledDialogsDoNothing()
{
    addEntry(QStringLiteral("Fast"), true, false);
    DialogSeam::ScopedAnswerer answers;
    QSignalSpy deleted(manager, &XMLManager::deleteAllProfiles);
    manager->on_exportAsXMLButtonClicked(true);
    manager->on_importFromXMLButtonClicked();
    QCOMPARE(answers.fileDialogs.size(), 2);
    QVERIFY(answers.boxes.isEmpty());
    QCOMPARE(deleted.count(), 0);
    QCOMPARE(manager->getLastDirectory(), QStringLiteral("saved_profiles"));
    QCOMPARE(listTitles(), QStringList({"Fast"}));
}

void TestXMLManager::failedExportIsReported_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("collidingTags");
    // Fails on writing, because the folders in the path are never created.
    QTest::newRow("folder missing") << "no/such/folder/p.xml" << false;
    // The target could be written, but the export refuses because two settings would get the same
    // tag.
    QTest::newRow("tags that would not read back") << "refused.xml" << true;
}

void TestXMLManager::failedExportIsReported()
{
    QFETCH(QString, fileName);
    QFETCH(bool, collidingTags);
    addEntry(QStringLiteral("Fast"), true, false);
    // "Max V" and "max/v" differ as names, yet lower case and an underscore for the space or slash
    // turn both into max_v. Reading such a file back couldn't tell them apart.
    std::unique_ptr<HParser::StructSettings> odd = XmlTestData::makeStruct(
        QStringLiteral("Odd"), {QStringLiteral("char a[8]; // string, auto, \"A\", \"Max V\", \"x\", 0, basic"),
                                QStringLiteral("char b[8]; // string, auto, \"B\", \"max/v\", \"x\", 1, basic")});
    // The profile's own structure is kept aside, because the pointer is about to be swapped for
    // one that lives only as long as this test.
    HParser::StructSettings *own = profiles.back()->structSettings;
    if (collidingTags)
        profiles.back()->structSettings = odd.get();

    DialogSeam::ScopedAnswerer answers;
    answers.answerFileDialogs({temp.filePath(fileName)});
    manager->on_exportAsXMLButtonClicked(false);
    // Put back before any check: a failed QCOMPARE returns at once, and the profile, which
    // outlives this test, would keep pointing at the destroyed structure.
    profiles.back()->structSettings = own;

    QCOMPARE(answers.boxes.size(), 1);
    QCOMPARE(answers.boxes.at(0).title, QStringLiteral("Export to XML Status"));
    QCOMPARE(answers.boxes.at(0).text, QStringLiteral("The profiles failed to be exported!"));
    QCOMPARE(answers.boxes.at(0).icon, QMessageBox::Critical);
    QCOMPARE(answers.boxes.at(0).buttons, QStringList({"OK"}));
    // A refused export must not leave a file behind either.
    QVERIFY(!QFile::exists(temp.filePath(fileName)));
    if (collidingTags) {
        QCOMPARE(manager->errorString(),
                 QStringLiteral("The settings \"Max V\" and \"max/v\" of \"Odd\" would both be written as <max_v>."));
    }
}

// The straight path of an import: no question, the profiles in order of id, their flags applied
// and the device settings taken over.
void TestXMLManager::importIntoEmptyListAsksNothing()
{
    const QString path = fileWith(QStringLiteral("two.xml"), twoProfilesWithDevice);
    DialogSeam::ScopedAnswerer answers;
    answers.answerFileDialogs({path});
    QSignalSpy deviceRead(manager, &XMLManager::unitSettingsRead_xml);
    manager->on_importFromXMLButtonClicked();

    QCOMPARE(answers.fileDialogs.size(), 1);
    QVERIFY(!answers.fileDialogs.at(0).save);
    QCOMPARE(answers.fileDialogs.at(0).caption, QStringLiteral("Select XML File to Import"));
    QCOMPARE(answers.fileDialogs.at(0).directory, QStringLiteral("saved_profiles"));
    QCOMPARE(answers.fileDialogs.at(0).filter, fileFilter);
    QVERIFY(answers.boxes.isEmpty());
    // The file has "Second" before "First"; the ids 1 and 0 decide the order in the list.
    QCOMPARE(listTitles(), QStringList({"First", "Second"}));
    auto *first = static_cast<ProfileNameListWidget *>(list->item(0))->profileNameWidget;
    QVERIFY(first->isActive());
    QVERIFY(first->isDefault());
    // Announced once, with true as its first argument, after an import started by the button.
    // importFile() makes no such announcement.
    QCOMPARE(deviceRead.count(), 1);
    QCOMPARE(deviceRead.at(0).at(0).toBool(), true);
    HParser::StructSettings *device = generator.getGlobalSettings();
    QCOMPARE(device->getSetting(QStringLiteral("brightness"))->value(), 42.0);
    // The file's tag is screen__timeout_, yet the value has to arrive in the setting named
    // screen_timeout.
    QCOMPARE(device->getSetting(QStringLiteral("screen_timeout"))->value(), 7.0);
}

void TestXMLManager::addOrReplace_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("titles");
    // Adding causes no "delete all" and puts the new titles after "Kept".
    QTest::newRow("add") << "Add Profiles" << QStringList({"First", "Second"})
                         << QStringList({"Kept", "First", "Second"});
    QTest::newRow("replace") << "Replace Profiles" << QStringList({"delete all", "First", "Second"})
                             << QStringList({"First", "Second"});
    // Escape takes the replacing path, just as in the import from HEX.
    QTest::newRow("escape replaces") << DialogSeam::pressEscape
                                     << QStringList({"delete all", "First", "Second"})
                                     << QStringList({"First", "Second"});
}

void TestXMLManager::addOrReplace()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, events);
    QFETCH(QStringList, titles);
    addEntry(QStringLiteral("Kept"), true, false);
    DialogSeam::ScopedAnswerer answers;
    answers.answerFileDialogs({fileWith(QStringLiteral("two.xml"), twoProfilesWithDevice)});
    answers.answerBoxes({answer});
    manager->on_importFromXMLButtonClicked();

    QCOMPARE(answers.boxes.size(), 1);
    QCOMPARE(answers.boxes.at(0).title, QStringLiteral("Add Profiles to List?"));
    // The titles alone can't show when the list was emptied. "delete all" has to come before the
    // first added profile, or the new ones would be deleted too.
    QCOMPARE(listEvents, events);
    QCOMPARE(listTitles(), titles);
    // In place as the import returns, not only once control is back in the event loop.
    QCOMPARE(rowWidgetsOutOfPlace(list), QStringList());
}

// A readable file without profiles isn't an error: the choice to replace still holds, and the list
// ends up empty.
void TestXMLManager::replaceWithAnEmptyFileEmptiesTheList()
{
    addEntry(QStringLiteral("Kept"), true, false);
    DialogSeam::ScopedAnswerer answers;
    answers.answerFileDialogs({fileWith(QStringLiteral("none.xml"), "<BrenmoraProfiles>\r\n</BrenmoraProfiles>\r\n")});
    answers.answerBoxes({QStringLiteral("Replace Profiles")});
    manager->on_importFromXMLButtonClicked();
    QCOMPARE(listEvents, QStringList({"delete all"}));
    QCOMPARE(list->count(), 0);
}

void TestXMLManager::unreadableFileLeavesTheListAlone_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    // The cut falls inside the second profile, after "Second" is complete. An import that added
    // profiles while still reading would leave that one in the list.
    QTest::newRow("cut off") << "cut.xml" << twoProfilesWithDevice.left(twoProfilesWithDevice.indexOf("<title>First"));
    QTest::newRow("not XML") << "notes.xml" << QByteArray("First, Second\n");
    // Well-formed XML with a different root element has to be refused as well.
    QTest::newRow("another document") << "other.xml" << QByteArray("<html><body/></html>");
    // An empty name makes the test use a path at which no file was written.
    QTest::newRow("missing") << "" << QByteArray();
}

void TestXMLManager::unreadableFileLeavesTheListAlone()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    const QString path = fileName.isEmpty() ? temp.filePath(QStringLiteral("absent.xml")) : fileWith(fileName, content);
    addEntry(QStringLiteral("Kept"), true, true);
    DialogSeam::ScopedAnswerer answers;
    answers.answerFileDialogs({path});
    // The first answer is for the error box. The second would accept a replacement if the question
    // came up after all, so a wrong order would show in the list.
    answers.answerBoxes({QStringLiteral("OK"), QStringLiteral("Replace Profiles")});
    QSignalSpy deviceRead(manager, &XMLManager::unitSettingsRead_xml);
    manager->on_importFromXMLButtonClicked();

    QCOMPARE(answers.boxes.size(), 1);
    QCOMPARE(answers.boxes.at(0).title, QStringLiteral("Import from XML status"));
    QCOMPARE(answers.boxes.at(0).text, QStringLiteral("Failed to read the XML file specified. Please try again."));
    QCOMPARE(answers.boxes.at(0).icon, QMessageBox::Warning);
    // Neither a deletion nor an added profile may have been signalled, not even one undone later.
    QVERIFY(listEvents.isEmpty());
    QCOMPARE(listTitles(), QStringList({"Kept"}));
    QCOMPARE(deviceRead.count(), 0);
    QVERIFY(!manager->errorString().isEmpty());
}

void TestXMLManager::fewDeviceSettingsAreIgnored()
{
    // Four settings are too few for the section to be taken; twoProfilesWithDevice has five and is
    // accepted.
    const QByteArray file = "<BrenmoraProfiles><GlobalSettings><brightness>11</brightness><flip_display>true"
                            "</flip_display><key_beep>true</key_beep><idle__>1</idle__></GlobalSettings>"
                            "</BrenmoraProfiles>";
    // Earlier tests may have changed the shared generator, so the value is read here instead of
    // being assumed.
    const double before = generator.getGlobalSettings()->getSetting(QStringLiteral("brightness"))->value();
    DialogSeam::ScopedAnswerer answers;
    answers.answerFileDialogs({fileWith(QStringLiteral("four.xml"), file)});
    QSignalSpy deviceRead(manager, &XMLManager::unitSettingsRead_xml);
    manager->on_importFromXMLButtonClicked();
    QCOMPARE(deviceRead.count(), 0);
    QCOMPARE(generator.getGlobalSettings()->getSetting(QStringLiteral("brightness"))->value(), before);
}

// importFile() is the way in without dialogs. It adds to a list that isn't empty without asking,
// takes the device settings without the signal, and reports failure through its return value
// alone.
void TestXMLManager::importFileAsksAndAnnouncesNothing()
{
    addEntry(QStringLiteral("Kept"), true, false);
    DialogSeam::ScopedAnswerer answers;
    QSignalSpy deviceRead(manager, &XMLManager::unitSettingsRead_xml);
    QVERIFY(manager->importFile(fileWith(QStringLiteral("two.xml"), twoProfilesWithDevice)));
    QCOMPARE(listTitles(), QStringList({"Kept", "First", "Second"}));
    QCOMPARE(generator.getGlobalSettings()->getSetting(QStringLiteral("brightness"))->value(), 42.0);
    QCOMPARE(deviceRead.count(), 0);
    // The root element is never closed, so reading fails, and the list must stay at one kept plus
    // two imported entries.
    QVERIFY(!manager->importFile(fileWith(QStringLiteral("bad.xml"), "<BrenmoraProfiles>")));
    QVERIFY(answers.boxes.isEmpty());
    QVERIFY(answers.fileDialogs.isEmpty());
    QCOMPARE(list->count(), 3);
}

void TestXMLManager::bothDialogsShareTheLastFolder()
{
    QDir folder(temp.filePath(QStringLiteral("shared")));
    // fileWith() doesn't create folders, so this one is made before the file is written into it.
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    DialogSeam::ScopedAnswerer answers;
    // The import takes the first answer; the empty second one cancels the export, whose dialog is
    // opened only for its starting folder.
    answers.answerFileDialogs({fileWith(QStringLiteral("shared/two.xml"), twoProfilesWithDevice), QString()});
    manager->on_importFromXMLButtonClicked();
    manager->on_exportAsXMLButtonClicked(false);
    QCOMPARE(answers.fileDialogs.size(), 2);
    QCOMPARE(answers.fileDialogs.at(1).directory, folder.absolutePath());
}

QTEST_MAIN(TestXMLManager)
#include "tst_xmlmanager.moc"
