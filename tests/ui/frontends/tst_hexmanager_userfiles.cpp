/*
 * Drives the HEX manager's export and import buttons through a Bench whose dialogs are answered
 * from a script, then checks what was asked, which boxes appeared and what the profile list holds.
 * Every test works on a Bench of its own, so no list or remembered folder passes from one to the
 * next. Answers are queued before the button slot is called, because the dialogs run inside that
 * call. Import tests first write a charger image into the bench's folder and then offer it as the
 * chosen file.
 */
#include "HexManagerBench.h"

#include "MessageDialogs.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

using namespace HexManagerBench;
using ShowBox = std::function<int(QWidget *)>;
// Test data columns are stored by metatype, so the function type has to be declared as one before
// addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(ShowBox)

namespace {

// The box a message function shows, as the dialog seam records it.
DialogSeam::MessageBoxRecord boxShownBy(const ShowBox &show)
{
    // The answerer must be alive while the function runs, as it is what records the box.
    DialogSeam::ScopedAnswerer answerer;
    show(nullptr);
    // value(0) gives an empty record when no box came up, so a caller has to check that the text
    // isn't empty before trusting a match.
    return answerer.boxes.value(0);
}

} // namespace

// The user's own export to and import from a HEX file.
class TestHEXManagerUserFiles : public QObject
{
    Q_OBJECT

private slots:
    void exportWritesTheListAndRemembersTheFolder();
    void cancelledDialogsDoNothing();
    void exportThatCannotBeWrittenIsReported();
    void importAddsOrReplaces_data();
    void importAddsOrReplaces();
    void importIntoAnEmptyListAsksNothing();
    void failedImportShowsItsBoxAndKeepsTheList_data();
    void failedImportShowsItsBoxAndKeepsTheList();
};

// Exports into a subfolder, then opens the import dialog merely to see which folder it starts in.
// The second queued answer is an empty name, which cancels that dialog.
void TestHEXManagerUserFiles::exportWritesTheListAndRemembersTheFolder()
{
    Bench bench;
    bench.addEntries(threeProfiles());
    bench.entry(0)->setTitle(QStringLiteral("Fast Li**"));
    // The folder has to exist beforehand; an export into a missing one ends in the error box
    // instead.
    QVERIFY(QDir(bench.directory.path()).mkdir(QStringLiteral("mine")));
    const QString file = bench.path(QStringLiteral("mine/profiles.hex"));
    bench.dialogs.answerFileDialogs({file, QString()});

    bench.manager.on_exportAsHEXButtonClicked();

    QCOMPARE(bench.dialogs.fileDialogs.size(), 1);
    const DialogSeam::FileDialogRecord asked = bench.dialogs.fileDialogs.first();
    QVERIFY(asked.save);
    QCOMPARE(asked.caption, QStringLiteral("Select HEX File to Export Profiles"));
    // Nothing has been chosen yet, so the dialog starts in the default folder.
    QCOMPARE(asked.directory, QStringLiteral("saved_profiles"));
    QCOMPARE(asked.filter, QStringLiteral("HEX files (*.hex);;Any files (*.*)"));
    QCOMPARE(bench.dialogs.boxes.size(), 1);
    QCOMPARE(bench.dialogs.boxes.first().title, QStringLiteral("Export to HEX status"));
    QCOMPARE(bench.dialogs.boxes.first().text, QStringLiteral("The profiles have been successfully exported!"));
    QCOMPARE(bench.dialogs.boxes.first().icon, QMessageBox::NoIcon);
    QCOMPARE(bench.dialogs.boxes.first().buttons, QStringList({"OK"}));
    QCOMPARE(imageOf(file).left(1), QByteArray(1, char(3))); // the page counter leads
    QCOMPARE(bench.ids(), QList<int>({0, 1, 2}));
    // A file is no charger: the unsaved mark stays.
    QCOMPARE(bench.entry(0)->getTitle(), QStringLiteral("Fast Li**"));

    bench.manager.on_importFromHEXButtonClicked();
    QCOMPARE(bench.dialogs.fileDialogs.size(), 2);
    // absolutePath() drops the file name: for mine/profiles.hex the import dialog must start in
    // mine.
    QCOMPARE(bench.dialogs.fileDialogs.at(1).directory, QFileInfo(file).absolutePath());
}

