/*
 * Runs the check lists of ImageSelfChecks under Qt Test and tests how such a list reacts to a
 * failed check. The table-driven tests carry a group name in each row, which checksOf turns into a
 * list of checks; they then look at the list's size, its results or its condition texts. The
 * banner test calls the plain runner functions instead and looks at what they print.
 */
#include "ImageSelfChecks.h"
#include "TestSupport.h"

#include "../IntelHexFile/HexTestFiles.h"

#include <QtTest>

using ImageSelfChecks::Check;

namespace {

QStringList conditionsOf(const QList<Check> &checks)
{
    QStringList conditions;
    for (const Check &check : checks)
        conditions.append(check.condition);
    return conditions;
}

// Any name other than the first two falls through to the HexUtility checks, so a mistyped group in
// a row shows up as a wrong count or a missing condition and not as an unknown group.
QList<Check> checksOf(const QString &group)
{
    if (group == QLatin1String("WriteToHEX"))
        return ImageSelfChecks::writeToHEXChecks();
    if (group == QLatin1String("HEXBuffer"))
        return ImageSelfChecks::hexBufferChecks();
    return ImageSelfChecks::hexUtilityChecks();
}

} // namespace

class TestSelfChecks : public QObject
{
    Q_OBJECT

private slots:
    void runnersPrintOnlyTheirBanners();
    void everyCheckHolds_data();
    void everyCheckHolds();
    void conditionsAreNamed_data();
    void conditionsAreNamed();
    void firstFailedCheckIsFatalAtOnce();
};

void TestSelfChecks::runnersPrintOnlyTheirBanners()
{
    // The capture has to exist before the runners are called, or their output would be missed. The
    // comparison is exact, so one extra printed line fails the test.
    StdoutCapture capture;
    runWriteToHEXTests();
    runHEXBufferTests();
    runHexUtilityTests();
    QCOMPARE(capture.text(), QByteArray("Running WriteToHEX tests\nRunning HEXBufferTests\nRunning HexUtility tests\n"));
}

void TestSelfChecks::everyCheckHolds_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("count");

    // The sums come to 39, 104 and 14 checks. Whoever adds or removes a check in a group must
    // change its sum here.
    QTest::newRow("WriteToHEX") << "WriteToHEX" << 4 + 20 + 15;
    QTest::newRow("HEXBuffer") << "HEXBuffer" << 16 + 14 + 14 + 14 + 25 + 12 + 9;
    QTest::newRow("HexUtility") << "HexUtility" << 7 + 5 + 2;
}

void TestSelfChecks::everyCheckHolds()
{
    QFETCH(QString, group);
    QFETCH(int, count);
    const QList<Check> checks = checksOf(group);
    // Comparing the count first catches checks that have dropped out of a list, which the loop
    // below could not notice.
    QCOMPARE(checks.size(), count);
    for (const Check &check : checks)
        QVERIFY2(check.holds, qPrintable(check.condition));
}

void TestSelfChecks::conditionsAreNamed_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("condition");

    const QList<QPair<const char *, const char *>> named = {
        {"WriteToHEX", "resultTrue.size() == 1"},
        {"WriteToHEX", "resultFalse.at(0) == 0"},
        {"WriteToHEX", "stringTestBuffer.size() == 6"},
        {"WriteToHEX", "stringTestBuffer.size() == 2"},
        {"WriteToHEX", "testBuffer.at(0) == 23"},
        {"WriteToHEX", "(unsigned char)testBuffer.at(0) == 200"},
        {"WriteToHEX", "testBuffer.at(3) == 0x01"},
        {"WriteToHEX", "(unsigned char)testBuffer.at(0) == 0xB0"},
        {"HEXBuffer", "hexBuffer.size() == 9"},
        {"HEXBuffer", "hexBuffer.getByte(3) == 0"},
        {"HEXBuffer", "hexBuffer.getByte(0) == 0b00001011"},
        {"HEXBuffer", "hexBuffer1.getByte(3) == 0"},
        {"HEXBuffer", "hexBuffer2.getByte(1) == 0xFF"},
        {"HEXBuffer", "hexBuffer.sumBytesStruct() == 395"},
        {"HexUtility", "HEXGeneratorParser::HexUtility::getChecksumFromChecksumTotal((int)0x10203040) == 0xC0"},
        {"HexUtility", "HEXGeneratorParser::HexUtility::signedOrUnsigned(\"int\") == signedType"},
        {"HexUtility", "memcmp(testArray1, expectedResultTestArray1, 3) == 0"},
        {"HexUtility", "memcmp(testArray2, expectedResultTestArray2, 4) == 0"},
    };
    // The condition doubles as the row name, so a failure report shows the missing text directly.
    for (const auto &entry : named)
        QTest::newRow(entry.second) << QString::fromLatin1(entry.first) << QString::fromLatin1(entry.second);
}

void TestSelfChecks::conditionsAreNamed()
{
    QFETCH(QString, group);
    QFETCH(QString, condition);
    QVERIFY(conditionsOf(checksOf(group)).contains(condition));
}

void TestSelfChecks::firstFailedCheckIsFatalAtOnce()
{
    ImageSelfChecks::CheckList checks(QStringLiteral("UnitTests\\HEXBufferTests"));
    checks.record(QStringLiteral("a == a"), true);
    // While this object lives, a fatal failure arrives as a Fatal::Error exception that the test
    // can catch, so it must be created before the failing record call.
    Fatal::ScopedThrowingHandler throwing;
    bool reachedNextCheck = false;
    try {
        checks.record(QStringLiteral("hexBuffer.size() == 9"), false);
        reachedNextCheck = true;
        checks.record(QStringLiteral("later"), false);
    } catch (const Fatal::Error &error) {
        QCOMPARE(error.condition(), QStringLiteral("hexBuffer.size() == 9"));
        QCOMPARE(error.source(), QStringLiteral("UnitTests\\HEXBufferTests"));
    }
    // The flag stays false only if the failing record call threw and did not return to its caller.
    QVERIFY(!reachedNextCheck);
    // The failed condition is not added to the list; only the check that held before it remains.
    QCOMPARE(conditionsOf(checks.checks()), QStringList{QStringLiteral("a == a")});
}

QTEST_GUILESS_MAIN(TestSelfChecks)
#include "tst_selfchecks.moc"
