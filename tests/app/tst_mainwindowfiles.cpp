// Profiles files and the charger-model choice through one started main window,
// as a user works them from the menus and buttons: profiles loaded from a file,
// saved again, loaded back by adding or by replacing, and a model change that
// drops the profiles the new model cannot charge.
#include "BundleFixtures.h"
#include "DialogSeam.h"
#include "Generator.h"
#include "HardwareDropdown.h"
#include "MainWindow.h"
#include "PeakMemory.h"
#include "ProfileName.h"
#include "ProfileNameListWidget.h"
#include "ProfileSettings.h"
#include "ReadFromXML.h"
#include "ShowEvents.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "StartedWindow.h"
#include "SuiteFolder.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using XMLGeneratorParser::ReadFromXML;

namespace {

// Three profiles a user saved before, one per chemistry, values off their defaults.
const QByteArray savedProfiles =
    "<BrenmoraProfiles>\r\n"
    "\t<profile id=\"0\" active=\"true\" default=\"true\" modifiable=\"true\">\r\n"
    "\t\t<name>Lithium</name>\r\n"
    "\t\t<title>Scooter</title>\r\n"
    "\t\t<description>Li 36V</description>\r\n"
    "\t\t<charge_current>7.5</charge_current>\r\n"
    "\t\t<nominal_voltage>36</nominal_voltage>\r\n"
    "\t</profile>\r\n"
    "\t<profile id=\"1\" active=\"true\" default=\"false\" modifiable=\"false\">\r\n"
    "\t\t<name>Nickel</name>\r\n"
    "\t\t<title>Drill</title>\r\n"
    "\t\t<description>NiMH 24V</description>\r\n"
    "\t\t<charge_current>3</charge_current>\r\n"
    "\t\t<nominal_voltage>24</nominal_voltage>\r\n"
    "\t</profile>\r\n"
    "\t<profile id=\"2\" active=\"false\" default=\"false\" modifiable=\"true\">\r\n"
    "\t\t<name>Lead</name>\r\n"
    "\t\t<title>Boat</title>\r\n"
    "\t\t<description>AGM 12V</description>\r\n"
    "\t\t<charge_current>6</charge_current>\r\n"
    "\t\t<nominal_voltage>12</nominal_voltage>\r\n"
    "\t</profile>\r\n"
    "</BrenmoraProfiles>\r\n";

// One list entry as the user sees it: title, chemistry, charge current, nominal voltage, active,
// default, and whether the charger's own buttons may change it.
QString describe(const ProfileName *entry)
{
    const ProfileSettings *profile = entry->getProfileSettings();
    const auto value = [profile](const char *name) {
        return profile->structSettings->getSetting(QLatin1String(name))->valueString();
    };
    return QStringList{value("title"), profile->structSettings->getDescriptiveName(), value("bulk_I"),
                       value("nominal_full_V"), entry->isActive() ? QStringLiteral("active") : QStringLiteral("-"),
                       entry->isDefault() ? QStringLiteral("default") : QStringLiteral("-"),
                       profile->isModifiable() ? QStringLiteral("editable") : QStringLiteral("locked")}
        .join(QLatin1Char(' '));
}

// The saved profiles twenty times over, sixty profiles with ids in order.
QByteArray longFile()
{
    const int start = savedProfiles.indexOf("\t<profile ");
    const int end = savedProfiles.lastIndexOf("</BrenmoraProfiles>");
    QByteArray longFile = savedProfiles.left(start);
    for (int copy = 0; copy < 20; ++copy) {
        QByteArray profiles = savedProfiles.mid(start, end - start);
        for (int id = 2; id >= 0; --id)
            profiles.replace("id=\"" + QByteArray::number(id) + '"', "id=\"" + QByteArray::number(copy * 3 + id) + '"');
        longFile += profiles;
    }
    return longFile + savedProfiles.mid(end);
}

const QString scooter = QStringLiteral("Scooter Lithium 7.5 36 active default editable");
const QString drill = QStringLiteral("Drill Nickel 3 24 active - locked");
const QString boat = QStringLiteral("Boat Lead 6 12 - - editable");
// The list keeps one default profile: a second copy of it comes in without the mark.
const QString scooterAdded = QStringLiteral("Scooter Lithium 7.5 36 active - editable");

} // namespace

