/*
 * Checks how FirmwareFlashLog builds a file name from a date and time, what it writes ahead of the
 * appended output, and where the file lands when the usual name or folder is taken. QtTest runs
 * init before and cleanup after each test function and data row. The log paths are relative, so a
 * fresh temporary folder is made the working directory each time.
 */
#include "FirmwareFlashLog.h"
#include "FirmwareTestBench.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

using FirmwareTool::FirmwareFlashLog;
using Files = FirmwareTestBench;

namespace {

// The 24-hour time 13:36:04 has to appear in the name as 1-36-4-pm, on a twelve-hour clock and
// without leading zeros.
const QDateTime AFTERNOON(QDate(2026, 12, 14), QTime(13, 36, 4));
const QString AFTERNOON_NAME = QStringLiteral("outputlog-Mon-December-14-2026--1-36-4-pm.txt");

} // namespace

class TestFirmwareFlashLog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void nameOfTheMoment_data();
    void nameOfTheMoment();
    void nameIsTheSameInEveryLanguage();
    void headerThenTheOutputAsItCame();
    void runsInTheSameSecondKeepTheirOwnLogs();
    void withoutTheLogFolderTheLogIsWrittenBesideIt();

private:
    std::unique_ptr<QTemporaryDir> m_dataDir;
    QString m_previousDir;
};

void TestFirmwareFlashLog::init()
{
    m_dataDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dataDir->isValid());
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dataDir->path()));
}

void TestFirmwareFlashLog::cleanup()
{
    // The process steps out of the temporary folder before it is removed, since some platforms
    // refuse to delete a current directory.
    QDir::setCurrent(m_previousDir);
    m_dataDir.reset();
    // The default locale is global to the process, so the German one would otherwise stay in force
    // for later tests.
    QLocale::setDefault(QLocale::system());
}

void TestFirmwareFlashLog::nameOfTheMoment_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("name");
    QTest::newRow("afternoon") << AFTERNOON << AFTERNOON_NAME;
    // Hour 0 is written as 12 am, while hour 12 in the next row stays 12 pm.
    QTest::newRow("just after midnight") << QDateTime(QDate(2027, 1, 2), QTime(0, 5, 9))
                                         << "outputlog-Sat-January-2-2027--12-5-9-am.txt";
    QTest::newRow("noon") << QDateTime(QDate(2026, 5, 31), QTime(12, 0, 0))
                          << "outputlog-Sun-May-31-2026--12-0-0-pm.txt";
}

void TestFirmwareFlashLog::nameOfTheMoment()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, name);
    QCOMPARE(FirmwareFlashLog::fileName(moment), name);
}

void TestFirmwareFlashLog::nameIsTheSameInEveryLanguage()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(FirmwareFlashLog::fileName(AFTERNOON), AFTERNOON_NAME);
}

void TestFirmwareFlashLog::headerThenTheOutputAsItCame()
{
    FirmwareFlashLog log;
    QVERIFY(log.open(QStringLiteral("C:/fw/v1.010.brenmora"), AFTERNOON));
    QCOMPARE(log.path(), QStringLiteral("logs/") + AFTERNOON_NAME);
    log.append("Bootloader Version is 2.10\n");
    // The header ends its lines with CR LF, but appended bytes must pass unchanged: a bare newline
    // stays bare and the backspaces are kept.
    log.append("Flash Write Progress  10%\b\b");
    log.close();
    QCOMPARE(Files::fileBytes(log.path()),
             "FLASHING BRENMORA FIRMWARE\r\nHex File Name: C:/fw/v1.010.brenmora\r\nOutput File Log Name : "
                 + AFTERNOON_NAME.toUtf8()
                 + "\r\n---------------------\r\n\r\nBootloader Version is 2.10\nFlash Write Progress  10%\b\b");
}

void TestFirmwareFlashLog::runsInTheSameSecondKeepTheirOwnLogs()
{
    FirmwareFlashLog first;
    FirmwareFlashLog second;
    FirmwareFlashLog third;
    QVERIFY(first.open(QStringLiteral("a.brenmora"), AFTERNOON));
    first.append("first run");
    first.close();
    QVERIFY(second.open(QStringLiteral("b.brenmora"), AFTERNOON));
    // The second log is still open here, so the third must step past a finished log and an open
    // one to reach "-3".
    QVERIFY(third.open(QStringLiteral("c.brenmora"), AFTERNOON));
    second.close();
    third.close();

    QCOMPARE(first.path(), QStringLiteral("logs/") + AFTERNOON_NAME);
    QCOMPARE(second.path(), QStringLiteral("logs/outputlog-Mon-December-14-2026--1-36-4-pm-2.txt"));
    QCOMPARE(third.path(), QStringLiteral("logs/outputlog-Mon-December-14-2026--1-36-4-pm-3.txt"));
    QVERIFY(Files::fileBytes(first.path()).endsWith("first run"));
    QVERIFY(Files::fileBytes(second.path()).contains("Hex File Name: b.brenmora\r\n"));
    // The header names the file really written, suffix included.
    QVERIFY(Files::fileBytes(second.path())
                .contains("Output File Log Name : outputlog-Mon-December-14-2026--1-36-4-pm-2.txt\r\n"));
}

void TestFirmwareFlashLog::withoutTheLogFolderTheLogIsWrittenBesideIt()
{
    // A file named "logs" keeps the folder from being made.
    QFile blocker(QStringLiteral("logs"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    FirmwareFlashLog log;
    QVERIFY(log.open(QStringLiteral("a.brenmora"), AFTERNOON));
    log.close();
    QCOMPARE(log.path(), AFTERNOON_NAME);
    QVERIFY(Files::fileBytes(AFTERNOON_NAME).startsWith("FLASHING BRENMORA FIRMWARE\r\n"));
    // canonicalPath resolves symbolic links in the temporary path, which currentPath may already
    // have done.
    QCOMPARE(QDir::currentPath(), QDir(m_dataDir->path()).canonicalPath());
}

QTEST_APPLESS_MAIN(TestFirmwareFlashLog)
#include "tst_firmwareflashlog.moc"
