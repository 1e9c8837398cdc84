// A value text becomes the number QString::toDouble makes of it, bit for bit.

#include "ElementValues.h"

#include <QRandomGenerator>
#include <QTest>

#include <cstring>

using ImportProfiles::ElementValues;

namespace {

// Works on the bytes because == would take 0.0 and -0.0 for equal and a NaN for different from
// itself, while the "-0" and "nan" rows need the opposite.
bool sameBits(double left, double right)
{
    return std::memcmp(&left, &right, sizeof left) == 0;
}

} // namespace

class tst_ElementNumbers : public QObject
{
    Q_OBJECT

private slots:
    void sameAsToDouble_data();
    void sameAsToDouble();
    void randomDecimalsSameAsToDouble();
};

void tst_ElementNumbers::sameAsToDouble_data()
{
    QTest::addColumn<QString>("text");
    // 9007199254740993 is 2^53 + 1, which no double holds, so it checks the rounding.
    // 2.2250738585072011e-308 lies just below the smallest normal double.
    const QStringList texts = {
        "0", "-0", "-0.0", "0.0", "00", "007", "12", "-12", "14.5", "-14.5", "0.1", "0.3", "99999.9",
        "123456789012345678", "1234567890123456789012345678901234567890", "12345678901234567890123456789012345678901",
        "0.000000000000000000000000000000000001", "9007199254740993", "2.2250738585072011e-308", "1e5", "1E5",
        " 5", "5 ", "+5", "inf", "-inf", "nan", "", "abc", "1,5", "0x10", "\u0663", "1.", ".5", "-", "--1",
        "1.2.3", "-.5", "5-", "1 000", "\u00bd", "true",
    };
    // The quotes keep the empty text and the blanks in " 5" and "5 " visible in the row names.
    for (const QString &text : texts)
        QTest::newRow(qPrintable(QLatin1Char('"') + text + QLatin1Char('"'))) << text;
}

void tst_ElementNumbers::sameAsToDouble()
{
    QFETCH(QString, text);
    bool expectedIsNumber = false;
    const double expected = text.toDouble(&expectedIsNumber);
    // Starts as the opposite of the expected flag, so a numberOf() that leaves it unwritten fails.
    bool isNumber = !expectedIsNumber;
    const double number = ElementValues::numberOf(text, &isNumber);
    QCOMPARE(isNumber, expectedIsNumber);
    // 17 significant digits tell two different finite doubles apart in the message.
    QVERIFY2(sameBits(number, expected), qPrintable(QStringLiteral("%1, not %2").arg(number, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

void tst_ElementNumbers::randomDecimalsSameAsToDouble()
{
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int count = 0; count < 100000; ++count) {
        QString text = random.bounded(4) == 0 ? QStringLiteral("-") : QString();
        // bounded() excludes its limit: 1 to 20 whole digits here and 1 to 19 after the point, up
        // to 39 together, more than a 64-bit integer holds.
        const int wholeDigits = 1 + int(random.bounded(20));
        for (int digit = 0; digit < wholeDigits; ++digit)
            text += QChar('0' + int(random.bounded(10)));
        if (random.bounded(2) == 0) {
            text += QLatin1Char('.');
            const int fractionDigits = 1 + int(random.bounded(19));
            for (int digit = 0; digit < fractionDigits; ++digit)
                text += QChar('0' + int(random.bounded(10)));
        }
        bool expectedIsNumber = false;
        const double expected = text.toDouble(&expectedIsNumber);
        bool isNumber = false;
        const double number = ElementValues::numberOf(text, &isNumber);
        // QFAIL leaves the function, so the first text that differs is the one reported.
        if (isNumber != expectedIsNumber || !sameBits(number, expected))
            QFAIL(qPrintable(text));
    }
}

QTEST_GUILESS_MAIN(tst_ElementNumbers)
#include "tst_elementnumbers.moc"