// No answers are queued here, and the seam then treats both file dialogs as cancelled.
void TestHEXManagerUserFiles::cancelledDialogsDoNothing()
{
    Bench bench;
    bench.addEntries(threeProfiles());
    QSignalSpy deleted(&bench.manager, &HEXManager::deleteAllProfiles);

    bench.manager.on_exportAsHEXButtonClicked();
    bench.manager.on_importFromHEXButtonClicked();

    QCOMPARE(bench.dialogs.fileDialogs.size(), 2);
    QCOMPARE(bench.dialogs.fileDialogs.at(1).caption, QStringLiteral("Select HEX File to Import Profiles"));
    QVERIFY(!bench.dialogs.fileDialogs.at(1).save);
    QVERIFY(bench.dialogs.boxes.isEmpty());
    QCOMPARE(deleted.count(), 0);
    QCOMPARE(bench.list.count(), 3);
    // The cancelled export came first, so this also shows that cancelling doesn't change the
    // remembered folder.
    QCOMPARE(bench.dialogs.fileDialogs.at(1).directory, QStringLiteral("saved_profiles"));
}

void TestHEXManagerUserFiles::exportThatCannotBeWrittenIsReported()
{
    Bench bench;
    bench.addEntries(threeProfiles());
    // "no folder" is never created, so the file can't be opened for writing.
    bench.dialogs.answerFileDialogs({bench.path(QStringLiteral("no folder/profiles.hex"))});

    bench.manager.on_exportAsHEXButtonClicked();

    QCOMPARE(bench.dialogs.boxes.size(), 1);
    QCOMPARE(bench.dialogs.boxes.first().text,
             QStringLiteral("An error occured while exporting profiles to HEX. Please try again."));
}

void TestHEXManagerUserFiles::importAddsOrReplaces_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("deletions");

    // The list holds "Kept" before the import, so adding gives four titles and no deletion, while
    // replacing gives these three and one deletion.
    const QStringList imported{"Fast Li", "Slow NiMH", "Car battery"};
    QTest::newRow("add") << "Add Profiles" << QStringList{"Kept"} + imported << 0;
    QTest::newRow("replace") << "Replace Profiles" << imported << 1;
    // Closing the question with Escape counts as replacing, not as cancelling the import.
    QTest::newRow("closed") << DialogSeam::pressEscape << imported << 1;
}

void TestHEXManagerUserFiles::importAddsOrReplaces()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, titles);
    QFETCH(int, deletions);
    Bench bench;
    // One entry is enough to make the import ask; with an empty list there is no question.
    bench.addEntries({{QStringLiteral("Lithium"), QStringLiteral("Kept"), 0, false}});
    QVERIFY(bench.writeChargerImage(Charger(), threeProfiles(), QStringLiteral("charger.hex")));
    bench.dialogs.answerFileDialogs({bench.path(QStringLiteral("charger.hex"))});
    bench.dialogs.answerBoxes({answer});
    QSignalSpy deleted(&bench.manager, &HEXManager::deleteAllProfiles);

    bench.manager.on_importFromHEXButtonClicked();

    // The only box is the question: an import that succeeds shows no status box afterwards.
    QCOMPARE(bench.dialogs.boxes.size(), 1);
    QCOMPARE(bench.dialogs.boxes.first().title, QStringLiteral("Add Profiles to List?"));
    QCOMPARE(bench.titles(), titles);
    QCOMPARE(deleted.count(), deletions);
    // Both passes read the chosen file, not the charger's.
    QVERIFY(!QFile::exists(bench.path(GlobalConstants::READ_HEX_FILE_NAME)));
    QCOMPARE(bench.generator.getFileName(), GlobalConstants::MODEL_VQ_FILE_NAME_2);
}

void TestHEXManagerUserFiles::importIntoAnEmptyListAsksNothing()
{
    Bench bench;
    QVERIFY(bench.writeChargerImage(Charger(), threeProfiles(), QStringLiteral("charger.hex")));
    bench.dialogs.answerFileDialogs({bench.path(QStringLiteral("charger.hex"))});

    bench.manager.on_importFromHEXButtonClicked();

    QVERIFY(bench.dialogs.boxes.isEmpty());
    QCOMPARE(bench.titles(), QStringList({"Fast Li", "Slow NiMH", "Car battery"}));
}

