/*
 * Checks how ProfileImageFiles recognises a charger. An import remembers the identity of the
 * charger read; chargerIdentityMatches then reads the file now under the read name and compares it
 * with that memory without importing anything. forgetChargerIdentity drops the memory, and
 * restoreChargerIdentity puts it back into the generator after an erased charger was met. Both
 * tests therefore import first, then replace the image file, and only then ask.
 */
#include "ProfileImageBench.h"

#include <QtTest>

using namespace ProfileImageBench;

// Before a write the charger just read must be the one read at connect time.
class TestProfileImageIdentity : public QObject
{
    Q_OBJECT

private slots:
    void comparesWithTheChargerReadBefore_data();
    void comparesWithTheChargerReadBefore();
    void restoresTheLastChargerRead();
};

void TestProfileImageIdentity::comparesWithTheChargerReadBefore_data()
{
    QTest::addColumn<QList<VqEdit>>("edits");
    QTest::addColumn<Charger>("readBefore");
    // "charger", "erased", "erased, firmware flashed since" (the identity forgotten), "missing" or "broken"
    QTest::addColumn<QString>("readNow");
    QTest::addColumn<Charger>("chargerNow");
    QTest::addColumn<bool>("match");

    const QList<VqEdit> sample;
    const Charger charger;
    Charger otherBarcode = charger;
    otherBarcode.serial = QStringLiteral("SN0002");
    Charger blankBarcode = charger;
    // A blank serial in an otherwise filled image counts as a different charger, unlike a profile
    // area that is erased as a whole.
    blankBarcode.serial = QString();
    Charger otherHardware = charger; // the same model structure file
    otherHardware.hardwareVersion = QStringLiteral("4");
    Charger otherFirmware = charger;
    otherFirmware.firmwareBuild = QStringLiteral("18");

    QTest::newRow("same charger") << sample << charger << "charger" << charger << true;
    QTest::newRow("other barcode") << sample << charger << "charger" << otherBarcode << false;
    QTest::newRow("barcode left blank") << sample << charger << "charger" << blankBarcode << false;
    QTest::newRow("other hardware version") << sample << charger << "charger" << otherHardware << false;
    QTest::newRow("other firmware build") << sample << charger << "charger" << otherFirmware << false;
    // After a failed write the area is blank: Save Data must be able to write it again.
    QTest::newRow("erased profile area") << sample << charger << "erased" << charger << true;
    // Nothing tells it from any other charger any more.
    QTest::newRow("erased profile area, firmware flashed since")
        << sample << charger << "erased, firmware flashed since" << charger << false;
    QTest::newRow("no image file") << sample << charger << "missing" << charger << false;
    QTest::newRow("image that does not parse") << sample << charger << "broken" << charger << false;

    // Both numbers come out as 1.23457e+07 when printed with six significant digits, so a
    // comparison that goes through such a text would take two chargers for one.
    Charger numbered = charger;
    numbered.serial = QStringLiteral("12345678");
    Charger numberedPastSixthDigit = charger;
    numberedPastSixthDigit.serial = QStringLiteral("12345679");
    QTest::newRow("numeric barcode, same") << QList<VqEdit>{numericBarcode()} << numbered << "charger" << numbered
                                           << true;
    QTest::newRow("numeric barcode differing past the sixth digit")
        << QList<VqEdit>{numericBarcode()} << numbered << "charger" << numberedPastSixthDigit << false;

    // Without a barcode struct the version struct has to tell chargers apart, here by the firmware
    // build 18.
    Charger firstLayout; // keeps the version struct alone
    firstLayout.layoutVersion = QStringLiteral("1");
    Charger firstLayoutOtherFirmware = firstLayout;
    firstLayoutOtherFirmware.firmwareBuild = QStringLiteral("18");
    QTest::newRow("version alone, same") << sample << firstLayout << "charger" << firstLayout << true;
    QTest::newRow("version alone, other") << sample << firstLayout << "charger" << firstLayoutOtherFirmware << false;
}

