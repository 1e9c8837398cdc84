/*
 * Checks which port changes COMDeviceWatcher reports, and in which order, by comparing what it
 * sees from one poll to the next. Ports plugged before the watcher is built and started are its
 * starting point; what is plugged or unplugged after start() is a change for the next poll to
 * find. Apart from the last test, the tests poll by calling onTimerFired() themselves and never
 * enter the event loop, so no poll comes at an unexpected moment. A recorder turns both signals
 * into one ordered list, which the tests then compare.
 */
#include "COMDeviceWatcher.h"
#include "OwnMethods.h"
#include "SimulatedPorts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Ports come and go through the simulated-port announcements; each announced
// port needs an existing path, so every port gets a small file of its own.
class TestCOMDeviceWatcher : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void signalsAndSlotInTheirOrder();
    void portPresentAtStartIsNeverAdded();
    void pollWithoutChangeReportsNothing();
    void pluggedPortIsReportedOnceByTheNextPoll();
    void unpluggedPortIsReportedOnceByTheNextPoll();
    void portThatVanishesAndReturnsBetweenPollsIsNotReported();
    void twoNewPortsComeInOneList();
    void addedIsReportedBeforeRemoved();
    void portWhoseOtherFieldsChangeIsNeitherAddedNorRemoved();
    void timerPollsOnItsOwnUntilStopped();

private:
    void plug(const QString &name);
    void unplug(const QString &name);
    void connectRecorder(COMDeviceWatcher &watcher);
    static QStringList names(const QList<QextPortInfo> &ports);

    // Holds the port files and ports.txt, so it has to live as long as the test that plugs them.
    std::unique_ptr<QTemporaryDir> m_dir;
    // One entry for each signal, in order of arrival: "added" or "removed" with the sorted port
    // names. A size of 1 therefore also proves that the other signal stayed silent.
    QList<QPair<QString, QStringList>> m_reports;
};

void TestCOMDeviceWatcher::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Set before a test plugs a port or builds a watcher, so that both work with this test's own
    // announcements.
    qputenv(SimulatedPorts::ANNOUNCEMENT_VARIABLE, QFile::encodeName(m_dir->filePath("ports.txt")));
    m_reports.clear();
}

void TestCOMDeviceWatcher::cleanup()
{
    // The variable goes first, so it never names a file in a directory already deleted.
    qunsetenv(SimulatedPorts::ANNOUNCEMENT_VARIABLE);
    m_dir.reset();
}

// Opening for writing creates the empty file that the announcement needs. A failing QVERIFY here
// leaves this helper, not the test that called it.
void TestCOMDeviceWatcher::plug(const QString &name)
{
    const QString path = m_dir->filePath(name);
    QFile terminal(path);
    QVERIFY(terminal.open(QIODevice::WriteOnly));
    QVERIFY(SimulatedPorts::announce({name, path}));
}

void TestCOMDeviceWatcher::unplug(const QString &name)
{
    QVERIFY(SimulatedPorts::withdraw(name));
}

QStringList TestCOMDeviceWatcher::names(const QList<QextPortInfo> &ports)
{
    QStringList result;
    for (const QextPortInfo &port : ports)
        result.append(port.portName);
    // Sorted, so that comparisons do not depend on the order in which the watcher lists the ports.
    result.sort();
    return result;
}

// Watcher and test share a thread, so the lambdas run inside the emitting call and a report is in
// m_reports once onTimerFired() returns. Connect before start() to miss nothing.
void TestCOMDeviceWatcher::connectRecorder(COMDeviceWatcher &watcher)
{
    connect(&watcher, &COMDeviceWatcher::devicesAdded, this,
            [this](const QList<QextPortInfo> &ports) { m_reports.append({QStringLiteral("added"), names(ports)}); });
    connect(&watcher, &COMDeviceWatcher::devicesRemoved, this, [this](const QList<QextPortInfo> &ports) {
        m_reports.append({QStringLiteral("removed"), names(ports)});
    });
}

// Compares order as well as content, so adding, renaming or moving a signal or slot fails here.
// The strings are normalised signatures, without const and reference.
void TestCOMDeviceWatcher::signalsAndSlotInTheirOrder()
{
    QCOMPARE(ownMethods(COMDeviceWatcher::staticMetaObject),
             (QByteArrayList{"devicesAdded(QList<QextPortInfo>)", "devicesRemoved(QList<QextPortInfo>)",
                             "onTimerFired()"}));
}

void TestCOMDeviceWatcher::portPresentAtStartIsNeverAdded()
{
    plug(QStringLiteral("COM3"));
    COMDeviceWatcher watcher;
    connectRecorder(watcher);
    watcher.start();
    watcher.onTimerFired();
    QVERIFY(m_reports.isEmpty());
}

void TestCOMDeviceWatcher::pollWithoutChangeReportsNothing()
{
    COMDeviceWatcher watcher;
    connectRecorder(watcher);
    watcher.start();
    watcher.onTimerFired();
    watcher.onTimerFired();
    QVERIFY(m_reports.isEmpty());
}

