/*
 * Drives the firmware tool window through its own widgets and checks the port list, the choice of
 * file, the checks made before a run, the help text and the handling of the device file on exit. A
 * new FirmwareTestBench supplies the window, the charger and the answerer for each test function
 * and data row. Message boxes and file dialogs are read back as records from the answerer, so a
 * test acts first and then inspects what was shown. The exit tests compare file contents on disk
 * and count the closing and closed signals.
 */
#include "BrenmoraFirmwareToolWindow.h"
#include "DialogSeam.h"
#include "FirmwareFlasher.h"
#include "FirmwareTestBench.h"
#include "FirmwareToolWindowForm.h"
#include "GlobalConstants.h"
#include "QextSerialEnumerator.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using FirmwareTool::BrenmoraFirmwareToolWindow;

namespace {

const QString LEGACY_DEVICE_FILE = QStringLiteral("device_overwrite.txt");

// Keeps the display order and any duplicates, so comparing two of these lists also catches a moved
// or repeated entry.
QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int row = 0; row < box->count(); ++row)
        items << box->itemText(row);
    return items;
}

} // namespace

class TestFirmwareToolWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void construction();
    void portsStandLastEnumeratedFirst();
    void portsComeAndGoWithTheCable();
    void aListedPortIsNotAddedAgain();
    void fileDialogChoosesTheFile();
    void cancelledFileDialogKeepsTheChoice();
    void typedPathBecomesTheFile();
    void erasedPathMeansNoFile();
    void submitChecksTheFileName_data();
    void submitChecksTheFileName();
    void withoutAPortNothingStarts();
    void helpShowsTheBasicUsage();
    void exitPutsTheLegacyDeviceFileBack_data();
    void exitPutsTheLegacyDeviceFileBack();
    void exitWithoutALegacyFileKeepsTheDeviceFile();
    void failedSwapKeepsTheDeviceFile_data();
    void failedSwapKeepsTheDeviceFile();
    void titleBarCloseOnlyCloses();

private:
    BrenmoraFirmwareToolWindow *window() const { return m_bench->window(); }
    template <typename T> T *child(const char *name) const
    {
        // findChild matches both type and object name and gives null when nothing fits, so
        // renaming a widget in the form means changing the strings in these tests too.
        return window()->findChild<T *>(QString::fromLatin1(name));
    }
    QList<DialogSeam::MessageBoxRecord> &boxes() { return m_bench->answerer().boxes; }
    void typePath(const QString &path);
    // Presses "Update Firmware"; true when a run began (and so has ended).
    bool submit();

    std::unique_ptr<FirmwareTestBench> m_bench;
};

void TestFirmwareToolWindow::init()
{
    // Comparing with a QByteArray compares the characters, not the pointers. The one test named
    // here attaches the charger itself and first checks that its port is absent, so renaming that
    // test means changing this string as well.
    const bool plugged = QTest::currentTestFunction() != QByteArray("portsComeAndGoWithTheCable");
    m_bench = std::make_unique<FirmwareTestBench>(plugged);
    QVERIFY(m_bench->isValid());
}

void TestFirmwareToolWindow::cleanup()
{
    m_bench.reset();
}

// Replaces the whole text by key events, because a line edit emits textEdited for typing but not
// for setText. With an empty path the Backspace alone does the work and the box ends up empty.
void TestFirmwareToolWindow::typePath(const QString &path)
{
    QLineEdit *box = child<QLineEdit>("fileInputBox");
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, path);
}

bool TestFirmwareToolWindow::submit()
{
    // The spy has to exist before the click. The result is read straight after click() returns, so
    // a run counts only if flashEnded was emitted during the click.
    QSignalSpy ended(window()->flasher(), &FirmwareTool::FirmwareFlasher::flashEnded);
    child<QPushButton>("submitButton")->click();
    return !ended.isEmpty();
}

