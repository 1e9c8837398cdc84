#include "ActionCost.h"
#include "HexManagerBench.h"

#include <QtTest>

using namespace HexManagerBench;

// A charger read as the main window does it: "fs_to_read.hex" with as many
// profiles as the sample structure lets the image hold, through the HEX
// manager's two passes (master structure, then the charger's model structure)
// to a filled profile list; and the write of that list back to a HEX file.
class BenchChargerRead : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void chargerRead();
    void buildWrite();

private:
    // The master structure again, as after a disconnect, so that every read runs both passes.
    void readFromCharger();

    std::unique_ptr<Bench> bench;
    int profilesInImage = 0;
};

void BenchChargerRead::initTestCase()
{
    bench = std::make_unique<Bench>();
    profilesInImage = bench->manager.getNumProfilesAllowed();
    const QStringList chemistries = {QStringLiteral("Lithium"), QStringLiteral("Nickel"), QStringLiteral("Lead")};
    QList<ProfileSpec> specs;
    for (int id = 0; id < profilesInImage; ++id)
        specs << ProfileSpec{chemistries.at(id % chemistries.size()), QStringLiteral("Profile %1").arg(id), id, true};
    QVERIFY(bench->writeChargerImage(Charger(), specs));
    qInfo("%d profiles in the image", profilesInImage);
}

void BenchChargerRead::readFromCharger()
{
    bench->generator.loadMasterVQFile();
    const ImportCode code = bench->manager.importFSElements();
    // Control back in the event loop, as in the window: the replaced structure templates
    // and list entries go, and the new entries' polish and layout requests are handled.
    // Left pending, every further read would pay for scanning them again.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(code, ImportCode::success);
}

void BenchChargerRead::chargerRead()
{
    QBENCHMARK {
        readFromCharger();
    }
    measureCost([this] { readFromCharger(); });
    QCOMPARE(bench->list.count(), profilesInImage);
}

void BenchChargerRead::buildWrite()
{
    readFromCharger();
    QCOMPARE(bench->list.count(), profilesInImage);
    bool written = false;
    QBENCHMARK {
        written = bench->manager.writeProfilesToHEX();
    }
    measureCost([&] { written = written && bench->manager.writeProfilesToHEX(); });
    QVERIFY(written);
}

QTEST_MAIN(BenchChargerRead)
#include "bench_chargerread.moc"
