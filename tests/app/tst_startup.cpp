// The real program started as a user starts it, on a virtual X server; its
// boxes are read (the text selected with the mouse) and answered with the keyboard from outside.
#include "BundleFixtures.h"
#include "Generator.h"
#include "GlobalConstants.h"
#include "PeakMemory.h"
#include "SimulatedCharger.h"
#include "SuiteFolder.h"
#include "TestSupport.h"
#include "VirtualDisplay.h"

#include <QDir>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

const QString DATA_FOLDER = QStringLiteral("Brenmora Software Suite Files");
const QString INSTALLATION_ERROR = QStringLiteral("^Installation Error$");
const QString MAIN_WINDOW = QStringLiteral("^Brenmora Software Suite For Firmware v1\\.0\\+$");
// A broken download's bundle: one line with no end, far longer than any
// header, in a file no larger than a download.
const qint64 ENDLESS_LINE_LENGTH = 24 * 1024 * 1024;
// A bundle larger than any download, its master.vq of ordinary lines.
const qint64 LARGE_BUNDLE_SIZE = 48 * 1024 * 1024;
// What a start may read before its first window: headers, not whole bundles.
const qint64 START_READ_LIMIT = 8 * 1024 * 1024;
// What a start may hold at its first window beyond a plain start: far below
// what a large bundle takes once read.
const qint64 START_PEAK_MARGIN = 16 * 1024 * 1024;
// Twice what any device description may hold.
const qint64 OVERSIZED_DEVICE_DESCRIPTION = 2 * GlobalConstants::LARGEST_DEVICE_DESCRIPTION;
// Newest bundles that start-up refuses whole, each as "v1.050.brenmora"
// beside the whole one; the kinds that are no plain file are named as in
// BundleFixtures::makeNotPlain.
const QStringList REFUSED_NEWEST{QStringLiteral("oversized device description"), QStringLiteral("folder bundle"),
                                 QStringLiteral("pipe bundle"), QStringLiteral("endless device bundle"),
                                 QStringLiteral("failing read bundle")};

// Every entry of a folder, files with their bytes, folders empty.
QMap<QString, QByteArray> entriesOf(const QString &folder, const QString &skipped = QString())
{
    QMap<QString, QByteArray> entries;
    for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (name != skipped)
            entries.insert(name, BundleFixtures::readFile(QDir(folder).filePath(name)));
    }
    return entries;
}

// What the person sees and does: a window's title, a piece of its text (empty:
// not read), and the keys pressed; or a click on the File menu before the keys;
// or the window's close button in its title bar.
struct Step
{
    QString title;
    QString text;
    QStringList keys;
    bool openFileMenu = false;
    bool closeFromTitleBar = false;
};

// Every start has the 1 MiB stack of a Windows program's main thread: the shell
// sets the limit and becomes the program, under the same process id.
void start(QProcess &suite, const QProcessEnvironment &environment, const QString &folder, const QStringList &arguments)
{
    suite.setProcessEnvironment(environment);
    suite.setWorkingDirectory(folder);
    suite.setProcessChannelMode(QProcess::MergedChannels);
    const QString smallStack = QStringLiteral("ulimit -s 1024 && exec \"$0\" \"$@\"");
    suite.start(QStringLiteral("/bin/sh"),
                QStringList{QStringLiteral("-c"), smallStack, QStringLiteral(BRENMORA_SUITE_BINARY)} + arguments);
}

// The sample bundle as the newest one, its master.vq giving the largest screen
// timeout (30 minutes) as `maximum`; empty when master.vq has no such field.
QByteArray withScreenTimeoutMaximum(const QByteArray &maximum)
{
    QByteArray master = BundleFixtures::readFile(TestSupport::sourceDataDir() + QStringLiteral("/vq/master.vq"));
    const QByteArray field = "screen_timeout; // num, 5, 0, 30,";
    if (!master.contains(field))
        return QByteArray();
    return BundleFixtures::sampleWithSection("1.300", "master.vq",
                                             master.replace(field, "screen_timeout; // num, 5, 0, " + maximum + ","));
}

