// The flasher runs behind Connect and Save Data, through one main window
// against the simulated charger: every run and its process go once the run
// ended, however often the user connects.
#include "ChargerSession.h"

#include "CommunicationDialog.h"
#include "DownloadProfiles.h"
#include "MainWindow.h"
#include "UploadProfiles.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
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

} // namespace

class tst_ChargerRuns : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void connectsLeaveNoRunsBehind();
    void saveDataLeavesNoRunsBehind();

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

QTEST_MAIN(tst_ChargerRuns)
#include "tst_chargerruns.moc"