void TestFirmwareToolWindow::construction()
{
    QCOMPARE(window()->windowTitle(), QStringLiteral("Brenmora Firmware Tool"));
    QCOMPARE(window()->windowModality(), Qt::ApplicationModal);
    QVERIFY(window()->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(window()->isVisible());
    // "NOPATH" is the flasher's value for having no file, and erasing a typed path must bring it
    // back.
    QCOMPARE(window()->flasher()->filePath(), QStringLiteral("NOPATH"));
    QVERIFY(!child<QCheckBox>("deleteProfilesCB")->isChecked());
    QCOMPARE(child<QLabel>("fileSelectedLabel")->text(), QStringLiteral("No File Selected"));
}

void TestFirmwareToolWindow::portsStandLastEnumeratedFirst()
{
    QStringList enumerated;
    for (const QextPortInfo &port : QextSerialEnumerator::getPorts())
        enumerated.prepend(port.portName);
    // Makes sure the comparison below has at least the charger's port in it and cannot pass on two
    // empty lists.
    QVERIFY(enumerated.contains(m_bench->charger().portName()));
    QComboBox *ports = child<QComboBox>("comPortsDropdown");
    QCOMPARE(itemsOf(ports), enumerated);
    QCOMPARE(ports->currentIndex(), 0);
}

void TestFirmwareToolWindow::portsComeAndGoWithTheCable()
{
    QComboBox *ports = child<QComboBox>("comPortsDropdown");
    const QString port = m_bench->charger().portName();
    QVERIFY(!itemsOf(ports).contains(port));
    const QStringList before = itemsOf(ports);

    QVERIFY(m_bench->charger().attach());
    // The arrival is noticed while events are processed, so this keeps the event loop turning and
    // checks again for up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(itemsOf(ports).contains(port), 10000);
    // A newly arrived port also becomes the selected one.
    QCOMPARE(ports->currentText(), port);

    m_bench->charger().detach();
    QTRY_VERIFY_WITH_TIMEOUT(!itemsOf(ports).contains(port), 10000);
    // Unplugging must remove just that one entry and leave the others in their former order.
    QCOMPARE(itemsOf(ports), before);
}

void TestFirmwareToolWindow::aListedPortIsNotAddedAgain()
{
    QComboBox *ports = child<QComboBox>("comPortsDropdown");
    const QStringList before = itemsOf(ports);
    // The last row is selected first, so that a selection wrongly reset to the top shows up when
    // several ports are listed.
    ports->setCurrentIndex(ports->count() - 1);
    QextPortInfo listed;
    listed.portName = m_bench->charger().portName();
    // Only portName is filled in, so the port has to be recognised as already listed by its name
    // alone.
    window()->onDevicesConnected({listed});
    QCOMPARE(itemsOf(ports), before);
    QCOMPARE(ports->currentIndex(), ports->count() - 1);
}

void TestFirmwareToolWindow::fileDialogChoosesTheFile()
{
    // The answers are used in order: the button's dialog gets v1.2 and the menu action's dialog
    // gets v1.1, which shows that both ways lead to the same choice.
    m_bench->answerer().answerFileDialogs(
        {QStringLiteral("/fw/v1.2.brenmora"), QStringLiteral("/fw/old/v1.1.brenmora")});
    child<QPushButton>("selectFileButton")->click();
    child<QAction>("actionLoad_File")->trigger();

    const QList<DialogSeam::FileDialogRecord> &dialogs = m_bench->answerer().fileDialogs;
    QCOMPARE(dialogs.size(), 2);
    QVERIFY(!dialogs.at(0).save);
    QCOMPARE(dialogs.at(0).caption, QStringLiteral("Select Brenmora Firmware File"));
    // Before any file has been chosen, the dialog starts in the working directory, given as an
    // absolute path.
    QCOMPARE(dialogs.at(0).directory, QDir(QStringLiteral("./")).absolutePath());
    QCOMPARE(dialogs.at(0).filter, QStringLiteral("Brenmora Firmware Files (*.brenmora);;All Files (*.*)"));
    // The next dialog opens where the last file was chosen.
    QCOMPARE(dialogs.at(1).directory, QStringLiteral("/fw"));
    QCOMPARE(window()->flasher()->filePath(), QStringLiteral("/fw/old/v1.1.brenmora"));
    QCOMPARE(child<QLineEdit>("fileInputBox")->text(), QStringLiteral("/fw/old/v1.1.brenmora"));
    QCOMPARE(child<QLabel>("fileSelectedLabel")->text(), QStringLiteral("File Selected : v1.1.brenmora"));
}

void TestFirmwareToolWindow::cancelledFileDialogKeepsTheChoice()
{
    // The first click chooses a file and the second is answered with none. The third is there to
    // show where a dialog opens after a cancel: still in /fw, with v1.2 still chosen.
    m_bench->answerer().answerFileDialogs({QStringLiteral("/fw/v1.2.brenmora"), QString()});
    child<QPushButton>("selectFileButton")->click();
    child<QPushButton>("selectFileButton")->click();
    child<QPushButton>("selectFileButton")->click();
    const QList<DialogSeam::FileDialogRecord> &dialogs = m_bench->answerer().fileDialogs;
    QCOMPARE(dialogs.size(), 3);
    QCOMPARE(dialogs.at(2).directory, QStringLiteral("/fw"));
    QCOMPARE(window()->flasher()->filePath(), QStringLiteral("/fw/v1.2.brenmora"));
    QCOMPARE(child<QLabel>("fileSelectedLabel")->text(), QStringLiteral("File Selected : v1.2.brenmora"));
}

void TestFirmwareToolWindow::typedPathBecomesTheFile()
{
    typePath(QStringLiteral("C:/fw/v1.2.brenmora"));
    QCOMPARE(window()->flasher()->filePath(), QStringLiteral("C:/fw/v1.2.brenmora"));
    // The label shows just the part after the last slash, while the flasher keeps the full path.
    QCOMPARE(child<QLabel>("fileSelectedLabel")->text(), QStringLiteral("File Selected : v1.2.brenmora"));
}

void TestFirmwareToolWindow::erasedPathMeansNoFile()
{
    typePath(QStringLiteral("v1.2.brenmora"));
    typePath(QString());
    QCOMPARE(window()->flasher()->filePath(), QStringLiteral("NOPATH"));
    // Erasing leaves the label's prefix with nothing after it; the initial "No File Selected" does
    // not come back.
    QCOMPARE(child<QLabel>("fileSelectedLabel")->text(), QStringLiteral("File Selected : "));

    QVERIFY(!submit());
    QCOMPARE(boxes().size(), 1);
    QCOMPARE(boxes().at(0).title, QStringLiteral("No File"));
    QCOMPARE(boxes().at(0).text, QStringLiteral("Please specify a file to flash to the Brenmroa."));
    QCOMPARE(boxes().at(0).icon, QMessageBox::Information);
    // A refused submit must leave the button usable, so that the user can correct the input and
    // try again.
    QVERIFY(child<QPushButton>("submitButton")->isEnabled());
}

void TestFirmwareToolWindow::submitChecksTheFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("passes");
    // To pass, a path must end in exactly ".brenmora", in lower case. The rows below break this
    // with a further extension, upper case, an extra letter and a trailing slash.
    QTest::newRow("typed with a drive") << "C:/fw/v1.2.brenmora" << true;
    QTest::newRow("bundle with another extension after it") << "x.brenmora.txt" << false;
    QTest::newRow("extension in upper case") << "v1.2.BRENMORA" << false;
    QTest::newRow("letter after the extension") << "v1.2.brenmoraX" << false;
    QTest::newRow("a folder named like a bundle") << "fw.brenmora/" << false;
}