// `depth` groups "(0+" ... ")" around 30: 30 itself.
QByteArray nestedThirty(int depth)
{
    return QByteArray("(0+").repeated(depth) + "30" + QByteArray(")").repeated(depth);
}

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class tst_Startup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startUp_data();
    void startUp();
    void firmwareOnlyFlash_data();
    void firmwareOnlyFlash();

private:
    static void layOut(const QString &root, const QStringList &contents);

    std::unique_ptr<VirtualDisplay> display;
    // What a start with one whole bundle holds when its window shows.
    qint64 plainStartPeak = 0;
    // What that start leaves in the data folder.
    QMap<QString, QByteArray> plainStartFolder;
};

void tst_Startup::initTestCase()
{
    display = std::make_unique<VirtualDisplay>();
    QVERIFY2(display->problem().isEmpty(), qPrintable(display->problem()));

    QTemporaryDir root;
    layOut(root.path(), {QStringLiteral("folder"), QStringLiteral("bundle"), QStringLiteral("vrel.exe")});
    QProcess suite;
    start(suite, display->environment(), root.path(), {});
    QVERIFY(suite.waitForStarted());
    const QString window = display->waitForWindow(suite.processId(), MAIN_WINDOW);
    QVERIFY2(!window.isEmpty(), suite.readAll().constData());
    plainStartPeak = PeakMemory::bytes(suite.processId());
    QVERIFY(plainStartPeak > 0);
    display->click(window, 18, 12);
    display->pressKeys(window, {QStringLiteral("Up"), QStringLiteral("Return")});
    QVERIFY2(suite.waitForFinished(60000), "the program did not end");
    plainStartFolder = entriesOf(root.filePath(DATA_FOLDER));
}