class tst_MainWindowFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void savedFileLoadsIntoTheList();
    void fileSavedElsewhereReplacesTheList_data();
    void fileSavedElsewhereReplacesTheList();
    void saveThenLoadBack_data();
    void saveThenLoadBack();
    void titlesSaveAndLoadBackWhole_data();
    void titlesSaveAndLoadBackWhole();
    void deleteAllFromTheEditMenu_data();
    void deleteAllFromTheEditMenu();
    void modelChangeDropsWhatDoesNotFit_data();
    void modelChangeDropsWhatDoesNotFit();
    void aLongFileShowsOnlyTheEntriesInView_data();
    void aLongFileShowsOnlyTheEntriesInView();
    void aLongTitleKeepsOnlyWhatIsShown();
    void aShortFileAfterALongOneKeepsNoMoreRowsThanAScreenNeeds();

private:
    QStringList listed() const;
    QAction *action(const char *name) const;
    // Loads the user's saved file into the empty list through the File menu.
    void loadSavedProfiles();
    // The long file in the saved profiles' folder; empty when it could not be written.
    QString writeLongFile();
    // The list replaced by the file's profiles through the button beside it, and
    // control back in the event loop.
    void replaceFromFile(const QString &path);

    StartedWindow started;
    std::unique_ptr<SuiteFolder> &folder = started.folder;
    std::unique_ptr<DialogSeam::ScopedAnswerer> &answerer = started.answerer;
    std::unique_ptr<MainWindow> &window = started.window;
};

void tst_MainWindowFiles::init()
{
    QVERIFY(started.start());
    loadSavedProfiles();
}

void tst_MainWindowFiles::cleanup()
{
    started.stop();
}

QStringList tst_MainWindowFiles::listed() const
{
    QStringList entries;
    for (const ProfileName *entry :
         ProfileNameListWidget::entriesOf(window->findChild<QListWidget *>(QStringLiteral("profileNamesList"))))
        entries << describe(entry);
    return entries;
}

QAction *tst_MainWindowFiles::action(const char *name) const
{
    return window->findChild<QAction *>(QLatin1String(name));
}

void tst_MainWindowFiles::loadSavedProfiles()
{
    const QString saved = folder->filePath(QStringLiteral("saved_profiles/mine.xml"));
    QVERIFY(BundleFixtures::writeFile(saved, savedProfiles));
    answerer->answerFileDialogs({saved});
    action("actionImportXML")->trigger();
    // An empty list asks nothing: the file's profiles simply fill it.
    QCOMPARE(answerer->boxes.size(), 0);
    QCOMPARE(answerer->fileDialogs.size(), 1);
    // The first question opens in the folder the suite made for saved profiles.
    QCOMPARE(answerer->fileDialogs.at(0).directory, QStringLiteral("saved_profiles"));
    answerer->fileDialogs.clear();
}

QString tst_MainWindowFiles::writeLongFile()
{
    const QString path = folder->filePath(QStringLiteral("saved_profiles/long.xml"));
    return BundleFixtures::writeFile(path, longFile()) ? path : QString();
}

