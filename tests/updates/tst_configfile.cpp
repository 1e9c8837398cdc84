/*
 * Exercises ConfigFile, a dialog that keeps the choice between automatic and manual updates in
 * config.txt. checkFile() either reads the file and emits parsed, or opens the dialog when there
 * is no file it accepts; editFile() opens the dialog on the current choice. Done writes the file,
 * and only a successful write changes the choice, emits parsed and closes the dialog. The tests
 * watch parsed through a QSignalSpy and compare the file byte for byte. Each test creates its
 * ScopedDataFolder before the ConfigFile, because config.txt is a relative name.
 */
#include "ConfigFile.h"
#include "DialogSeam.h"
#include "ScopedDataFolder.h"
#include "SetupDialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The files are opened without QIODevice::Text, so the \r\n line ends are compared as they stand
// on disk on every platform.
const QByteArray HEADER_CRLF = "############################\r\n"
                               "## Configuration Settings ##\r\n"
                               "############################\r\n"
                               "\r\n"
                               "# Any line starting with '#' is ignored\r\n"
                               "\r\n";

// A missing file and an empty one both give an empty array; a test that must tell them apart also
// asks QFile::exists().
QByteArray readConfig()
{
    QFile file(QStringLiteral("config.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly replaces earlier contents, and the QFile closes on return, so the bytes are on disk
// before a ConfigFile looks for them.
void writeConfig(const QByteArray &bytes)
{
    QFile file(QStringLiteral("config.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestConfigFile : public QObject
{
    Q_OBJECT

private slots:
    void readsTheChoice_data();
    void readsTheChoice();
    void firstRunWritesTheChoice_data();
    void firstRunWritesTheChoice();
    void firstRunClosedWritesNothing_data();
    void firstRunClosedWritesNothing();
    void failedWriteKeepsTheDialogOpen_data();
    void failedWriteKeepsTheDialogOpen();
    void editingThreeTimesWritesOnce();
    void editingShowsTheManualChoice();
    void editingShowsTheStoredChoiceAfterAClose_data();
    void editingShowsTheStoredChoiceAfterAClose();
    void readsAFileUpToItsBound_data();
    void readsAFileUpToItsBound();
};

// Manual needs the key at the start of a line, one space and a lowercase "false"; the other
// spellings here fall back to automatic. Rows that expect true therefore mostly show that a near
// miss is not taken for manual.
void TestConfigFile::readsTheChoice_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("automatic");

    QTest::newRow("as written, manual") << HEADER_CRLF + "automatic_updates false\r\n" << false;
    QTest::newRow("as written, automatic") << HEADER_CRLF + "automatic_updates true\r\n" << true;
    QTest::newRow("LF line ends") << QByteArray("automatic_updates false\n") << false;
    QTest::newRow("no line end") << QByteArray("automatic_updates false") << false;
    QTest::newRow("False") << QByteArray("automatic_updates False\n") << true;
    QTest::newRow("no") << QByteArray("automatic_updates no\n") << true;
    QTest::newRow("no value") << QByteArray("automatic_updates\n") << true;
    // The second space makes the value something other than "false", whereas a space after the
    // word, as in the next row, does no harm.
    QTest::newRow("two spaces") << QByteArray("automatic_updates  false\n") << true;
    QTest::newRow("trailing space") << QByteArray("automatic_updates false \n") << false;
    QTest::newRow("tab") << QByteArray("automatic_updates\tfalse\n") << true;
    QTest::newRow("indented key") << QByteArray(" automatic_updates false\n") << true;
    QTest::newRow("indented comment") << QByteArray("  # automatic_updates false\n") << true;
    // Both orders are tested, so neither "first key wins" nor "any false wins" would pass.
    QTest::newRow("last key decides") << QByteArray("automatic_updates false\nautomatic_updates true\n") << true;
    QTest::newRow("last key decides, manual") << QByteArray("automatic_updates true\n\nautomatic_updates false\n")
                                              << false;
    QTest::newRow("other keys ignored") << QByteArray("colour blue\nautomatic_updates false\nsize 3\n") << false;
    QTest::newRow("no key line") << HEADER_CRLF << true;
    QTest::newRow("empty file") << QByteArray() << true;
}

// Reading never shows the dialog and always announces the choice once.
void TestConfigFile::readsTheChoice()
{
    QFETCH(QByteArray, contents);
    ScopedDataFolder folder;
    writeConfig(contents);
    ConfigFile config;
    // The spy has to be connected before checkFile(), which emits parsed before it returns.
    QSignalSpy parsed(&config, &ConfigFile::parsed);

    config.checkFile();

    QCOMPARE(parsed.count(), 1);
    // QTEST compares with the "automatic" column of the current row, so that column needs no
    // QFETCH.
    QTEST(config.isAutomatic(), "automatic");
    QVERIFY(!config.isVisible());
    // Reading must not rewrite the file, even when it lacks the header or the key.
    QCOMPARE(readConfig(), contents);
}

void TestConfigFile::firstRunWritesTheChoice_data()
{
    QTest::addColumn<bool>("chooseManual");
    QTest::addColumn<QByteArray>("keyLine");

    QTest::newRow("automatic (preselected)") << false << QByteArray("automatic_updates true\r\n");
    QTest::newRow("manual") << true << QByteArray("automatic_updates false\r\n");
}

void TestConfigFile::firstRunWritesTheChoice()
{
    QFETCH(bool, chooseManual);
    ScopedDataFolder folder;
    QWidget window;
    // The window owns the dialog and deletes it at the end of the test.
    auto *config = new ConfigFile(&window);
    QSignalSpy parsed(config, &ConfigFile::parsed);
    // The question comes through the dialog seam, answered as a user would.
    DialogSeam::ScopedAnswerer answerer;
    // Both start at values the checks below reject, so the test fails if the callback never runs.
    bool preselectedAutomatic = false;
    int parsedWhileAsked = -1;
    // Runs while the dialog is being asked and captures locals by reference, so they are declared
    // outside it. The automatic row clicks no choice, which proves that Done alone stores the
    // preselected one.
    answerer.answerDialog([&](QDialog &) {
        preselectedAutomatic = SetupDialog::choice(*config, true)->isChecked();
        parsedWhileAsked = parsed.count();
        if (chooseManual)
            SetupDialog::choice(*config, false)->click();
        SetupDialog::pressDone(*config);
        return DialogSeam::letItRun;
    });

    config->checkFile();

    // The answer may arrive through the event loop, so the signal is waited for rather than
    // expected at once.
    QTRY_COMPARE(parsed.count(), 1);
    QCOMPARE(answerer.dialogs.size(), 1);
    QCOMPARE(answerer.dialogs.first().title, QStringLiteral("Setup"));
    QVERIFY(!answerer.dialogs.first().modal);
    QVERIFY(preselectedAutomatic);
    // Showing the question must not announce a choice; parsed comes only after Done.
    QCOMPARE(parsedWhileAsked, 0);
    QCOMPARE(config->isAutomatic(), !chooseManual);
    QVERIFY(!config->isVisible());
    QFETCH(QByteArray, keyLine);
    QCOMPARE(readConfig(), HEADER_CRLF + keyLine);

    // What was written reads back as the same choice.
    ConfigFile again;
    // A second dialog in the same folder finds the file and takes its choice from there alone.
    again.checkFile();
    QCOMPARE(again.isAutomatic(), !chooseManual);
}

// -1 stands for no file at all. The gigabyte row needs the parentheses around its shift, or the
// row would receive 1 and 30 as two separate values.
void TestConfigFile::firstRunClosedWritesNothing_data()
{
    QTest::addColumn<qint64>("existingSize");
    QTest::newRow("no file") << qint64(-1);
    // No file the program wrote: not read, asked about as on the first run.
    QTest::newRow("a gigabyte") << (qint64(1) << 30);
}

void TestConfigFile::firstRunClosedWritesNothing()
{
    QFETCH(qint64, existingSize);
    ScopedDataFolder folder;
    if (existingSize >= 0) {
        QFile existing(QStringLiteral("config.txt"));
        // resize() sets the length without the test having to build a gigabyte of data.
        QVERIFY(existing.open(QIODevice::WriteOnly) && existing.resize(existingSize));
    }
    ConfigFile config;
    QSignalSpy parsed(&config, &ConfigFile::parsed);
    // Without an answerer the dialog stays open and checkFile() returns, which lets the test close
    // it by hand.
    config.checkFile();
    QVERIFY(config.isVisible());

    config.close();

    QVERIFY(!config.isVisible());
    QCOMPARE(parsed.count(), 0);
    // QFileInfo reports size 0 for a missing file, so -1 is raised to 0 here; the exists() check
    // then separates a missing file from an empty one.
    QCOMPARE(QFileInfo(QStringLiteral("config.txt")).size(), std::max<qint64>(existingSize, 0));
    QCOMPARE(QFile::exists(QStringLiteral("config.txt")), existingSize >= 0);
}

// The two ways into the dialog differ in the title and the first sentence of the warning; the
// advice after it is the same.
void TestConfigFile::failedWriteKeepsTheDialogOpen_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const QString advice = QStringLiteral(" To check for updates manually, go to File -> Check for new Firmware... "
                                          "and File -> Check for new software...");
    QTest::newRow("first run") << false << "Cannot Create Config File"
                               << QStringLiteral("Unable to create the config file!") + advice;
    QTest::newRow("editing") << true << "Cannot Write To Config File"
                             << QStringLiteral("Unable to overwrite the config file!") + advice;
}

void TestConfigFile::failedWriteKeepsTheDialogOpen()
{
    QFETCH(bool, editing);
    ScopedDataFolder folder;
    ConfigFile config;
    QSignalSpy parsed(&config, &ConfigFile::parsed);
    // There is no file yet, so both calls end with the dialog open and Automatic chosen. The
    // obstacle is created only afterwards, so opening the dialog doesn't meet it.
    if (editing)
        config.editFile();
    else
        config.checkFile();
    // A folder in the file's place cannot be written over.
    QVERIFY(QDir().mkdir(QStringLiteral("config.txt")));
    // Manual differs from the current choice, so the checks below can tell whether a failed write
    // changed it.
    SetupDialog::choice(config, false)->click();
    DialogSeam::ScopedAnswerer answerer;

    SetupDialog::pressDone(config);

    // Done returned with the warning open over the dialog alone; it is answered a turn later.
    QVERIFY(answerer.boxes.isEmpty());
    // The box is looked up among the dialog's children, and the same lookup later finds nothing
    // once the answered box has been deleted.
    auto *warning = config.findChild<QMessageBox *>();
    QVERIFY(warning);
    QVERIFY(warning->isVisible());
    QCOMPARE(warning->windowModality(), Qt::WindowModal);
    QTRY_COMPARE_WITH_TIMEOUT(answerer.boxes.size(), 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!config.findChild<QMessageBox *>(), 30000);
    QTEST(answerer.boxes.first().title, "title");
    QTEST(answerer.boxes.first().text, "text");
    QCOMPARE(answerer.boxes.first().icon, QMessageBox::Warning);
    QVERIFY(config.isVisible());
    QCOMPARE(parsed.count(), 0);
    // The manual button is checked, but the choice in effect stays automatic because nothing was
    // stored.
    QVERIFY(config.isAutomatic());

    // With the folder gone the write can succeed. Manual isn't clicked again, so the second Done
    // also proves that the selection survived the warning.
    QVERIFY(QDir().rmdir(QStringLiteral("config.txt")));
    SetupDialog::pressDone(config);

    // Still the one box from before: the second attempt raised no warning.
    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(parsed.count(), 1);
    QVERIFY(!config.isAutomatic());
    QVERIFY(!config.isVisible());
    QCOMPARE(readConfig(), HEADER_CRLF + "automatic_updates false\r\n");
}

void TestConfigFile::editingThreeTimesWritesOnce()
{
    ScopedDataFolder folder;
    ConfigFile config;
    config.checkFile();
    SetupDialog::pressDone(config);
    // Created after the first Done, so the signal from the first run isn't counted.
    QSignalSpy parsed(&config, &ConfigFile::parsed);

    // The dialog is already open for the second and third call. If each opening added its own
    // handling of Done, one press would emit parsed three times.
    for (int i = 0; i < 3; ++i)
        config.editFile();
    SetupDialog::pressDone(config);

    QCOMPARE(parsed.count(), 1);
    QCOMPARE(readConfig(), HEADER_CRLF + "automatic_updates true\r\n");
}

void TestConfigFile::editingShowsTheManualChoice()
{
    ScopedDataFolder folder;
    writeConfig("automatic_updates false\r\n");
    ConfigFile config;
    config.checkFile();
    // checkFile() takes over the stored choice without moving the radio buttons, so Automatic is
    // still checked; editFile() has to bring them into line.
    QVERIFY(SetupDialog::choice(config, true)->isChecked());

    config.editFile();

    QVERIFY(config.isVisible());
    QVERIFY(SetupDialog::choice(config, false)->isChecked());
    QVERIFY(!SetupDialog::choice(config, true)->isChecked());
}

void TestConfigFile::editingShowsTheStoredChoiceAfterAClose_data()
{
    // The shared rows supply the storedAutomatic and byTitleBar columns fetched below.
    SetupDialog::addClosedWithoutDoneRows();
}

// The other choice clicked and the dialog closed without Done: nothing changes,
// the next opening shows the stored choice again, and Done keeps it.
void TestConfigFile::editingShowsTheStoredChoiceAfterAClose()
{
    QFETCH(bool, storedAutomatic);
    QFETCH(bool, byTitleBar);
    ScopedDataFolder folder;
    // Exactly the bytes the program writes itself, so the file compares equal at the end even
    // though Done writes it again.
    const QByteArray stored = HEADER_CRLF + "automatic_updates " + (storedAutomatic ? "true" : "false") + "\r\n";
    writeConfig(stored);
    ConfigFile config;
    config.checkFile();
    // checkFile() has already emitted parsed for the stored file; a spy connected here counts only
    // what editing causes.
    QSignalSpy parsed(&config, &ConfigFile::parsed);
    auto *autoRadio = SetupDialog::choice(config, true);
    auto *manualRadio = SetupDialog::choice(config, false);

    config.editFile();
    QCOMPARE(autoRadio->isChecked(), storedAutomatic);
    QCOMPARE(manualRadio->isChecked(), !storedAutomatic);
    (storedAutomatic ? manualRadio : autoRadio)->click();
    // The two ways out reach the dialog differently, one as a close request and one as a key
    // press, and both must drop the clicked choice.
    if (byTitleBar)
        config.close();
    else
        QTest::keyClick(&config, Qt::Key_Escape);
    QVERIFY(!config.isVisible());
    QCOMPARE(parsed.count(), 0);
    QCOMPARE(config.isAutomatic(), storedAutomatic);
    QCOMPARE(readConfig(), stored);

    // The same two buttons are checked again, so this opening must undo the click left over from
    // the last one.
    config.editFile();
    QVERIFY(config.isVisible());
    QCOMPARE(autoRadio->isChecked(), storedAutomatic);
    QCOMPARE(manualRadio->isChecked(), !storedAutomatic);
    SetupDialog::pressDone(config);

    // Done announces the choice even when it is the one already stored.
    QCOMPARE(parsed.count(), 1);
    QCOMPARE(config.isAutomatic(), storedAutomatic);
    QCOMPARE(readConfig(), stored);
}

// The bound is inclusive: 65536 bytes are read, 65537 are not.
void TestConfigFile::readsAFileUpToItsBound_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");

    // The program's own file holds a few lines; 64 KiB are plenty and still read.
    QTest::newRow("exactly 64 KiB") << qint64(64 * 1024) << true;
    QTest::newRow("one byte more") << qint64(64 * 1024 + 1) << false;
    QTest::newRow("a few MiB") << qint64(3 * 1024 * 1024) << false;
}

// A manual choice padded with comment lines to the size: read when it fits the
// bound, else asked about as on the first run, with Automatic preselected.
void TestConfigFile::readsAFileUpToItsBound()
{
    QFETCH(qint64, size);
    QFETCH(bool, read);
    ScopedDataFolder folder;
    const QByteArray key = "automatic_updates false\r\n";
    // The key line is 25 bytes long, so for 65536 bytes 65511 '#' follow. The loop overwrites
    // index 104 and then each 80th byte with a line end, giving lines of 79 '#'. Overwriting
    // instead of inserting keeps the size exact, and the last byte also becomes a line end.
    QByteArray contents = key + QByteArray(int(size) - key.size(), '#');
    for (int end = key.size() + 79; end < contents.size(); end += 80)
        contents[end] = '\n';
    contents[contents.size() - 1] = '\n';
    writeConfig(contents);
    ConfigFile config;
    QSignalSpy parsed(&config, &ConfigFile::parsed);

    config.checkFile();

    QCOMPARE(parsed.count(), read ? 1 : 0);
    QCOMPARE(config.isVisible(), !read);
    // The file says manual in both cases. Automatic preselected in the dialog therefore shows that
    // nothing was taken from the oversized file.
    if (read)
        QVERIFY(!config.isAutomatic());
    else
        QVERIFY(SetupDialog::choice(config, true)->isChecked());
    // Neither reading the file nor asking about it may change it; only Done would replace it.
    QCOMPARE(readConfig(), contents);
}

QTEST_MAIN(TestConfigFile)
#include "tst_configfile.moc"
