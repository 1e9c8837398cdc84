#include "ActionCost.h"
#include "Generator.h"
#include "GlobalConstants.h"
#include "HEXManager.h"
#include "ImportProfilesMain.h"
#include "ListedProfile.h"
#include "MainWindow.h"
#include "ProfileSettings.h"
#include "ProfilesXMLFile.h"
#include "ResidentMemory.h"
#include "StartedWindow.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "UploadDownloadManager.h"

#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <vector>

using HEXGeneratorParser::HEXManager;
using UploadDownload::UploadDownloadManager;

// What the user waits for in the started main window, as the window does it
// from its own managers to the painted list: a charger read (the disconnect's
// return to the master structure, both HEX passes, the entries), an XML import
// through the button beside the list, and the resident memory over many reads.
class BenchMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void readThroughWindow_data();
    void readThroughWindow();
    void importThroughWindow_data();
    void importThroughWindow();
    void residentMemoryOverReads();

private:
    // The window started, with the managers the benchmarks work.
    bool startWindow();
    // An XML file of `count` profiles, written once by the program's own writer.
    QString xmlFileOf(int count);
    // The list replaced by the file's profiles through the button beside the list.
    void importThroughButton(const QString &path);
    // What Disconnect and a read of the charger's image do in the window, the
    // read handed over as the link hands it once the flasher is done: the window
    // is connected after it, and no unsaved work is left behind.
    void readFromCharger();
    // Control back in the event loop: deletions, polish, layout and painting done.
    static void settle();
    int listedProfiles() const;

    StartedWindow started;
    HEXManager *hexManager = nullptr;
    UploadDownloadManager *linkManager = nullptr;
    QTemporaryDir files;
};

void BenchMainWindow::initTestCase()
{
    QVERIFY(files.isValid());
    QVERIFY(startWindow());
}

bool BenchMainWindow::startWindow()
{
    if (!started.start())
        return false;
    hexManager = started.window->findChild<HEXManager *>();
    linkManager = started.window->findChild<UploadDownloadManager *>();
    return hexManager && linkManager;
}

void BenchMainWindow::cleanupTestCase()
{
    started.stop();
}

QString BenchMainWindow::xmlFileOf(int count)
{
    const QString path = files.filePath(QStringLiteral("profiles_%1.xml").arg(count));
    if (QFile::exists(path))
        return path;
    HParser::Generator *generator = started.window->settingsGenerator();
    ImportProfiles::ImportProfilesMain importer(generator);
    XMLGeneratorParser::ProfilesXMLFile xmlFile(generator, &importer);
    const QStringList chemistries = {QStringLiteral("Lithium"), QStringLiteral("Nickel"), QStringLiteral("Lead")};
    std::vector<std::unique_ptr<ProfileSettings>> made;
    QList<ListedProfile> list;
    for (int id = 0; id < count; ++id) {
        made.push_back(std::make_unique<ProfileSettings>());
        if (!made.back()->createFromChemistry(chemistries.at(id % chemistries.size()), generator))
            return QString();
        made.back()->structSettings->getSetting(QStringLiteral("title"))->setStringValue(QStringLiteral("Profile %1").arg(id));
        list << ListedProfile{made.back().get(), true, id == 0};
    }
    return xmlFile.write(path, list, false) ? path : QString();
}

void BenchMainWindow::importThroughButton(const QString &path)
{
    started.answerer->answerFileDialogs({path});
    if (listedProfiles() > 0)
        started.answerer->answerBoxes({QStringLiteral("Replace Profiles")});
    started.window->findChild<QPushButton *>(QStringLiteral("openProfilesXML"))->click();
    settle();
}

void BenchMainWindow::readFromCharger()
{
    started.window->onDisconnectAndReset();
    linkManager->importFSElements();
    settle();
}

void BenchMainWindow::settle()
{
    for (int pass = 0; pass < 2; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

int BenchMainWindow::listedProfiles() const
{
    return started.window->findChild<QListWidget *>(QStringLiteral("profileNamesList"))->count();
}

// A third and all of what the sample charger holds, to show the cost per profile.
void BenchMainWindow::readThroughWindow_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("6") << 6;
    QTest::newRow("18") << 18;
}

void BenchMainWindow::readThroughWindow()
{
    QFETCH(int, count);
    const QString xml = xmlFileOf(count);
    QVERIFY(!xml.isEmpty());
    importThroughButton(xml);
    QCOMPARE(listedProfiles(), count);
    // The charger's image as the flasher leaves it, written by the program's own HEX writer.
    QVERIFY(hexManager->writeProfilesToHEX(GlobalConstants::READ_HEX_FILE_NAME));
    qInfo("%d profiles in the image", count);
    QBENCHMARK {
        readFromCharger();
    }
    measureCost([this] { readFromCharger(); });
    QCOMPARE(listedProfiles(), count);
}

// The sample charger's list, a list of the largest charger's size, and the
// most an entry list is ever handed; and the largest charger's list again
// once the list held the most, which must cost no more than before.
void BenchMainWindow::importThroughWindow_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("heldBefore");
    QTest::newRow("18") << 18 << 0;
    QTest::newRow("51") << 51 << 0;
    QTest::newRow("255") << 255 << 0;
    QTest::newRow("51-after-255") << 51 << 255;
}

void BenchMainWindow::importThroughWindow()
{
    QFETCH(int, count);
    QFETCH(int, heldBefore);
    const QString xml = xmlFileOf(count);
    QVERIFY(!xml.isEmpty());
    // Into the window as started, before any charger link, as the list's own import.
    started.stop();
    QVERIFY(startWindow());
    if (heldBefore > 0) {
        const QString before = xmlFileOf(heldBefore);
        QVERIFY(!before.isEmpty());
        importThroughButton(before);
        importThroughButton(xml);
    }
    QBENCHMARK {
        importThroughButton(xml);
    }
    measureCost([&] { importThroughButton(xml); });
    QCOMPARE(listedProfiles(), count);
}

// Each read replaces the list; what the replaced list held must be given back.
void BenchMainWindow::residentMemoryOverReads()
{
    const QString xml = xmlFileOf(18);
    QVERIFY(!xml.isEmpty());
    importThroughButton(xml);
    QVERIFY(hexManager->writeProfilesToHEX(GlobalConstants::READ_HEX_FILE_NAME));
    for (int reads = 1; reads <= 100; ++reads) {
        readFromCharger();
        if (reads == 10 || reads == 100)
            qInfo("resident after %d reads: %s kB", reads, residentKilobytes().constData());
    }
    QCOMPARE(listedProfiles(), 18);
}

QTEST_MAIN(BenchMainWindow)
#include "bench_mainwindow.moc"
