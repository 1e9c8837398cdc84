#include "ChargerSession.h"
#include "SimulatorEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdlib>

namespace {

// Set in the child: how its window test ends.
const char *const ENDING_VARIABLE = "BRENMORA_TEST_ENDING";

// The attached stand-ins ("vrel.exe --attach ...") whose state folder lies below `folder`.
QList<qint64> standInsBelow(const QString &folder)
{
    const QByteArray state = QByteArray(SimulatorEnvironment::STATE_VARIABLE) + '=' + QFile::encodeName(folder) + '/';
    QList<qint64> found;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isProcess = false;
        const qint64 pid = entry.toLongLong(&isProcess);
        if (!isProcess)
            continue;
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
        QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!commandLine.open(QIODevice::ReadOnly) || !environment.open(QIODevice::ReadOnly))
            continue;
        if (!commandLine.readAll().split('\0').contains("--attach"))
            continue;
        for (const QByteArray &variable : environment.readAll().split('\0')) {
            if (variable.startsWith(state))
                found << pid;
        }
    }
    return found;
}

} // namespace

// Run in the child process: a window test holding a charger session, ended
// part-way in the way the parent names.
class PartWaySession : public QObject
{
    Q_OBJECT

private slots:
    void endsWithTheSessionStanding();
};

void PartWaySession::endsWithTheSessionStanding()
{
    ChargerSession session;
    QVERIFY2(session.problem().isEmpty(), qPrintable(session.problem()));
    const QByteArray ending = qgetenv(ENDING_VARIABLE);
    if (ending == "abort")
        std::abort();
    if (ending == "SIGTERM")
        std::raise(SIGTERM);
    if (ending == "SIGKILL")
        std::raise(SIGKILL);
    QVERIFY2(false, "a check fails with the session standing");
}

// However a window test ends, it leaves no simulated charger running: the
// stand-in attached as its charger's port goes with the test that started it.
class tst_SessionLeftovers : public QObject
{
    Q_OBJECT

private slots:
    void testEndedPartWayLeavesNoStandIn_data();
    void testEndedPartWayLeavesNoStandIn();
};

void tst_SessionLeftovers::testEndedPartWayLeavesNoStandIn_data()
{
    QTest::addColumn<QByteArray>("ending");
    QTest::addColumn<bool>("crashes");
    QTest::newRow("a failed check returns") << QByteArray("check") << false;
    // As a fatal message, a failed assertion or a sanitizer's report end it.
    QTest::newRow("aborted") << QByteArray("abort") << true;
    QTest::newRow("terminated") << QByteArray("SIGTERM") << true;
    // As the test runner ends a test past its time limit.
    QTest::newRow("killed") << QByteArray("SIGKILL") << true;
}

void tst_SessionLeftovers::testEndedPartWayLeavesNoStandIn()
{
    QFETCH(QByteArray, ending);
    QFETCH(bool, crashes);
    // The child's temporary folders, its charger's state among them, lie below
    // this one, which goes with whatever a killed child could not remove.
    QTemporaryDir childTemp;
    QVERIFY(childTemp.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ENDING_VARIABLE), QString::fromLatin1(ending));
    environment.insert(QStringLiteral("TMPDIR"), childTemp.path());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(ChargerSession::RUN_LIMIT_MS));
    const QByteArray output = child.readAll();
    QCOMPARE(child.exitStatus(), crashes ? QProcess::CrashExit : QProcess::NormalExit);
    QVERIFY2(output.contains("a check fails with the session standing") || crashes, output.constData());

    const bool noneLeft = QTest::qWaitFor([&] { return standInsBelow(childTemp.path()).isEmpty(); }, 10000);
    // This test ends what it started, whatever it finds.
    for (qint64 pid : standInsBelow(childTemp.path()))
        ::kill(pid_t(pid), SIGKILL);
    QVERIFY2(noneLeft, "the simulated charger outlived the test that attached it");
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    if (qEnvironmentVariableIsSet(ENDING_VARIABLE)) {
        PartWaySession session;
        return QTest::qExec(&session, argc, argv);
    }
    tst_SessionLeftovers test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sessionleftovers.moc"
