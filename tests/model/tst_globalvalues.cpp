/*
 * Exercises a string-keyed store of text through static calls, including its double and 64-bit
 * integer accessors. The numeric round-trip tests write a number, compare the stored text, then
 * read it back, so both formatting and parsing are pinned. No slot clears the store, so entries
 * may outlive the slot that wrote them; each storing slot therefore uses its own keys.
 */
#include "GlobalValues.h"

#include <QtTest>

#include <limits>

class TestGlobalValues : public QObject
{
    Q_OBJECT

private slots:
    void unknownKeyReadsEmptyAndZero();
    void laterValueReplacesEarlier();
    void keysAreCaseSensitive();
    void doubleKeepsSixSignificantDigits_data();
    void doubleKeepsSixSignificantDigits();
    void longLongRoundTrips_data();
    void longLongRoundTrips();
    void nonNumbersReadAsZero();
};

void TestGlobalValues::unknownKeyReadsEmptyAndZero()
{
    // No other slot may store this key. A null and an empty QString compare equal, so either
    // result passes.
    QCOMPARE(GlobalValues::value(QStringLiteral("never_stored")), QString());
    QCOMPARE(GlobalValues::doubleValue(QStringLiteral("never_stored")), 0.0);
    QCOMPARE(GlobalValues::longLongValue(QStringLiteral("never_stored")), qint64(0));
}

void TestGlobalValues::laterValueReplacesEarlier()
{
    GlobalValues::setValue(QStringLiteral("bundle_version"), QStringLiteral("1.006"));
    GlobalValues::setValue(QStringLiteral("bundle_version"), QStringLiteral("1.010"));
    QCOMPARE(GlobalValues::value(QStringLiteral("bundle_version")), QStringLiteral("1.010"));
}

void TestGlobalValues::keysAreCaseSensitive()
{
    GlobalValues::setValue(QStringLiteral("Key"), QStringLiteral("upper"));
    GlobalValues::setValue(QStringLiteral("key"), QStringLiteral("lower"));
    // If keys ignored case, the second write would replace the first and this would read "lower".
    QCOMPARE(GlobalValues::value(QStringLiteral("Key")), QStringLiteral("upper"));
    QCOMPARE(GlobalValues::value(QStringLiteral("KEY")), QString());
}

void TestGlobalValues::doubleKeepsSixSignificantDigits_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("readBack");

    QTest::newRow("half") << 0.5 << "0.5" << 0.5;
    // Seven significant digits go in and six are stored, so the value read back differs from the
    // input and needs its own column.
    QTest::newRow("rounded") << 123.4567 << "123.457" << 123.457;
    QTest::newRow("pi") << 3.14159265 << "3.14159" << 3.14159;
    // Exponent 7 exceeds what six digits can show, so the text switches to exponent form, yet
    // parses back exactly.
    QTest::newRow("ten million") << 1e7 << "1e+07" << 1e7;
}

void TestGlobalValues::doubleKeepsSixSignificantDigits()
{
    QFETCH(double, number);
    GlobalValues::setDouble(QStringLiteral("number"), number);
    QTEST(GlobalValues::value(QStringLiteral("number")), "text");
    QTEST(GlobalValues::doubleValue(QStringLiteral("number")), "readBack");
}

void TestGlobalValues::longLongRoundTrips_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("text");

    QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << "-9223372036854775808";
    // This needs 63 bits; a detour through double, with 53, would round it.
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "9223372036854775807";
    QTest::newRow("zero") << qint64(0) << "0";
}

void TestGlobalValues::longLongRoundTrips()
{
    QFETCH(qint64, number);
    GlobalValues::setLongLong(QStringLiteral("count"), number);
    QTEST(GlobalValues::value(QStringLiteral("count")), "text");
    QCOMPARE(GlobalValues::longLongValue(QStringLiteral("count")), number);
}

void TestGlobalValues::nonNumbersReadAsZero()
{
    GlobalValues::setValue(QStringLiteral("word"), QStringLiteral("abc"));
    QCOMPARE(GlobalValues::doubleValue(QStringLiteral("word")), 0.0);
    QCOMPARE(GlobalValues::longLongValue(QStringLiteral("word")), qint64(0));
    // A numeric prefix is not enough: the integer read gives 0, not 12.
    GlobalValues::setValue(QStringLiteral("word"), QStringLiteral("12.5"));
    QCOMPARE(GlobalValues::longLongValue(QStringLiteral("word")), qint64(0));
}

// Runs without a GUI application; the moc include supplies the meta-object code for a Q_OBJECT
// class declared in a .cpp.
QTEST_GUILESS_MAIN(TestGlobalValues)
#include "tst_globalvalues.moc"