// Contents: "folder", "bundle", "old bundle", "new bundle" (needs a newer
// program), "cut bundle" (the newest, cut inside its firmware image), "endless
// bundle" (the newest, one endless line), "endless section bundle" (the
// newest, a whole header and then one endless line in its first section),
// "large bundle" (the newest, larger than any download), "master.vq",
// "large master.vq" (larger than any bundle unpacks), "vrel.exe", "device.txt",
// "nested formula bundle", "deep formula bundle", "long formula bundle" (the
// newest, a limit of its master.vq a formula nested 40 or 10000 deep, or of
// 10000 terms); and the refused newest bundles of REFUSED_NEWEST: "oversized
// device description" (the sample bundle whose overwriting device description
// is twice its bound), "folder bundle", "pipe bundle", "endless device bundle",
// "failing read bundle".
void tst_Startup::layOut(const QString &root, const QStringList &contents)
{
    if (!contents.contains(QStringLiteral("folder")))
        return;
    QDir(root).mkdir(DATA_FOLDER);
    const QString data = root + QLatin1Char('/') + DATA_FOLDER + QLatin1Char('/');
    if (contents.contains(QStringLiteral("bundle")))
        QVERIFY(BundleFixtures::writeFile(data + QStringLiteral("v1.010.brenmora"), BundleFixtures::sampleBundle()));
    if (contents.contains(QStringLiteral("old bundle")))
        QVERIFY(BundleFixtures::writeFile(data + QStringLiteral("v1.005.brenmora"),
                                          BundleFixtures::sampleWithHeader("1.005", "1.000")));
    if (contents.contains(QStringLiteral("new bundle")))
        QVERIFY(BundleFixtures::writeFile(data + QStringLiteral("v1.200.brenmora"),
                                          BundleFixtures::sampleWithHeader("1.200", "2.000")));
    if (contents.contains(QStringLiteral("cut bundle"))) {
        const QByteArray whole = BundleFixtures::sampleWithHeader("1.300", "1.000");
        QVERIFY(BundleFixtures::writeFile(data + QStringLiteral("v1.300.brenmora"),
                                          whole.left(whole.indexOf("////// brenmora_fw") + 400)));
    }
    if (contents.contains(QStringLiteral("endless bundle")))
        QVERIFY(BundleFixtures::writeFile(data + QStringLiteral("v1.300.brenmora"), QByteArray(ENDLESS_LINE_LENGTH, 'x')));
    if (contents.contains(QStringLiteral("endless section bundle"))) {
        const QByteArray whole = BundleFixtures::sampleWithHeader("1.300", "1.000");
        QVERIFY(BundleFixtures::writeFile(data + QStringLiteral("v1.300.brenmora"),
                                          whole.left(whole.indexOf("//////")) + "////// master.vq //////\n"
                                              + QByteArray(ENDLESS_LINE_LENGTH, 'x') + "\n"
                                              + whole.mid(whole.indexOf("//////"))));
    }
    if (contents.contains(QStringLiteral("oversized device description")))
        QVERIFY(BundleFixtures::writeFile(data + QStringLiteral("v1.050.brenmora"),
                                          BundleFixtures::sampleWithSection(
                                              "1.050", "device_overwrite_profiles.txt",
                                              BundleFixtures::deviceDescriptionLines(OVERSIZED_DEVICE_DESCRIPTION))));
    for (const QString &kind : contents) {
        if (REFUSED_NEWEST.contains(kind) && kind.endsWith(QLatin1String(" bundle")))
            QVERIFY(BundleFixtures::makeNotPlain(data + QStringLiteral("v1.050.brenmora"), kind.chopped(7)));
    }
    const QList<QPair<QString, QByteArray>> formulaBundles{
        {QStringLiteral("nested formula bundle"), nestedThirty(40)},
        {QStringLiteral("deep formula bundle"), nestedThirty(10000)},
        {QStringLiteral("long formula bundle"), "30" + QByteArray("+0").repeated(9999)}};
    for (const auto &formulaBundle : formulaBundles) {
        if (!contents.contains(formulaBundle.first))
            continue;
        const QByteArray bundle = withScreenTimeoutMaximum(formulaBundle.second);
        QVERIFY(!bundle.isEmpty());
        QVERIFY(BundleFixtures::writeFile(data + QStringLiteral("v1.300.brenmora"), bundle));
    }
    const QByteArray master = BundleFixtures::readFile(TestSupport::sourceDataDir() + QStringLiteral("/vq/master.vq"));
    if (contents.contains(QStringLiteral("large bundle")))
        QVERIFY(BundleFixtures::writeLargeBundle(data + QStringLiteral("v1.500.brenmora"),
                                                 BundleFixtures::sampleWithHeader("1.500", "1.000")
                                                     + "////// master.vq //////\n" + master + "\n",
                                                 LARGE_BUNDLE_SIZE));
    if (contents.contains(QStringLiteral("master.vq")))
        QVERIFY(BundleFixtures::writeFile(data + QStringLiteral("master.vq"), master));
    if (contents.contains(QStringLiteral("large master.vq")))
        QVERIFY(TestSupport::writeLargeFile(data + QStringLiteral("master.vq"), master + "\n",
                                            HParser::Generator::LARGEST_FILE + 1));
    if (contents.contains(QStringLiteral("vrel.exe")))
        QVERIFY(BundleFixtures::writeFile(data + QStringLiteral("vrel.exe"), "#!/bin/sh\nexit 1\n"));
    if (contents.contains(QStringLiteral("device.txt")))
        QVERIFY(QFile::copy(TestSupport::sourceDataDir() + QStringLiteral("/device/device_keep_profiles.txt"),
                            data + QStringLiteral("device.txt")));
    // Manual update notices: no first-run question, no network.
    QVERIFY(BundleFixtures::writeFile(data + QStringLiteral("config.txt"), "automatic_updates false\r\n"));
}

