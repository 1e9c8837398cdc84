/*
 * Checks how port names become paths that can be opened, and how simulated chargers show up among
 * the serial ports. A name gets a device prefix, and openablePath later turns the prefixed form
 * into either the pseudo-terminal of an attached charger or a path under /dev. Chargers appear and
 * vanish at run time through attach and detach, so these cases test the state on both sides of
 * such a step.
 */
#include "Platform.h"
#include "QextSerialEnumerator.h"
#include "SimulatedCharger.h"
#include "SimulatedPorts.h"

#include <QFile>
#include <QSerialPort>
#include <QtTest>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void devicePathPrefixesTheName_data();
    void devicePathPrefixesTheName();
    void portNameRemovesEveryPrefix();
    void flasherIsStartedFromTheDataFolder();
    void simulatedPortOpensAtItsPseudoTerminal();
    void otherPortsOpenUnderDev();
    void portOfAnUnpluggedChargerIsNotFound();
    void enumeratorListsAnAttachedChargerUntilItIsDetached();
    void announcementOfAVanishedTerminalIsIgnored();
};

void TestPlatform::devicePathPrefixesTheName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    // With the escapes resolved, the path is \\.\COM4, the Windows form of a device path.
    QTest::newRow("COM4") << "COM4" << "\\\\.\\COM4";
    QTest::newRow("as given") << "com12x" << "\\\\.\\com12x";
    QTest::newRow("empty") << "" << "\\\\.\\";
}

void TestPlatform::devicePathPrefixesTheName()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QCOMPARE(Platform::devicePath(name), path);
    // Also the way back: portNameOf has to undo devicePath for every row, including the empty
    // name, whose path is the bare prefix.
    QCOMPARE(Platform::portNameOf(path), name);
}

void TestPlatform::portNameRemovesEveryPrefix()
{
    // The prefix stands here twice in a row; removing it just once would leave \\.\COM4.
    QCOMPARE(Platform::portNameOf(QStringLiteral("\\\\.\\\\\\.\\COM4")), QStringLiteral("COM4"));
    QCOMPARE(Platform::portNameOf(QStringLiteral("COM4")), QStringLiteral("COM4"));
}

void TestPlatform::flasherIsStartedFromTheDataFolder()
{
    QCOMPARE(Platform::flasherFileName(), QStringLiteral("vrel.exe"));
    QCOMPARE(Platform::flasherProgram(), QStringLiteral("./vrel.exe"));
}

void TestPlatform::simulatedPortOpensAtItsPseudoTerminal()
{
    SimulatedCharger charger(QStringLiteral("COM9"));
    QVERIFY(charger.attach());
    // The same device path would lead to /dev without an attached charger, so attach has to come
    // first.
    QCOMPARE(Platform::openablePath(charger.devicePath()), charger.portPath());
}

void TestPlatform::otherPortsOpenUnderDev()
{
    QCOMPARE(Platform::openablePath(QStringLiteral("\\\\.\\ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
}

void TestPlatform::portOfAnUnpluggedChargerIsNotFound()
{
    SimulatedCharger charger(QStringLiteral("COM9"));
    QVERIFY(charger.attach());
    charger.detach();
    // After detach the path must no longer lead to a terminal that opens, and the error must be
    // the one for a missing device, not a general open error.
    QSerialPort port(Platform::openablePath(charger.devicePath()));
    QVERIFY(!port.open(QIODevice::ReadWrite));
    QCOMPARE(port.error(), QSerialPort::DeviceNotFoundError);
}

void TestPlatform::enumeratorListsAnAttachedChargerUntilItIsDetached()
{
    SimulatedCharger charger(QStringLiteral("COM9"));
    const auto simulated = [] {
        QList<QextPortInfo> found;
        for (const QextPortInfo &port : QextSerialEnumerator::getPorts()) {
            // The enumerator may also list real ports of the machine, so only the simulated name
            // is counted.
            if (port.portName == QLatin1String("COM9"))
                found.append(port);
        }
        return found;
    };
    // Creating a charger is not enough to list it; only attach does that.
    QVERIFY(simulated().isEmpty());
    QVERIFY(charger.attach());
    QCOMPARE(simulated().size(), 1);
    QCOMPARE(simulated().first().physName, charger.portPath());
    charger.detach();
    QVERIFY(simulated().isEmpty());
}

void TestPlatform::announcementOfAVanishedTerminalIsIgnored()
{
    SimulatedCharger charger(QStringLiteral("COM9"));
    // The charger is never attached and just lends its data folder, in which no such terminal
    // exists. Announcing still succeeds; the dead entry is left out when the announcements are
    // read.
    QVERIFY(SimulatedPorts::announce({QStringLiteral("COM11"), charger.dataDir() + QStringLiteral("/gone")}));
    QVERIFY(SimulatedPorts::announced().isEmpty());
    QVERIFY(SimulatedPorts::pathOf(QStringLiteral("COM11")).isEmpty());
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