void TestHEXManagerUserFiles::failedImportShowsItsBoxAndKeepsTheList_data()
{
    // A keyword that the test turns into a change of the image file; an empty one leaves the file
    // intact.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("hardwareVersion");
    QTest::addColumn<ShowBox>("expectedBox"); // none: no box

    QTest::newRow("unreadable") << "remove" << "1" << ShowBox(MessageDialogs::showHEXImportError);
    QTest::newRow("checksum") << "checksum" << "1" << ShowBox(MessageDialogs::showHEXChecksumError);
    QTest::newRow("type") << "type" << "1" << ShowBox(MessageDialogs::showHEXTypeError);
    // An empty function stands for no box, so only the add-or-replace question is counted.
    QTest::newRow("outdated") << "outdated" << "1" << ShowBox();
    // The image itself is undamaged here; just the charger's hardware version differs from the
    // other rows.
    QTest::newRow("unknown hardware version") << "" << "3" << ShowBox(MessageDialogs::showUnknownHardwareVersion);
}

// Each row spoils a valid image in one way, so the box that follows can be put down to that damage
// alone.
void TestHEXManagerUserFiles::failedImportShowsItsBoxAndKeepsTheList()
{
    QFETCH(QString, damage);
    QFETCH(QString, hardwareVersion);
    QFETCH(ShowBox, expectedBox);
    Bench bench;
    bench.addEntries({{QStringLiteral("Lithium"), QStringLiteral("Kept"), 0, false}});
    Charger charger;
    charger.hardwareVersion = hardwareVersion;
    const QString file = QStringLiteral("charger.hex");
    QVERIFY(bench.writeChargerImage(charger, threeProfiles(), file));
    // Adding one changes the byte whatever it held, even 0xFF, which wraps to 0. A fixed value
    // might equal the one already there and leave the checksum right.
    if (damage == QLatin1String("checksum"))
        QVERIFY(bench.changeImage(file, [](QByteArray &bytes) { bytes[17] = char(bytes.at(17) + 1); }));
    else if (damage == QLatin1String("type"))
        QVERIFY(bench.changeImage(file, [](QByteArray &bytes) { bytes[28] = char(0x20); }));
    else if (damage == QLatin1String("outdated"))
        QVERIFY(bench.changeImage(file, [](QByteArray &bytes) { bytes[0] = char(0x02); }));
    bench.dialogs.answerFileDialogs({bench.path(file)});
    // Replacing is chosen on purpose: if the list were emptied before the file had been checked,
    // the entry "Kept" would be lost and the deletion counted.
    bench.dialogs.answerBoxes({QStringLiteral("Replace Profiles")});
    // The path has already been queued, so the dialog still returns a file that is gone by the
    // time it is read.
    if (damage == QLatin1String("remove"))
        QVERIFY(QFile::remove(bench.path(file)));
    QSignalSpy deleted(&bench.manager, &HEXManager::deleteAllProfiles);

    bench.manager.on_importFromHEXButtonClicked();

    // The question comes first in every row. With an error box that makes two, and the outdated
    // row stays at one.
    QCOMPARE(bench.dialogs.boxes.size(), expectedBox ? 2 : 1);
    if (expectedBox) {
        // The expected wording comes from calling the message function itself, so a changed text
        // needs no change here.
        const DialogSeam::MessageBoxRecord expected = boxShownBy(expectedBox);
        QCOMPARE(bench.dialogs.boxes.at(1).title, QStringLiteral("Import from HEX status"));
        QCOMPARE(bench.dialogs.boxes.at(1).text, expected.text);
        // Without this, two empty texts would compare equal and a function that shows nothing
        // would pass.
        QVERIFY(!expected.text.isEmpty());
        QCOMPARE(bench.dialogs.boxes.at(1).icon, QMessageBox::Warning);
        QCOMPARE(bench.dialogs.boxes.at(1).buttons, expected.buttons);
    }
    QCOMPARE(deleted.count(), 0);
    QCOMPARE(bench.titles(), QStringList({"Kept"}));
}

QTEST_MAIN(TestHEXManagerUserFiles)
#include "tst_hexmanager_userfiles.moc"