void tst_Startup::startUp_data()
{
    QTest::addColumn<QStringList>("contents");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("savedProfilesMade");
    QTest::addColumn<QString>("output"); // what the program says on its way out; empty: not looked at

    const Step okMasterMissing{INSTALLATION_ERROR, QStringLiteral("The file \"master.vq\" could not be found."), {QStringLiteral("Return")}};
    const Step declineDownload{QStringLiteral("^No Bundles$"), QStringLiteral("No valid bundles were found!"), {QStringLiteral("Escape")}};
    const Step declineOutdated{QStringLiteral("^Outdated Bundle$"), QStringLiteral("Your bundle is out-of-date"), {QStringLiteral("Escape")}};
    const QStringList installed{QStringLiteral("folder"), QStringLiteral("bundle"), QStringLiteral("vrel.exe"), QStringLiteral("device.txt")};
    const Step exitByMenu{MAIN_WINDOW, QString(), {QStringLiteral("Up"), QStringLiteral("Return")}, true};

    QTest::newRow("no data folder")
        << QStringList{} << QStringList{}
        << QList<Step>{{INSTALLATION_ERROR, QStringLiteral("The folder Brenmora Software Suite Files could not be found."), {QStringLiteral("Return")}}}
        << 1 << false << QString();
    QTest::newRow("no bundle, no master.vq")
        << QStringList{QStringLiteral("folder"), QStringLiteral("vrel.exe"), QStringLiteral("device.txt")} << QStringList{}
        << QList<Step>{declineDownload, okMasterMissing} << 1 << false << QString();
    QTest::newRow("no vrel.exe")
        << QStringList{QStringLiteral("folder"), QStringLiteral("bundle"), QStringLiteral("device.txt")} << QStringList{}
        << QList<Step>{{INSTALLATION_ERROR, QStringLiteral("The executable vrel.exe could not be found."), {QStringLiteral("Return")}}}
        << 1 << true << QString();
    // Every unpacked bundle brings its device description, so these start from
    // an earlier installation's structure file and decline the download.
    QTest::newRow("no device.txt")
        << QStringList{QStringLiteral("folder"), QStringLiteral("master.vq"), QStringLiteral("vrel.exe")} << QStringList{}
        << QList<Step>{declineDownload, {INSTALLATION_ERROR, QStringLiteral("The file device.txt could not be found."), {QStringLiteral("Return")}}}
        << 1 << true << QString();
    QTest::newRow("neither vrel.exe nor device.txt: only the first box")
        << QStringList{QStringLiteral("folder"), QStringLiteral("master.vq")} << QStringList{}
        << QList<Step>{declineDownload, {INSTALLATION_ERROR, QStringLiteral("The executable vrel.exe"), {QStringLiteral("Return")}}}
        << 1 << true << QString();
    QTest::newRow("no compatible bundle")
        << QStringList{QStringLiteral("folder"), QStringLiteral("old bundle"), QStringLiteral("vrel.exe"), QStringLiteral("device.txt")}
        << QStringList{}
        << QList<Step>{declineOutdated, okMasterMissing}
        << 1 << false << QString();
    // Passed over without a question: the whole bundle beside it brings every file start-up needs.
    QTest::newRow("newest bundle cut short")
        << QStringList{QStringLiteral("folder"), QStringLiteral("bundle"), QStringLiteral("cut bundle"), QStringLiteral("vrel.exe")}
        << QStringList{} << QList<Step>{exitByMenu} << 0 << true << QString();
    QTest::newRow("newest bundle with an endless section line")
        << QStringList{QStringLiteral("folder"), QStringLiteral("bundle"), QStringLiteral("endless section bundle"),
                       QStringLiteral("vrel.exe")}
        << QStringList{} << QList<Step>{exitByMenu} << 0 << true << QString();
    // No whole bundle at all: the question for a folder without one.
    QTest::newRow("only a cut bundle")
        << QStringList{QStringLiteral("folder"), QStringLiteral("cut bundle"), QStringLiteral("vrel.exe"), QStringLiteral("device.txt")}
        << QStringList{} << QList<Step>{declineDownload, okMasterMissing} << 1 << false << QString();
    // Refused before anything of it is written: the whole bundle below it is
    // used, with no question, on a fresh data folder and over an earlier installation.
    for (const QString &refused : REFUSED_NEWEST) {
        QTest::newRow(qPrintable(QStringLiteral("newest bundle: ") + refused))
            << QStringList{QStringLiteral("folder"), QStringLiteral("bundle"), refused, QStringLiteral("vrel.exe")}
            << QStringList{} << QList<Step>{exitByMenu} << 0 << true << QString();
        QTest::newRow(qPrintable(QStringLiteral("newest bundle: ") + refused + QStringLiteral(", installed before")))
            << QStringList{QStringLiteral("folder"), QStringLiteral("bundle"), refused, QStringLiteral("vrel.exe"),
                           QStringLiteral("device.txt"), QStringLiteral("master.vq")}
            << QStringList{} << QList<Step>{exitByMenu} << 0 << true << QString();
    }
    QTest::newRow("newest bundle one endless line")
        << QStringList{QStringLiteral("folder"), QStringLiteral("bundle"), QStringLiteral("endless bundle"), QStringLiteral("vrel.exe"),
                       QStringLiteral("device.txt")}
        << QStringList{} << QList<Step>{exitByMenu} << 0 << true << QString();
    // Passed over unread, as a cut one: nothing of it is unpacked.
    QTest::newRow("newest bundle larger than any download")
        << QStringList{QStringLiteral("folder"), QStringLiteral("bundle"), QStringLiteral("large bundle"), QStringLiteral("vrel.exe")}
        << QStringList{} << QList<Step>{exitByMenu} << 0 << true << QString();
    // No bundle to unpack over it: the structure file is refused before it is read.
    QTest::newRow("master.vq larger than any bundle unpacks")
        << QStringList{QStringLiteral("folder"), QStringLiteral("large master.vq"), QStringLiteral("vrel.exe"),
                       QStringLiteral("device.txt")}
        << QStringList{} << QList<Step>{declineDownload} << 1 << true << QStringLiteral("master.vq is at most 64 MiB");
    // Compiled and evaluated in what their length takes, on a Windows main thread's stack.
    const QList<QPair<QString, QString>> formulaRows{
        {QStringLiteral("nested formula bundle"), QStringLiteral("a limit of the newest bundle nested 40 deep")},
        {QStringLiteral("deep formula bundle"), QStringLiteral("a limit of the newest bundle nested 10000 deep")},
        {QStringLiteral("long formula bundle"), QStringLiteral("a limit of the newest bundle 10000 terms long")}};
    for (const auto &row : formulaRows) {
        QTest::newRow(qPrintable(row.second))
            << QStringList{QStringLiteral("folder"), QStringLiteral("bundle"), row.first, QStringLiteral("vrel.exe")}
            << QStringList{} << QList<Step>{exitByMenu} << 0 << true << QString();
    }
    QTest::newRow("software too old for every bundle")
        << QStringList{QStringLiteral("folder"), QStringLiteral("new bundle"), QStringLiteral("vrel.exe"), QStringLiteral("device.txt")}
        << QStringList{}
        << QList<Step>{{QStringLiteral("^Software Update Required$"), QStringLiteral("1.200"), {QStringLiteral("Return")}}, declineDownload, okMasterMissing}
        << 1 << false << QString();
    QTest::newRow("-f after another argument: the firmware tool alone, closed")
        << installed << QStringList{QStringLiteral("-x"), QStringLiteral("-f")}
        << QList<Step>{{QStringLiteral("^Brenmora Firmware Tool$"), QString(), {QStringLiteral("Up"), QStringLiteral("Return")}, true}}
        << 0 << true << QString();
    QTest::newRow("-f: the firmware tool closed from its title bar")
        << installed << QStringList{QStringLiteral("-f")}
        << QList<Step>{{QStringLiteral("^Brenmora Firmware Tool$"), QString(), {}, false, true}} << 0 << true << QString();
    QTest::newRow("-F is no firmware-only mode")
        << installed << QStringList{QStringLiteral("-F")} << QList<Step>{exitByMenu} << 0 << true << QString();
    QTest::newRow("--f is no firmware-only mode")
        << installed << QStringList{QStringLiteral("--f")} << QList<Step>{exitByMenu} << 0 << true << QString();
}

