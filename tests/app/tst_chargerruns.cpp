// The flasher runs behind Connect, Read Data and Save Data, through one main
// window against the simulated charger: every run and its process go once the
// run ended, however often the user connects, and a failure box is never
// freed under the progress dialog's feet.
#include "ChargerSession.h"

#include "CommunicationDialog.h"
#include "DownloadProfiles.h"
#include "MainWindow.h"
#include "ScopedEnvironment.h"
#include "UploadProfiles.h"

#include <QAction>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QtTest>

namespace {

using UploadDownload::CommunicationDialog;
using UploadDownload::DownloadProfiles;
using UploadDownload::UploadProfiles;

CommunicationDialog *progressDialog(const QWidget *window)
{
    return window->findChild<CommunicationDialog *>();
}

// Every run object and flasher process under `parent`, by kind.
QString runsUnder(const QObject *parent)
{
    return QStringLiteral("%1 reads, %2 writes, %3 processes")
        .arg(parent->findChildren<DownloadProfiles *>().size())
        .arg(parent->findChildren<UploadProfiles *>().size())
        .arg(parent->findChildren<QProcess *>().size());
}

// True once the process ended, even before the program took notice of it:
// until then the kernel keeps it as a zombie, or it is gone.
bool processEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const int nameEnd = line.lastIndexOf(')');
    return nameEnd < 0 || line.mid(nameEnd + 2, 1) == "Z";
}

} // namespace

class tst_ChargerRuns : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void connectsLeaveNoRunsBehind();
    void saveDataLeavesNoRunsBehind();
    void failureBoxSurvivesTheDialogClosing();

private:
    std::unique_ptr<ChargerSession> session;
};

void tst_ChargerRuns::init()
{
    session = std::make_unique<ChargerSession>();
    QVERIFY2(session->problem().isEmpty(), qPrintable(session->problem()));
}

void tst_ChargerRuns::cleanup()
{
    session.reset();
}

void tst_ChargerRuns::connectsLeaveNoRunsBehind()
{
    constexpr int cycles = 100;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        QVERIFY2(session->connectCharger(), qPrintable(QStringLiteral("connect %1").arg(cycle)));
        session->toolAction(QStringLiteral("Disconnect"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(session->charger().state().resetCount(), cycle + 1, ChargerSession::RUN_LIMIT_MS);
        // The user holds both buttons: the charger is in its bootloader again.
        session->charger().state().setBootloaderMode(true);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(runsUnder(session->window()), QStringLiteral("0 reads, 0 writes, 0 processes"));
    QVERIFY(session->boxes().isEmpty());
}

// The dialog stays until Ok, but the read, the erase and write and the
// read-back it ran are gone as soon as each ended.
void tst_ChargerRuns::saveDataLeavesNoRunsBehind()
{
    QVERIFY(session->connectCharger());
    const int callsBefore = session->charger().calls().size();
    session->answerDialog([](QDialog &) { return DialogSeam::letItRun; });
    session->toolAction(QStringLiteral("Save Data"))->trigger();
    QPointer<CommunicationDialog> dialog = progressDialog(session->window());
    QVERIFY(dialog);
    QPushButton *ok = dialog->findChild<QPushButton *>(QStringLiteral("okButton"));
    QTRY_VERIFY_WITH_TIMEOUT(!dialog || ok->isEnabled(), ChargerSession::RUN_LIMIT_MS);
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("status"))->text(), QStringLiteral("Success!"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(session->charger().calls().size(), callsBefore + 4); // read, erase, write, read-back
    QCOMPARE(runsUnder(session->window()), QStringLiteral("0 reads, 0 writes, 0 processes"));
    ok->click();
    QTRY_VERIFY(!dialog);
}

// A read that failed shows its box while the dialog that ran it was closed from
// outside any event loop: the box's own loop then comes first to the dialog's
// deletion, which must wait until the box and the dialog's code are done.
void tst_ChargerRuns::failureBoxSurvivesTheDialogClosing()
{
    QVERIFY(session->connectCharger());
    // A flasher that gives up after a while, long enough for the dialog to be shown and answered.
    const ScopedEnvironment giveUp("BRENMORA_SIM_HANG_LIMIT_S", "2");
    session->charger().queueFault(QStringLiteral("stall version"));
    bool shown = false;
    session->answerDialog([&shown](QDialog &) {
        shown = true;
        return DialogSeam::letItRun;
    });
    session->toolAction(QStringLiteral("Read Data"))->trigger();
    QTRY_VERIFY(shown);
    QPointer<CommunicationDialog> dialog = progressDialog(session->window());
    QVERIFY(dialog);
    QProcess *flasher = dialog->findChild<QProcess *>();
    QVERIFY(flasher);
    const qint64 pid = flasher->processId();
    QVERIFY(pid > 0);
    // Waited for without an event loop, so the program has not seen the end yet.
    QElapsedTimer clock;
    clock.start();
    while (!processEnded(pid) && clock.elapsed() < ChargerSession::RUN_LIMIT_MS)
        QThread::msleep(20);
    QVERIFY(processEnded(pid));

    QStringList boxes;
    bool boxUp = false;
    // Told before the dialog takes its box, still running, with it.
    connect(dialog, &QObject::destroyed, this, [&boxUp] {
        if (boxUp)
            QTest::qFail("the closed dialog is deleted while its box is up", __FILE__, __LINE__);
    });
    const DialogSeam::MessageBoxAnswerer queued =
        DialogSeam::setMessageBoxAnswerer([&boxes, &boxUp](const DialogSeam::MessageBoxRecord &box) {
            boxes << box.title;
            boxUp = true;
            // The box's own event loop turns while it is up, as it does for a user.
            QEventLoop loop;
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
            loop.exec();
            boxUp = false;
            return QStringLiteral("OK");
        });
    const auto restore = qScopeGuard([&queued] { DialogSeam::setMessageBoxAnswerer(queued); });

    // Here no event loop runs: the deletion of the closed dialog waits for the next one.
    QVERIFY(dialog->close());
    clock.restart();
    // Not QTest::qWait(), which carries out such a deletion before the box could come.
    while (boxes.isEmpty() && clock.elapsed() < ChargerSession::RUN_LIMIT_MS)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCOMPARE(boxes, QStringList{QStringLiteral("Failed!")});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dialog);

    // A failed read ends the connection; the user connects again as before.
    QVERIFY(session->connectCharger());
    QCOMPARE(boxes.size(), 1);
}

QTEST_MAIN(tst_ChargerRuns)
#include "tst_chargerruns.moc"
