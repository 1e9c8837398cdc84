/*
 * Pins down how VersionString parses, compares and prints versions, and how the built-in self
 * checks of VersionStringTests report. A version is handled as a list of numbers, and an invalid
 * text has an empty list; the comparison results follow from that. The self checks are tested from
 * both sides: the real tables must pass with a fixed output, and a made-up wrong check must raise
 * a fatal error that carries its condition text.
 */
#include "StdoutCapture.h"
#include "TestSupport.h"
#include "VersionString.h"
#include "VersionStringTests.h"

#include <QtTest>

class TestVersionString : public QObject
{
    Q_OBJECT

private slots:
    void validity_data();
    void validity();
    void compare_data();
    void compare();
    void relationsFollowCompare();
    void printWritesParts();
    void selfChecksPassAndAnnounceThemselves();
    void selfCheckTables();
    void failedSelfCheckIsFatal_data();
    void failedSelfCheckIsFatal();
};

// The stored column is the text after trimming, which is kept for invalid input too. The parts
// column is empty whenever the text is invalid.
void TestVersionString::validity_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<int>>("parts");

    QTest::newRow("blanks around") << "  1.2 \t" << true << "1.2" << QList<int>{1, 2};
    // The zeros survive in the text but not in the numbers: 01.002 is stored as given and has the
    // parts 1 and 2.
    QTest::newRow("leading zeros") << "01.002" << true << "01.002" << QList<int>{1, 2};
    QTest::newRow("single number") << "10" << true << "10" << QList<int>{10};
    // 99999999999 does not fit an int. The group then counts as 0, yet the version stays valid and
    // keeps its text.
    QTest::newRow("too large group is 0") << "99999999999.5" << true << "99999999999.5" << QList<int>{0, 5};
    QTest::newRow("trailing dot") << "1." << false << "1." << QList<int>{};
    QTest::newRow("leading dot") << ".1" << false << ".1" << QList<int>{};
    QTest::newRow("two dots") << "1..2" << false << "1..2" << QList<int>{};
    QTest::newRow("letter before") << "x1.2" << false << "x1.2" << QList<int>{};
    QTest::newRow("letter after") << "1.2a" << false << "1.2a" << QList<int>{};
    QTest::newRow("sign") << "-1" << false << "-1" << QList<int>{};
    QTest::newRow("empty") << "" << false << "" << QList<int>{};
    QTest::newRow("blank inside") << "1. 2" << false << "1. 2" << QList<int>{};
    // These are decimal digits in Unicode, but only 0 to 9 may be accepted. A pattern or digit
    // test that follows Unicode would let them through.
    QTest::newRow("digits of another script") << QString::fromUtf8("\u0661.\u0662") << false << QString::fromUtf8("\u0661.\u0662") << QList<int>{};
}

void TestVersionString::validity()
{
    QFETCH(QString, text);
    const VersionString version(text);
    QTEST(version.isValid(), "valid");
    QTEST(version.getString(), "stored");
    QTEST(version.parts(), "parts");
}

// The result is exactly -1, 0 or 1, not just a negative or positive number.
void TestVersionString::compare_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("result");

    QTest::newRow("trimmed equals") << " 1.2 " << "1.2" << 0;
    QTest::newRow("leading zeros equal") << "01.002" << "1.2" << 0;
    // When one list is the start of the other, the longer one is higher, even if the additional
    // part is 0. So 1.0 and 1 are not equal.
    QTest::newRow("more parts higher") << "1.0" << "1" << 1;
    QTest::newRow("fewer parts lower") << "1" << "1.0" << -1;
    QTest::newRow("longer list higher") << "1.5.2.5" << "1.5.2" << 1;
    QTest::newRow("numbers not text") << "10" << "9" << 1;
    // Parts are whole numbers, not decimal fractions: 1.006 has the parts 1 and 6, and 6 is above
    // 5.
    QTest::newRow("1.006 above 1.5") << "1.006" << "1.5" << 1;
    QTest::newRow("1.10 above 1.9") << "1.10" << "1.9" << 1;
    // Both sides have the parts 0 and 5, so they are equal although their texts differ.
    QTest::newRow("overflowing group as 0") << "99999999999.5" << "0.5" << 0;
    QTest::newRow("invalid equals invalid") << "1..2" << "" << 0;
    // An invalid version has no parts and so ranks below every valid one, even 0. Two invalid
    // versions are equal, whatever their texts.
    QTest::newRow("invalid below 0") << "x" << "0" << -1;
    QTest::newRow("valid above invalid") << "0" << "-1" << 1;
    // The second parts, 2 and 3, settle the order; the additional 9 on the left no longer counts.
    QTest::newRow("first difference decides") << "1.2.9" << "1.3" << -1;
}

void TestVersionString::compare()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(int, result);
    QCOMPARE(VersionString(left).compare(VersionString(right)), result);
    // Swapping the sides must flip the sign, so each row also covers the opposite direction.
    QCOMPARE(VersionString(right).compare(VersionString(left)), -result);
}