void tst_Startup::startUp()
{
    QFETCH(QStringList, contents);
    QFETCH(QStringList, arguments);
    QFETCH(QList<Step>, steps);
    QFETCH(int, exitCode);
    QFETCH(bool, savedProfilesMade);
    QFETCH(QString, output);

    if (contents.contains(QStringLiteral("failing read bundle")) && !BundleFixtures::canMakeNotPlain(QStringLiteral("failing read")))
        QSKIP("this system has no plain file whose reads fail");
    QTemporaryDir root;
    layOut(root.path(), contents);
    const QStringList before = QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    QProcess suite;
    start(suite, display->environment(), root.path(), arguments);
    QVERIFY(suite.waitForStarted());

    bool firstWindow = true;
    for (const Step &step : steps) {
        const QString window = display->waitForWindow(suite.processId(), step.title);
        QVERIFY2(!window.isEmpty(), qPrintable(QStringLiteral("no window titled %1; output: %2")
                                                   .arg(step.title, QString::fromLocal8Bit(suite.readAll()))));
        if (firstWindow) {
            const qint64 read = TestSupport::bytesReadBy(suite.processId());
            QVERIFY2(read >= 0 && read < START_READ_LIMIT, qPrintable(QString::number(read)));
            const qint64 peak = PeakMemory::bytes(suite.processId());
            QVERIFY2(peak > 0 && peak < plainStartPeak + START_PEAK_MARGIN,
                     qPrintable(QStringLiteral("%1 after a plain start's %2").arg(peak).arg(plainStartPeak)));
            firstWindow = false;
        }
        if (!step.text.isEmpty()) {
            const QString text = display->selectBoxText(window);
            QVERIFY2(text.contains(step.text), qPrintable(text));
        }
        if (step.openFileMenu)
            display->click(window, 18, 12);
        if (step.closeFromTitleBar)
            display->run(QStringLiteral(TITLE_BAR_CLOSE), {window});
        else
            display->pressKeys(window, step.keys);
    }

    QVERIFY2(suite.waitForFinished(60000), "the program did not end");
    QCOMPARE(suite.exitStatus(), QProcess::NormalExit);
    QCOMPARE(suite.exitCode(), exitCode);
    if (!output.isEmpty()) {
        const QString said = QString::fromLocal8Bit(suite.readAll());
        QVERIFY2(said.contains(output), qPrintable(said));
    }
    // What start-up unpacked came from the whole bundle.
    if (contents.contains(QStringLiteral("large bundle")))
        QVERIFY(QFileInfo(root.filePath(DATA_FOLDER + QStringLiteral("/master.vq"))).size() < 1024 * 1024);
    // A formula's bundle was the one taken.
    if (!contents.filter(QStringLiteral("formula bundle")).isEmpty())
        QVERIFY(!BundleFixtures::readFile(root.filePath(DATA_FOLDER + QStringLiteral("/master.vq")))
                     .contains("screen_timeout; // num, 5, 0, 30,"));
    // A refused newest bundle wrote nothing: the folder is as the whole one alone makes it.
    if (std::any_of(REFUSED_NEWEST.cbegin(), REFUSED_NEWEST.cend(),
                    [&contents](const QString &refused) { return contents.contains(refused); }))
        QCOMPARE(entriesOf(root.filePath(DATA_FOLDER), QStringLiteral("v1.050.brenmora")), plainStartFolder);
    if (!contents.contains(QStringLiteral("folder")))
        QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    else
        QCOMPARE(QDir(root.filePath(DATA_FOLDER)).exists(QStringLiteral("saved_profiles")), savedProfilesMade);
}