void TestFirmwareToolWindow::submitChecksTheFileName()
{
    QFETCH(QString, path);
    QFETCH(bool, passes);
    typePath(path);
    QCOMPARE(submit(), passes);
    // One box is due in either case: the unpacking error when the name passes, or the "Wrong File"
    // notice when it does not.
    QCOMPARE(boxes().size(), 1);
    if (passes) {
        // The run began, found no such bundle and said so.
        QVERIFY(boxes().at(0).text.startsWith(QStringLiteral("The firmware file could not be unpacked")));
        return;
    }
    QCOMPARE(boxes().at(0).title, QStringLiteral("Wrong File"));
    QCOMPARE(boxes().at(0).text, QStringLiteral("Please choose a .brenmora file to flash to the Brenmora."));
    QCOMPARE(boxes().at(0).icon, QMessageBox::Information);
    QCOMPARE(boxes().at(0).buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(child<QPushButton>("submitButton")->isEnabled());
    QVERIFY(child<QPushButton>("closeButton")->isEnabled());
}

void TestFirmwareToolWindow::withoutAPortNothingStarts()
{
    QList<QextPortInfo> listed;
    for (const QString &name : itemsOf(child<QComboBox>("comPortsDropdown"))) {
        QextPortInfo port;
        port.portName = name;
        listed << port;
    }
    // Reporting the listed names as disconnected empties the box without touching the charger,
    // which can therefore still record calls.
    window()->onDevicesDisconnected(listed);
    QCOMPARE(child<QComboBox>("comPortsDropdown")->count(), 0);
    // A real bundle gets past the file checks, so the missing port is what stops the run.
    typePath(FirmwareTestBench::sampleBundle());

    QVERIFY(!submit());
    QCOMPARE(boxes().size(), 1);
    QCOMPARE(boxes().at(0).title, QStringLiteral("No COM Port"));
    QVERIFY(child<QPushButton>("submitButton")->isEnabled());
    // The charger's empty call record shows that the refusal came before anything was sent to it.
    QVERIFY(m_bench->charger().calls().isEmpty());
}

void TestFirmwareToolWindow::helpShowsTheBasicUsage()
{
    child<QAction>("actionHelp")->trigger();
    QCOMPARE(boxes().size(), 1);
    const DialogSeam::MessageBoxRecord &box = boxes().at(0);
    QCOMPARE(box.title, QStringLiteral("Basic Usage"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
    // The help text has runs of 34 spaces between its tags, and they are compared exactly, so
    // reformatting the text in the window breaks this test.
    const QString gap(34, QLatin1Char(' '));
    QVERIFY(box.text.startsWith(QStringLiteral("<b><font size = \"5\">Brenmora Firmware Tool Basic Usage:</font></b>")
                                + gap + QStringLiteral("<font size = \"4\">") + gap + QStringLiteral("<ol>") + gap
                                + QStringLiteral("<li>Connect the USB end")));
    QVERIFY(box.text.endsWith(QStringLiteral("until this process is complete.</li>") + gap + QStringLiteral("</ol>")
                              + gap + QStringLiteral("</font>")));
    QCOMPARE(box.text.count(QStringLiteral("<li>")), 5);
    // Of the five list items, the first follows the list tag directly and the other four have a
    // line break before them, hence 4 here against 5 above.
    QCOMPARE(box.text.count(gap + QStringLiteral("<br><li>")), 4);
    QVERIFY(box.text.contains(QStringLiteral("via the \"Browse...\" button")));
}

void TestFirmwareToolWindow::exitPutsTheLegacyDeviceFileBack_data()
{
    // Each value is the object name of the widget to use; the test picks a button click or an
    // action trigger by it.
    QTest::addColumn<QString>("way");
    QTest::newRow("Close") << "closeButton";
    QTest::newRow("Exit") << "actionExit";
}

void TestFirmwareToolWindow::exitPutsTheLegacyDeviceFileBack()
{
    QFETCH(QString, way);
    QVERIFY(FirmwareTestBench::writeFile(LEGACY_DEVICE_FILE, "legacy description\r\n"));
    // QPointer turns null when the window is destroyed, so it can still be tested afterwards,
    // unlike a plain pointer.
    QPointer<BrenmoraFirmwareToolWindow> open = window();
    QSignalSpy closing(window(), &BrenmoraFirmwareToolWindow::closing);
    QSignalSpy closed(window(), &BrenmoraFirmwareToolWindow::closed);

    if (way == QStringLiteral("closeButton"))
        child<QPushButton>("closeButton")->click();
    else
        child<QAction>("actionExit")->trigger();

    // The legacy content has replaced the device file, and the legacy file itself is gone
    // afterwards.
    QCOMPARE(FirmwareTestBench::fileBytes(GlobalConstants::DEVICE_FILE_NAME), QByteArray("legacy description\r\n"));
    QVERIFY(!QFile::exists(LEGACY_DEVICE_FILE));
    QCOMPARE(closing.size(), 1);
    QCOMPARE(closed.size(), 1);
    // A window with WA_DeleteOnClose is deleted later from the event loop, not inside the click,
    // so the check has to wait.
    QTRY_VERIFY(open.isNull());
}

void TestFirmwareToolWindow::exitWithoutALegacyFileKeepsTheDeviceFile()
{
    const QByteArray description = FirmwareTestBench::fileBytes(GlobalConstants::DEVICE_FILE_NAME);
    // Were the description empty to begin with, the comparison after the exit would prove little.
    QVERIFY(!description.isEmpty());
    QSignalSpy closing(window(), &BrenmoraFirmwareToolWindow::closing);
    window()->exitProgram();
    QCOMPARE(FirmwareTestBench::fileBytes(GlobalConstants::DEVICE_FILE_NAME), description);
    // closing is emitted on this route even when there is no legacy file to put back.
    QCOMPARE(closing.size(), 1);
}

void TestFirmwareToolWindow::failedSwapKeepsTheDeviceFile_data()
{
    QTest::addColumn<QString>("legacy");
    // A legacy "file" that cannot be opened.
    QTest::newRow("a folder") << "folder";
    // Far larger than any device description: not read at all.
    QTest::newRow("a gigabyte") << "gigabyte";
#ifdef Q_OS_LINUX
    // Opens, and its read fails with an I/O error: none of it is a description.
    QTest::newRow("a read that fails") << "failing read";
#endif
}

void TestFirmwareToolWindow::failedSwapKeepsTheDeviceFile()
{
    QFETCH(QString, legacy);
    const bool huge = legacy == QLatin1String("gigabyte");
    if (huge) {
        QFile file(LEGACY_DEVICE_FILE);
        // resize sets the length to 1,073,741,824 bytes without the test having to write them. The
        // cast keeps the shift in 64-bit arithmetic.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(qint64(1) << 30));
    } else if (legacy == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(LEGACY_DEVICE_FILE));
    } else {
        // The process's memory from address 0, which is never mapped.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), LEGACY_DEVICE_FILE));
    }
    const QByteArray description = FirmwareTestBench::fileBytes(GlobalConstants::DEVICE_FILE_NAME);
    QSignalSpy closed(window(), &BrenmoraFirmwareToolWindow::closed);
    // This must come before the exit. QtTest also fails the test if no matching warning arrives,
    // so the line checks that the failed swap is reported.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("device.txt\" was kept")));

    window()->exitProgram();

    QCOMPARE(FirmwareTestBench::fileBytes(GlobalConstants::DEVICE_FILE_NAME), description);
    // The legacy entry must survive as what it was: the folder stays a folder, the link stays a
    // link, and the huge file keeps its size.
    QCOMPARE(QFileInfo(LEGACY_DEVICE_FILE).isDir(), legacy == QLatin1String("folder"));
    QCOMPARE(QFileInfo(LEGACY_DEVICE_FILE).isSymLink(), legacy == QLatin1String("failing read"));
    if (huge)
        QCOMPARE(QFileInfo(LEGACY_DEVICE_FILE).size(), qint64(1) << 30);
    // A failed swap does not hold the window open.
    QCOMPARE(closed.size(), 1);
}

void TestFirmwareToolWindow::titleBarCloseOnlyCloses()
{
    // With a legacy file in place, an exit through the button or menu would swap it in, so the
    // unchanged files below show that close() takes another route.
    QVERIFY(FirmwareTestBench::writeFile(LEGACY_DEVICE_FILE, "legacy description\r\n"));
    const QByteArray description = FirmwareTestBench::fileBytes(GlobalConstants::DEVICE_FILE_NAME);
    QSignalSpy closing(window(), &BrenmoraFirmwareToolWindow::closing);
    QSignalSpy closed(window(), &BrenmoraFirmwareToolWindow::closed);

    window()->close();

    QCOMPARE(FirmwareTestBench::fileBytes(GlobalConstants::DEVICE_FILE_NAME), description);
    QVERIFY(QFile::exists(LEGACY_DEVICE_FILE));
    // closing belongs to the exit route and must stay silent here, while closed is emitted for a
    // plain close as well.
    QCOMPARE(closing.size(), 0);
    QCOMPARE(closed.size(), 1);
}

// Widgets need a QApplication, which this macro creates before the tests run; the flash log tests
// do without one.
QTEST_MAIN(TestFirmwareToolWindow)
#include "tst_firmwaretoolwindow.moc"
