#include "FlasherCall.h"
#include "SimulatedCharger.h"

#include <QDir>
#include <QSerialPort>
#include <QtTest>

namespace {

constexpr unsigned int PROFILE_START = 0x9C00;
constexpr unsigned int PROFILE_END = 0xA000;
constexpr int PROFILE_BYTES = 2048;

// The version struct after the 8-byte page counter as the flash holds it (the
// first and third byte of each word exchanged): type 4, layout version 2, the
// firmware build, and the checksum that brings the struct's bytes to a multiple of 256.
QByteArray versionStruct(unsigned int build)
{
    const unsigned int sum = 4 + 2 + (build & 0xFF) + (build >> 8);
    QByteArray words = QByteArray::fromHex("0002040000000000");
    words[0] = char(build & 0xFF);
    words[4] = char(0xFF);
    words[5] = char((256 - sum % 256) % 256);
    words[6] = char(build >> 8);
    return words;
}

// Default profiles with this firmware build in their version struct.
QByteArray defaultsWithBuild(unsigned int build)
{
    QByteArray area = ChargerState::blank(PROFILE_BYTES);
    for (int i = 0; i < 512; ++i)
        area[i] = i % 4 == 3 ? '\0' : char((i * 5 + 3) % 251);
    area.replace(8, 8, versionStruct(build));
    return area;
}

QByteArray storedProfiles()
{
    QByteArray area = ChargerState::blank(PROFILE_BYTES);
    area.replace(0, 8, QByteArray::fromHex("0803010002020200"));
    return area;
}

} // namespace

// The simulated charger's firmware, as it starts, writes its default profiles
// into a blank profile memory with its own firmware build, as a real one
// recovers from "Please reset your Brenmora"; nothing else is written.
class TestSimChargerDefaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startWritesDefaultsOnlyIntoABlankMemory_data();
    void startWritesDefaultsOnlyIntoABlankMemory();

private:
    // The charger's firmware starts in this way; true when it did.
    bool start(const QString &how);

    std::unique_ptr<SimulatedCharger> m_charger;
};

void TestSimChargerDefaults::init()
{
    m_charger = std::make_unique<SimulatedCharger>();
    QVERIFY(m_charger->isValid());
    QVERIFY(m_charger->attach());
}

void TestSimChargerDefaults::cleanup()
{
    m_charger.reset();
}

bool TestSimChargerDefaults::start(const QString &how)
{
    const QString dataDir = m_charger->dataDir();
    if (how == QLatin1String("reset frame")) {
        QSerialPort port(m_charger->portPath());
        if (!port.open(QIODevice::ReadWrite) || port.write(QByteArray::fromHex("555500000004")) != 6
            || !port.waitForBytesWritten(5000))
            return false;
        return QTest::qWaitFor([this] { return m_charger->state().resetCount() == 1; }, 10000);
    }
    if (how == QLatin1String("verified flash")) {
        // Named as the charger takes its firmware version from it: 1.010.
        const QString image = QStringLiteral("brenmora_fw_1.010.hex");
        return writeHexFile(QDir(dataDir).filePath(image), QByteArray::fromHex("11223300"), 0x800)
            && FlasherCall::run(dataDir, firmwareArguments(m_charger->devicePath(), image)).exitCode == 0;
    }
    return FlasherCall::run(dataDir, {QStringLiteral("--hold-buttons")}).exitCode == 0;
}

void TestSimChargerDefaults::startWritesDefaultsOnlyIntoABlankMemory_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("hasDefaults");
    QTest::addColumn<bool>("blank");
    QTest::addColumn<QByteArray>("expected");

    // Firmware 1.000 until a flash, 1.010 after one.
    const struct
    {
        const char *how;
        unsigned int build;
    } starts[] = {{"reset frame", 1000}, {"verified flash", 1010}, {"buttons held", 1000}};
    for (const auto &start : starts) {
        QTest::addRow("%s: blank, defaults given", start.how)
            << start.how << true << true << defaultsWithBuild(start.build);
        QTest::addRow("%s: profiles held", start.how) << start.how << true << false << storedProfiles();
        QTest::addRow("%s: blank, no defaults", start.how)
            << start.how << false << true << ChargerState::blank(PROFILE_BYTES);
    }
}

void TestSimChargerDefaults::startWritesDefaultsOnlyIntoABlankMemory()
{
    QFETCH(QString, how);
    QFETCH(bool, hasDefaults);
    QFETCH(bool, blank);
    QFETCH(QByteArray, expected);
    if (hasDefaults)
        QVERIFY(writeHexFile(m_charger->state().defaultProfilesPath(), defaultsWithBuild(0), PROFILE_START));
    ChargerState state = m_charger->state();
    if (!blank) {
        QByteArray memory = state.memory();
        memory.replace(int(PROFILE_START * 2), PROFILE_BYTES, storedProfiles());
        QVERIFY(state.setMemory(memory));
    }
    // A flash erases all of it, profiles included, only with this device description.
    QVERIFY(m_charger->writeDeviceFile(0x400, blank ? PROFILE_END : PROFILE_START));

    QVERIFY(start(how));

    QCOMPARE(state.read(PROFILE_START, PROFILE_END).toHex(), expected.toHex());
}

QTEST_MAIN(TestSimChargerDefaults)
#include "tst_simchargerdefaults.moc"