// "-f" with a flash: typed in as a keyboard user does (the bundle's path, then
// Tab to the port list and back to "Update Firmware"), then File, Exit, or the
// title bar's close button.
void tst_Startup::firmwareOnlyFlash_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("fromTitleBar");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("resets");
    QTest::newRow("verified: the charger is reset, exit code 0") << "verified" << QString() << false << 0 << 1;
    QTest::newRow("verify fails: no reset, exit code 2") << "failure box" << "error verify" << false << 2 << 0;
    // Left while the flasher holds the port: nothing was flashed, and the
    // flasher ends with the program, so the port is free for the next one.
    QTest::newRow("left by File, Exit during the run: exit code 2")
        << "left while running" << "hang" << false << 2 << 0;
    QTest::newRow("closed from the title bar during the run: exit code 2")
        << "left while running" << "hang" << true << 2 << 0;
}

void tst_Startup::firmwareOnlyFlash()
{
    QFETCH(QString, ending);
    QFETCH(QString, fault);
    QFETCH(bool, fromTitleBar);
    QFETCH(int, exitCode);
    QFETCH(int, resets);
    SimulatedCharger charger;
    QVERIFY(charger.isValid());
    QVERIFY(charger.attach());
    if (!fault.isEmpty())
        charger.queueFault(fault);
    SuiteFolder folder;
    QVERIFY(folder.isValid());

    QProcess suite;
    start(suite, display->environment(), QDir::currentPath(), {QStringLiteral("-f")});
    QVERIFY(suite.waitForStarted());

    const QString tool = display->waitForWindow(suite.processId(), QStringLiteral("^Brenmora Firmware Tool$"));
    QVERIFY2(!tool.isEmpty(), suite.readAll().constData());
    display->typeText(tool, TestSupport::buildDataDir() + QStringLiteral("/v1.010.brenmora"));
    display->pressKeys(tool, {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab")});
    display->typeText(tool, charger.portName());
    display->pressKeys(tool, {QStringLiteral("shift+Tab"), QStringLiteral("space")});

    if (ending == QLatin1String("verified")) {
        QTRY_COMPARE_WITH_TIMEOUT(charger.state().firmwareVersion(), QStringLiteral("1.010"), 120000);
    } else if (ending == QLatin1String("failure box")) {
        const QString box = display->waitForWindow(suite.processId(), QStringLiteral("^Flashing Error!$"));
        QVERIFY2(!box.isEmpty(), suite.readAll().constData());
        display->pressKeys(box, {QStringLiteral("Return")});
        QVERIFY(display->waitUntilClosed(box));
    } else {
        // The flasher has the port open once it logged its call.
        QTRY_VERIFY_WITH_TIMEOUT(!charger.calls().isEmpty()
                                     && charger.calls().last().value(QStringLiteral("exit")) == "hang",
                                 60000);
    }
    // The reset comes with the verified flash, before the tool can be left.
    QTRY_COMPARE_WITH_TIMEOUT(charger.state().resetCount(), resets, 120000);
    if (fromTitleBar) {
        display->run(QStringLiteral(TITLE_BAR_CLOSE), {tool});
    } else {
        display->click(tool, 18, 12);
        display->pressKeys(tool, {QStringLiteral("Up"), QStringLiteral("Return")});
    }

    QVERIFY2(suite.waitForFinished(60000), "the program did not end");
    QCOMPARE(suite.exitStatus(), QProcess::NormalExit);
    QCOMPARE(charger.state().resetCount(), resets);
    QVERIFY2(suite.exitCode() == exitCode, suite.readAll().constData());
    QCOMPARE(charger.state().bootloaderMode(), resets == 0);
    // No flasher of the program outlives it: the charger's port opens for whoever comes next.
    QSerialPort port(charger.portPath());
    QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
}

QTEST_GUILESS_MAIN(tst_Startup)
#include "tst_startup.moc"