void tst_MainWindowFiles::replaceFromFile(const QString &path)
{
    answerer->answerFileDialogs({path});
    answerer->answerBoxes({QStringLiteral("Replace Profiles")});
    window->findChild<QPushButton *>(QStringLiteral("openProfilesXML"))->click();
    for (int pass = 0; pass < 2; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void tst_MainWindowFiles::savedFileLoadsIntoTheList()
{
    QCOMPARE(listed(), (QStringList{scooter, drill, boat}));
}

// Files another editor saved, beyond the form the suite writes, load as well.
void tst_MainWindowFiles::fileSavedElsewhereReplacesTheList_data()
{
    QTest::addColumn<QByteArray>("prologue");
    QTest::addColumn<QString>("title");
    QTest::newRow("declaration") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") << "E-Bike";
    QTest::newRow("declaration and processing instruction")
        << QByteArray("<?xml version=\"1.0\"?>\n<?xml-stylesheet href=\"profiles.css\"?>\n") << "E-Bike";
    // Kept as it stands, as any other character of a title.
    QTest::newRow("title led by a zero-width no-break space") << QByteArray() << QStringLiteral("\uFEFFE-Bike");
}

void tst_MainWindowFiles::fileSavedElsewhereReplacesTheList()
{
    QFETCH(QByteArray, prologue);
    QFETCH(QString, title);
    const QString edited = folder->filePath(QStringLiteral("saved_profiles/edited.xml"));
    QVERIFY(BundleFixtures::writeFile(edited, prologue + QByteArray(savedProfiles).replace("Scooter", title.toUtf8())));
    answerer->answerFileDialogs({edited});
    answerer->answerBoxes({QStringLiteral("Replace Profiles")});
    window->findChild<QPushButton *>(QStringLiteral("openProfilesXML"))->click();
    QCOMPARE(answerer->boxes.size(), 1);
    QCOMPARE(answerer->boxes.at(0).title, QStringLiteral("Add Profiles to List?"));
    QCOMPARE(listed(), (QStringList{QString(scooter).replace(QStringLiteral("Scooter"), title), drill, boat}));
}

void tst_MainWindowFiles::saveThenLoadBack_data()
{
    QTest::addColumn<QString>("saveAction");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("deviceSettingsInFile");
    QTest::newRow("profiles, added") << "actionExportXMLProfiles" << "Add Profiles"
                                     << QStringList{scooter, drill, boat, scooterAdded, drill, boat} << false;
    QTest::newRow("profiles, replacing") << "actionExportXMLProfiles" << "Replace Profiles"
                                         << QStringList{scooter, drill, boat} << false;
    QTest::newRow("profiles and device settings, replacing")
        << "actionExportXMLProfilesAndSettings" << "Replace Profiles" << QStringList{scooter, drill, boat} << true;
}

void tst_MainWindowFiles::saveThenLoadBack()
{
    QFETCH(QString, saveAction);
    QFETCH(QString, answer);
    QFETCH(QStringList, expected);
    QFETCH(bool, deviceSettingsInFile);
    QSignalSpy imports(window.get(), &MainWindow::importFromXML);

    // The device settings as the user set them when saving.
    HParser::StructSetting *brightness =
        window->settingsGenerator()->getGlobalSettings()->getSetting(QStringLiteral("brightness"));
    brightness->setValue(42);

    // Saved without an extension: the suite adds ".xml".
    const QString exported = folder->filePath(QStringLiteral("saved_profiles/copy"));
    answerer->answerFileDialogs({exported});
    action(saveAction.toLatin1().constData())->trigger();
    QCOMPARE(answerer->fileDialogs.size(), 1);
    QVERIFY(answerer->fileDialogs.at(0).save);
    QCOMPARE(answerer->fileDialogs.at(0).caption, QStringLiteral("Select XML File to Export Profiles"));
    QVERIFY(answerer->boxes.isEmpty());
    QFile file(exported + QStringLiteral(".xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();
    QCOMPARE(written.contains("<GlobalSettings>"), deviceSettingsInFile);

    brightness->setValue(80);

    // Loaded back through the button beside the list.
    answerer->answerFileDialogs({file.fileName()});
    answerer->answerBoxes({answer});
    window->findChild<QPushButton *>(QStringLiteral("openProfilesXML"))->click();
    QCOMPARE(answerer->boxes.size(), 1);
    QCOMPARE(answerer->boxes.at(0).title, QStringLiteral("Add Profiles to List?"));
    QCOMPARE(answerer->fileDialogs.at(1).caption, QStringLiteral("Select XML File to Import"));
    // The open dialog starts where the last file was chosen.
    QCOMPARE(answerer->fileDialogs.at(1).directory, QFileInfo(exported).absolutePath());
    QCOMPARE(listed(), expected);
    QCOMPARE(imports.count(), 1);
    QCOMPARE(imports.at(0).at(0).toBool(), false);
    QCOMPARE(brightness->value(), deviceSettingsInFile ? 42.0 : 80.0);

    // What was loaded saves to the same bytes.
    const QString again = folder->filePath(QStringLiteral("saved_profiles/again.xml"));
    answerer->answerFileDialogs({again});
    action(saveAction.toLatin1().constData())->trigger();
    QFile second(again);
    QVERIFY(second.open(QIODevice::ReadOnly));
    const QByteArray rewritten = second.readAll();
    if (answer == QLatin1String("Replace Profiles"))
        QCOMPARE(rewritten, written);
    else
        QCOMPARE(rewritten.count("<profile "), 6);

    // A file with device settings makes the next load say the device settings are known.
    action("actionImportXML")->trigger();
    QCOMPARE(imports.count(), 2);
    QCOMPARE(imports.at(1).at(0).toBool(), deviceSettingsInFile);
}

void tst_MainWindowFiles::titlesSaveAndLoadBackWhole_data()
{
    QTest::addColumn<QString>("title");
    const QChar mark(0xFEFF);
    QTest::newRow("U+FEFF first") << mark + QStringLiteral("\u00C4rger");
    QTest::newRow("U+FEFF inside") << QStringLiteral("S\u00E4") + mark + QStringLiteral("ge");
    QTest::newRow("U+FEFF last") << QStringLiteral("\u00D6l") + mark;
}

// A title with a zero-width no-break space, saved through the File menu and
// loaded back, is the title it was.
void tst_MainWindowFiles::titlesSaveAndLoadBackWhole()
{
    QFETCH(QString, title);
    const QString edited = folder->filePath(QStringLiteral("saved_profiles/edited.xml"));
    QVERIFY(BundleFixtures::writeFile(edited, QByteArray(savedProfiles).replace("Scooter", title.toUtf8())));
    replaceFromFile(edited);
    const QStringList withTitle{QString(scooter).replace(QStringLiteral("Scooter"), title), drill, boat};
    QCOMPARE(listed(), withTitle);

    const QString exported = folder->filePath(QStringLiteral("saved_profiles/copy.xml"));
    answerer->answerFileDialogs({exported});
    action("actionExportXMLProfiles")->trigger();
    QVERIFY(BundleFixtures::readFile(exported).contains("<title>" + title.toUtf8() + "</title>"));
    replaceFromFile(exported);
    QCOMPARE(listed(), withTitle);
}

void tst_MainWindowFiles::deleteAllFromTheEditMenu_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("yes") << "Yes" << QStringList{};
    QTest::newRow("no") << "No" << QStringList{scooter, drill, boat};
    QTest::newRow("box closed") << DialogSeam::pressEscape << QStringList{scooter, drill, boat};
}

void tst_MainWindowFiles::deleteAllFromTheEditMenu()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, expected);
    answerer->answerBoxes({answer});
    action("actionDeleteAllProfiles")->trigger();
    QCOMPARE(answerer->boxes.size(), 1);
    QCOMPARE(answerer->boxes.at(0).title, QStringLiteral("Delete All Profiles?"));
    QCOMPARE(listed(), expected);
    // The button beside the list asks the same; an empty list asks nothing.
    answerer->answerBoxes({QStringLiteral("Yes")});
    window->findChild<QPushButton *>(QStringLiteral("deleteAllProfiles"))->click();
    QCOMPARE(answerer->boxes.size(), expected.isEmpty() ? 1 : 2);
    QVERIFY(listed().isEmpty());
}

void tst_MainWindowFiles::modelChangeDropsWhatDoesNotFit_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("named");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("modelAfter");
    // 72 V: at most 5 A of charge current.
    QTest::newRow("72V, removed") << "72V" << "Yes" << QStringList{"Scooter - Li 36V", "Boat - AGM 12V"}
                                  << QStringList{drill} << "72V";
    // 24 V: a 36 V lithium pack charges above 34 V.
    QTest::newRow("24V, removed") << "24V" << "Yes" << QStringList{"Scooter - Li 36V"}
                                  << QStringList{drill, boat} << "24V";
    QTest::newRow("72V, declined") << "72V" << "No" << QStringList{"Scooter - Li 36V", "Boat - AGM 12V"}
                                   << QStringList{scooter, drill, boat} << "48V";
    QTest::newRow("72V, box closed") << "72V" << DialogSeam::pressEscape
                                     << QStringList{"Scooter - Li 36V", "Boat - AGM 12V"}
                                     << QStringList{scooter, drill, boat} << "48V";
}