void TestCOMDeviceWatcher::pluggedPortIsReportedOnceByTheNextPoll()
{
    COMDeviceWatcher watcher;
    connectRecorder(watcher);
    watcher.start();
    plug(QStringLiteral("COM5"));
    // Plugging alone reports nothing; a poll has to notice it.
    QVERIFY(m_reports.isEmpty());
    watcher.onTimerFired();
    // The second poll sees the same ports as the first and must add no report.
    watcher.onTimerFired();
    QCOMPARE(m_reports.size(), 1);
    QCOMPARE(m_reports.first().first, QStringLiteral("added"));
    QCOMPARE(m_reports.first().second, QStringList{QStringLiteral("COM5")});
}

void TestCOMDeviceWatcher::unpluggedPortIsReportedOnceByTheNextPoll()
{
    plug(QStringLiteral("COM5"));
    COMDeviceWatcher watcher;
    connectRecorder(watcher);
    watcher.start();
    unplug(QStringLiteral("COM5"));
    watcher.onTimerFired();
    watcher.onTimerFired();
    QCOMPARE(m_reports.size(), 1);
    QCOMPARE(m_reports.first().first, QStringLiteral("removed"));
    QCOMPARE(m_reports.first().second, QStringList{QStringLiteral("COM5")});
}

void TestCOMDeviceWatcher::portThatVanishesAndReturnsBetweenPollsIsNotReported()
{
    plug(QStringLiteral("COM5"));
    COMDeviceWatcher watcher;
    connectRecorder(watcher);
    watcher.start();
    unplug(QStringLiteral("COM5"));
    // Back before the only poll, so the port is there at both looks and its absence goes unseen.
    plug(QStringLiteral("COM5"));
    watcher.onTimerFired();
    QVERIFY(m_reports.isEmpty());
}

void TestCOMDeviceWatcher::twoNewPortsComeInOneList()
{
    COMDeviceWatcher watcher;
    connectRecorder(watcher);
    watcher.start();
    plug(QStringLiteral("COM5"));
    plug(QStringLiteral("COM3"));
    watcher.onTimerFired();
    QCOMPARE(m_reports.size(), 1);
    // COM5 was plugged first, but names() sorts, so COM3 is expected in front.
    QCOMPARE(m_reports.first().second, (QStringList{QStringLiteral("COM3"), QStringLiteral("COM5")}));
}

void TestCOMDeviceWatcher::addedIsReportedBeforeRemoved()
{
    plug(QStringLiteral("COM3"));
    COMDeviceWatcher watcher;
    connectRecorder(watcher);
    watcher.start();
    // Unplugged before COM4 is plugged, yet reported second: the order is the watcher's, not that
    // of the events.
    unplug(QStringLiteral("COM3"));
    plug(QStringLiteral("COM4"));
    watcher.onTimerFired();
    QCOMPARE(m_reports.size(), 2);
    QCOMPARE(m_reports.at(0), qMakePair(QStringLiteral("added"), QStringList{QStringLiteral("COM4")}));
    QCOMPARE(m_reports.at(1), qMakePair(QStringLiteral("removed"), QStringList{QStringLiteral("COM3")}));
}

void TestCOMDeviceWatcher::portWhoseOtherFieldsChangeIsNeitherAddedNorRemoved()
{
    plug(QStringLiteral("COM3"));
    COMDeviceWatcher watcher;
    connectRecorder(watcher);
    watcher.start();
    const QString otherPath = m_dir->filePath(QStringLiteral("elsewhere"));
    QFile terminal(otherPath);
    QVERIFY(terminal.open(QIODevice::WriteOnly));
    // The same name with another path: a port is told apart by its name, so this is no change.
    QVERIFY(SimulatedPorts::announce({QStringLiteral("COM3"), otherPath}));
    watcher.onTimerFired();
    QVERIFY(m_reports.isEmpty());
}

void TestCOMDeviceWatcher::timerPollsOnItsOwnUntilStopped()
{
    COMDeviceWatcher watcher;
    connectRecorder(watcher);
    watcher.start();
    plug(QStringLiteral("COM6"));
    // QTRY runs the event loop, which lets the watcher's own timer fire; 5000 ms is just the upper
    // bound.
    QTRY_COMPARE_WITH_TIMEOUT(m_reports.size(), 1, 5000);
    QCOMPARE(m_reports.first().second, QStringList{QStringLiteral("COM6")});

    watcher.stop();
    unplug(QStringLiteral("COM6"));
    // Keeps the event loop running, so that a timer still alive after stop() would get to report
    // the removal.
    QTest::qWait(1500);
    QCOMPARE(m_reports.size(), 1);
}

QTEST_GUILESS_MAIN(TestCOMDeviceWatcher)
#include "tst_comdevicewatcher.moc"
