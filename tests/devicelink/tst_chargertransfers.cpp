// What waits for the charger to be left alone runs at once when no transfer
// runs, and after the last one otherwise: once it ended or its object went,
// and only after what its end set off.
#include "ChargerTransfers.h"

#include <QtTest>

#include <memory>

using UploadDownload::ChargerTransfers;

class tst_ChargerTransfers : public QObject
{
    Q_OBJECT

private slots:
    void idleRunsAtOnce();
    void waitsForTheLastTransfer_data();
    void waitsForTheLastTransfer();
    void aTransferGoneHasEnded();
    void runsAfterWhatTheEndSetOff();
};

void tst_ChargerTransfers::idleRunsAtOnce()
{
    ChargerTransfers transfers;
    QStringList ran;
    transfers.whenIdle([&ran] { ran << QStringLiteral("first"); });
    transfers.whenIdle([&ran] { ran << QStringLiteral("second"); });
    QCOMPARE(ran, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    QVERIFY(!transfers.isRunning());
}

void tst_ChargerTransfers::waitsForTheLastTransfer_data()
{
    QTest::addColumn<bool>("secondBegunLater");
    QTest::newRow("both under way") << false;
    // Begun after the first ended, before the waiting action had its turn.
    QTest::newRow("the second begun meanwhile") << true;
}

void tst_ChargerTransfers::waitsForTheLastTransfer()
{
    QFETCH(bool, secondBegunLater);
    ChargerTransfers transfers;
    QObject read;
    QObject flash;
    int ran = 0;
    transfers.begin(&read);
    if (!secondBegunLater)
        transfers.begin(&flash);
    // Beginning twice is still one transfer.
    transfers.begin(&read);
    transfers.whenIdle([&ran] { ++ran; });
    transfers.end(&read);
    if (secondBegunLater)
        transfers.begin(&flash);
    QCoreApplication::processEvents();
    QCOMPARE(ran, 0);
    QVERIFY(transfers.isRunning());
    transfers.end(&flash);
    QTRY_COMPARE(ran, 1);
    // Nothing is run twice, and an end without a begin changes nothing.
    transfers.end(&flash);
    QCoreApplication::processEvents();
    QCOMPARE(ran, 1);
}

void tst_ChargerTransfers::aTransferGoneHasEnded()
{
    ChargerTransfers transfers;
    auto dialog = std::make_unique<QObject>();
    bool ran = false;
    transfers.begin(dialog.get());
    transfers.whenIdle([&ran] { ran = true; });
    dialog.reset();
    QVERIFY(!transfers.isRunning());
    QTRY_VERIFY(ran);
}

void tst_ChargerTransfers::runsAfterWhatTheEndSetOff()
{
    ChargerTransfers transfers;
    QObject write;
    QStringList ran;
    transfers.begin(&write);
    transfers.whenIdle([&ran] { ran << QStringLiteral("waited"); });
    transfers.end(&write);
    ran << QStringLiteral("outcome told");
    QTRY_COMPARE(ran, (QStringList{QStringLiteral("outcome told"), QStringLiteral("waited")}));
}

QTEST_GUILESS_MAIN(tst_ChargerTransfers)
#include "tst_chargertransfers.moc"
