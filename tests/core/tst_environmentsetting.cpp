/*
 * Checks that each limit in LIMITS takes a positive whole number from its environment variable and
 * keeps its default for anything else. A data row gives one setting, and the test tries it on all
 * the limits in turn.
 */
#include "FlasherDeadlines.h"
#include "ScopedEnvironment.h"
#include "UpdateServerSettings.h"

#include <QtTest>

#include <memory>

namespace {

// Every limit the program reads from its environment, with its default.
struct Limit
{
    const char *variable;
    // Called after the variable has been set or cleared, so the function must read the environment
    // at each call and not keep an earlier result.
    int (*value)();
    int fallback;
};

const Limit LIMITS[] = {
    {FlasherDeadlines::PROFILE_AREA_VARIABLE, FlasherDeadlines::profileAreaMs, FlasherDeadlines::DEFAULT_PROFILE_AREA_MS},
    {FlasherDeadlines::FIRMWARE_VARIABLE, FlasherDeadlines::firmwareMs, FlasherDeadlines::DEFAULT_FIRMWARE_MS},
    {UpdateServerSettings::TIMEOUT_VARIABLE, UpdateServerSettings::requestTimeoutMs,
     UpdateServerSettings::DEFAULT_TIMEOUT_MS},
    {UpdateServerSettings::DEADLINE_VARIABLE, UpdateServerSettings::requestDeadlineMs,
     UpdateServerSettings::DEFAULT_DEADLINE_MS},
};

} // namespace

class TestEnvironmentSetting : public QObject
{
    Q_OBJECT

private slots:
    void onlyAPositiveNumberChangesALimit_data();
    void onlyAPositiveNumberChangesALimit();
};

void TestEnvironmentSetting::onlyAPositiveNumberChangesALimit_data()
{
    QTest::addColumn<QByteArray>("setting"); // null: not set
    QTest::addColumn<int>("taken");          // 0: the default stays

    QTest::newRow("not set") << QByteArray() << 0;
    QTest::newRow("a number of milliseconds") << QByteArray("250") << 250;
    QTest::newRow("one millisecond") << QByteArray("1") << 1;
    // A limit of nothing would end every run and request the moment it starts.
    QTest::newRow("zero") << QByteArray("0") << 0;
    QTest::newRow("negative") << QByteArray("-250") << 0;
    // Unlike the null value of the first row, this one is empty but not null, so the variable is
    // set, to nothing.
    QTest::newRow("empty") << QByteArray("") << 0;
    QTest::newRow("not a number") << QByteArray("soon") << 0;
    QTest::newRow("a number with a unit") << QByteArray("250ms") << 0;
    // Above 2147483647, the largest int: the value must be refused, not wrapped or cut down.
    QTest::newRow("past the largest number") << QByteArray("99999999999") << 0;
}

void TestEnvironmentSetting::onlyAPositiveNumberChangesALimit()
{
    QFETCH(QByteArray, setting);
    QFETCH(int, taken);
    for (const Limit &limit : LIMITS) {
        // Clears what the test run may have inherited, or the row "not set" would not hold.
        qunsetenv(limit.variable);
        // Declared outside the if, so the setting lasts until the limit has been compared.
        std::unique_ptr<ScopedEnvironment> set;
        if (!setting.isNull())
            set = std::make_unique<ScopedEnvironment>(limit.variable, setting);
        const QByteArray name = QByteArray(limit.variable) + " = ";
        // With "250" both sides end in 250, with "250ms" the right side is the default. The
        // variable's name is part of both texts so that a failure shows which limit is wrong.
        QCOMPARE(name + QByteArray::number(limit.value()), name + QByteArray::number(taken ? taken : limit.fallback));
    }
}

QTEST_APPLESS_MAIN(TestEnvironmentSetting)
#include "tst_environmentsetting.moc"