void tst_MainWindowFiles::modelChangeDropsWhatDoesNotFit()
{
    QFETCH(QString, model);
    QFETCH(QString, answer);
    QFETCH(QStringList, named);
    QFETCH(QStringList, expected);
    QFETCH(QString, modelAfter);
    auto *selector = window->findChild<HardwareDropdown *>();
    QCOMPARE(selector->currentText(), QStringLiteral("48V"));

    answerer->answerBoxes({answer});
    selector->setCurrentIndex(selector->findText(model));

    QCOMPARE(answerer->boxes.size(), 1);
    const DialogSeam::MessageBoxRecord &box = answerer->boxes.at(0);
    QCOMPARE(box.title, QStringLiteral("Incompatible Profiles"));
    QVERIFY2(box.text.startsWith(QStringLiteral("The following profiles aren't compatible with the %1 Brenmora's "
                                                "hardware limits.")
                                     .arg(model)),
             qPrintable(box.text));
    QCOMPARE(box.icon, QMessageBox::Question);
    QCOMPARE(box.buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
    QVERIFY2(box.text.contains(QStringLiteral("They must be removed. Are you sure you would like to continue?")),
             qPrintable(box.text));
    // Exactly the profiles that do not fit are named.
    for (const QString &name : {QStringLiteral("Scooter - Li 36V"), QStringLiteral("Drill - NiMH 24V"),
                                QStringLiteral("Boat - AGM 12V")})
        QVERIFY2(box.text.contains(name) == named.contains(name), qPrintable(name));
    QCOMPARE(listed(), expected);
    QCOMPARE(selector->currentText(), modelAfter);
    // Declining asked once: putting the model back does not ask again.
    QCOMPARE(answerer->boxes.size(), 1);
}

void tst_MainWindowFiles::aLongFileShowsOnlyTheEntriesInView_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("count");
    QTest::newRow("replacing") << "Replace Profiles" << 60;
    QTest::newRow("adding") << "Add Profiles" << 63;
}