void TestProfileImageIdentity::comparesWithTheChargerReadBefore()
{
    QFETCH(QList<VqEdit>, edits);
    QFETCH(Charger, readBefore);
    QFETCH(QString, readNow);
    QFETCH(Charger, chargerNow);
    QFETCH(bool, match);
    Bench bench(edits);
    QVERIFY(bench.writeChargerImage(readBefore, threeProfiles()));
    // This import sets the identity that the later check compares with, and it leaves the model
    // structure loaded.
    QCOMPARE(bench.files.importFSElements(), ImportCode::success);
    QVERIFY(!bench.generator.isMasterFile());

    // Overwrites the same file, as a second read of a charger would; nothing is imported from it.
    QVERIFY(bench.writeChargerImage(chargerNow, threeProfiles()));
    const QString image = GlobalConstants::READ_HEX_FILE_NAME;
    // The prefix covers both erased rows. The separate `if` below lets the "flashed since" row
    // erase the image and forget the identity as well, which turns the expected answer from true
    // to false.
    if (readNow.startsWith(QLatin1String("erased")))
        QVERIFY(ReaderFixture::writeImageHex(bench.path(image), erasedImage(), startAddress));
    if (readNow.endsWith(QLatin1String("flashed since")))
        bench.files.forgetChargerIdentity();
    else if (readNow == QLatin1String("missing"))
        QVERIFY(QFile::remove(bench.path(image)));
    else if (readNow == QLatin1String("broken"))
        QVERIFY(bench.changeImage(image, [](QByteArray &bytes) { bytes[17] = char(bytes.at(17) + 1); }));

    // A file that is missing or fails its checksum must give a plain false.
    QCOMPARE(bench.files.chargerIdentityMatches(), match);

    // The check reads, it imports nothing.
    QCOMPARE(bench.titles(), QStringList({"Fast Li", "Slow NiMH", "Car battery"}));
    // The loaded structs still show the charger read first, so the check must not parse the new
    // image into them. The pointer is null when the layout has no barcode struct.
    const HParser::StructSettings *barcode = bench.generator.getBarcodeStruct();
    if (barcode)
        QCOMPARE(barcode->getSetting(QStringLiteral("serial"))->valueString(), readBefore.serial);
}

// An erased charger holds no identity: the one last read is put back, with its
// model structure, and checked as if read again; the device settings shown stay.
void TestProfileImageIdentity::restoresTheLastChargerRead()
{
    Bench bench;
    const QString image = GlobalConstants::READ_HEX_FILE_NAME;
    QVERIFY(ReaderFixture::writeImageHex(bench.path(image), erasedImage(), startAddress));
    // With no charger read yet there is nothing to restore, and the master structure has to stay
    // loaded.
    QVERIFY(!bench.files.restoreChargerIdentity());
    QVERIFY(bench.generator.isMasterFile());

    const Charger charger;
    QVERIFY(bench.writeChargerImage(charger, threeProfiles()));
    QCOMPARE(bench.files.importFSElements(), ImportCode::success);
    // Kept as a copy, because loading the master on the next line changes the generator's file
    // name.
    const QString model = bench.generator.getFileName();
    bench.generator.loadMasterVQFile();
    // Changed after the import, so that this value is the one the restore has to leave alone.
    ReaderFixture::setText(bench.generator.getGlobalSettings(), QStringLiteral("key_beep"), QStringLiteral("false"));
    QVERIFY(ReaderFixture::writeImageHex(bench.path(image), erasedImage(), startAddress));

    QVERIFY(bench.files.restoreChargerIdentity());
    QCOMPARE(bench.generator.getFileName(), model);
    QCOMPARE(bench.generator.getBarcodeStruct()->getSetting(QStringLiteral("serial"))->valueString(), charger.serial);
    QCOMPARE(bench.generator.getHardwareVersion()->getSetting(QStringLiteral("version"))->valueString(),
             charger.hardwareVersion);
    QCOMPARE(bench.generator.getGlobalSettings()->getSetting(QStringLiteral("key_beep"))->valueString(),
             QStringLiteral("false"));
    // The image is still erased at this point: the restored identity is accepted just as after a
    // real read.
    QVERIFY(bench.files.chargerIdentityMatches());

    // A different serial must still be refused, which shows that the restore does not switch the
    // comparison off.
    Charger other = charger;
    other.serial = QStringLiteral("SN0002");
    QVERIFY(bench.writeChargerImage(other, threeProfiles()));
    QVERIFY(!bench.files.chargerIdentityMatches());

    // After a firmware flash it is no longer known.
    bench.files.forgetChargerIdentity();
    QVERIFY(!bench.files.restoreChargerIdentity());
}

// Creates the application object and runs the slots in the order declared; the moc include below
// supplies the meta-object code for the class above.
QTEST_MAIN(TestProfileImageIdentity)
#include "tst_profileimagefiles_identity.moc"