void TestVersionString::relationsFollowCompare()
{
    const VersionString low(QStringLiteral("1.2.0"));
    const VersionString high(QStringLiteral("1.2.3"));
    QVERIFY(low.lessThan(high) && !high.lessThan(low));
    QVERIFY(high.greaterThan(low) && !low.greaterThan(high));
    // Comparing low with itself covers the equal case, where lessOrEqual must differ from
    // lessThan.
    QVERIFY(low.lessOrEqual(high) && low.lessOrEqual(low) && !high.lessOrEqual(low));
    QVERIFY(high.greaterOrEqual(low) && high.greaterOrEqual(high) && !low.greaterOrEqual(high));
    QVERIFY(low.equalTo(VersionString(QStringLiteral("1.2.0"))) && !low.equalTo(high));
}

void TestVersionString::printWritesParts()
{
    StdoutCapture capture;
    VersionString(QStringLiteral("1.006")).print();
    // The parts are printed, not the stored text, so 006 comes out as 6, and a bar follows the
    // last part too.
    QCOMPARE(capture.text(), QByteArray("Version: 1|6|\n"));
}

void TestVersionString::selfChecksPassAndAnnounceThemselves()
{
    StdoutCapture capture;
    const QString failed = TestSupport::fatalConditionOf([] { runVersionStringTests(); });
    // A null string means that no fatal condition was raised; otherwise the text is the condition
    // that failed.
    QVERIFY2(failed.isNull(), qPrintable(failed));
    QCOMPARE(capture.text(), QByteArray("Running VersionString tests\n"));
}

// The three checks, in their order, with the pairs and condition texts a failure reports.
void TestVersionString::selfCheckTables()
{
    const auto describe = [](const QList<VersionStringTests::Check> &checks) {
        // Indexed by the number of the Relation value, so the order has to stay equal to, less
        // than, greater than, as in the enum.
        static const char *const relations[] = {"==", "<", ">"};
        QStringList lines;
        for (const VersionStringTests::Check &check : checks)
            lines << QStringLiteral("%1: %2 %3 %4").arg(check.condition, check.first,
                                                        QLatin1String(relations[int(check.relation)]), check.second);
        return lines;
    };
    QCOMPARE(describe(VersionStringTests::testVersionEqualTo()),
             QStringList({"ver1.equalTo(ver2): 1.2.3 == 1.2.3", "ver3.equalTo(ver4): 10 == 10"}));
    QCOMPARE(describe(VersionStringTests::testVersionLessThan()),
             QStringList({"ver1.lessThan(ver2): 1.2.0 < 1.2.3", "ver3.lessThan(ver4): 1.5.2 < 1.5.2.5",
                          "ver5.lessThan(ver6): 1.1.2 < 1.5.2.5", "ver7.lessThan(ver8): 45 < 66"}));
    QCOMPARE(describe(VersionStringTests::testVersionGreaterThan()),
             QStringList({"ver2.greaterThan(ver1): 1.2.3 > 1.2.0", "ver4.greaterThan(ver3): 1.5.2.5 > 1.5.2",
                          "ver6.greaterThan(ver5): 1.5.2.5 > 1.1.2", "ver8.greaterThan(ver7): 66 > 45"}));
}

void TestVersionString::failedSelfCheckIsFatal_data()
{
    using VersionStringTests::Relation;
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("first");
    // The relation travels through the table as an int and is cast back in the test function,
    // which avoids declaring the enum as a meta type.
    QTest::addColumn<int>("relation");
    QTest::addColumn<QString>("second");

    QTest::newRow("equal") << "ver1.equalTo(ver2)" << "1.2.3" << int(Relation::EqualTo) << "1.2.4";
    QTest::newRow("less") << "ver7.lessThan(ver8)" << "66" << int(Relation::LessThan) << "45";
    // Fails because 1.2 has fewer parts than 1.2.0 and is therefore lower, not higher.
    QTest::newRow("greater") << "ver2.greaterThan(ver1)" << "1.2" << int(Relation::GreaterThan) << "1.2.0";
}

void TestVersionString::failedSelfCheckIsFatal()
{
    QFETCH(QString, condition);
    QFETCH(QString, first);
    QFETCH(int, relation);
    QFETCH(QString, second);
    const VersionStringTests::Check passing = VersionStringTests::testVersionEqualTo().first();
    const VersionStringTests::Check failing{condition, first, VersionStringTests::Relation(relation), second};

    // Has to be in place before runChecks: it turns a fatal condition into an exception that the
    // test can catch.
    Fatal::ScopedThrowingHandler throwing;
    try {
        // The wrong check stands between two passing ones, so the run has to get past the first
        // and must not swallow the second.
        VersionStringTests::runChecks({passing, failing, passing});
        QFAIL("a failed check must be fatal");
    } catch (const Fatal::Error &error) {
        QCOMPARE(error.condition(), condition);
        QCOMPARE(error.source(), QStringLiteral("UnitTests\\VersionStringTests"));
    }
}

QTEST_GUILESS_MAIN(TestVersionString)
#include "tst_versionstring.moc"