// Loading many profiles never shows the entry of a row out of view, nor any of
// its parts; those in view are shown once, as the list shows every entry.
void tst_MainWindowFiles::aLongFileShowsOnlyTheEntriesInView()
{
    QFETCH(QString, answer);
    QFETCH(int, count);
    const QString path = writeLongFile();
    QVERIFY(!path.isEmpty());
    auto *list = window->findChild<QListWidget *>(QStringLiteral("profileNamesList"));

    ShowEvents shows;
    qApp->installEventFilter(&shows);
    answerer->answerFileDialogs({path});
    answerer->answerBoxes({answer});
    window->findChild<QPushButton *>(QStringLiteral("openProfilesXML"))->click();
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&shows);

    QCOMPARE(list->count(), count);
    const QRect inView = list->viewport()->rect();
    QStringList wronglyShown;
    int entriesInView = 0;
    for (int row = 0; row < list->count(); ++row) {
        auto *entry = list->itemWidget(list->item(row));
        const bool rowInView = list->visualItemRect(list->item(row)).intersects(inView);
        entriesInView += rowInView;
        QList<QWidget *> parts = entry->findChildren<QWidget *>();
        parts.prepend(entry);
        for (const QWidget *part : qAsConst(parts)) {
            if (shows.of(part) > (rowInView ? 1 : 0) || part->isVisibleTo(list) != (rowInView && !part->isHidden()))
                wronglyShown << QStringLiteral("%1 %2: shown %3 times, %4").arg(row).arg(
                    part->objectName(), QString::number(shows.of(part)),
                    part->isVisible() ? QStringLiteral("visible") : QStringLiteral("hidden"));
        }
    }
    QVERIFY2(wronglyShown.isEmpty(), qPrintable(wronglyShown.join(QStringLiteral("; "))));
    QVERIFY(entriesInView > 3);
    QCOMPARE(list->verticalScrollBar()->value(), 0);
}

// A title almost as large as a profiles file may be is cut to the title's 15
// characters; once loaded, nothing more of it stays in memory.
void tst_MainWindowFiles::aLongTitleKeepsOnlyWhatIsShown()
{
    const QString path = folder->filePath(QStringLiteral("saved_profiles/long-title.xml"));
    {
        QByteArray file = savedProfiles;
        const QByteArray longTitle(int(ReadFromXML::largestProfilesFile - (64 << 10)), 'x');
        file.replace("<title>Scooter</title>", "<title>Scooter " + longTitle + "</title>");
        QVERIFY(BundleFixtures::writeFile(path, file));
    }
    const qint64 before = PeakMemory::heldBytes();

    answerer->answerFileDialogs({path});
    answerer->answerBoxes({QStringLiteral("Replace Profiles")});
    action("actionImportXML")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(listed(), (QStringList{QStringLiteral("Scooter xxxxxxx Lithium 7.5 36 active default editable"), drill,
                                    boat}));
    const qint64 kept = PeakMemory::heldBytes() - before;
    QVERIFY2(kept < 4 * 1024 * 1024, qPrintable(QStringLiteral("%1 bytes kept").arg(kept)));
}

// The row widgets a long list had and a short one does not need are let go,
// but for those one screenful of rows needs: hidden widgets still cost on every
// read and every box that opens.
void tst_MainWindowFiles::aShortFileAfterALongOneKeepsNoMoreRowsThanAScreenNeeds()
{
    const QString longPath = writeLongFile();
    QVERIFY(!longPath.isEmpty());
    auto *list = window->findChild<QListWidget *>(QStringLiteral("profileNamesList"));
    replaceFromFile(longPath);
    QCOMPARE(list->count(), 60);
    replaceFromFile(folder->filePath(QStringLiteral("saved_profiles/mine.xml")));

    QCOMPARE(listed(), (QStringList{scooter, drill, boat}));
    const int rowsOnScreen = list->viewport()->height() / list->visualItemRect(list->item(0)).height() + 2;
    const int rowWidgets = list->viewport()->findChildren<ProfileName *>().size();
    QVERIFY2(rowWidgets <= list->count() + rowsOnScreen,
             qPrintable(QStringLiteral("%1 row widgets for %2 rows, %3 on a screen")
                            .arg(rowWidgets).arg(list->count()).arg(rowsOnScreen)));
}

QTEST_MAIN(tst_MainWindowFiles)
#include "tst_mainwindowfiles.moc"
