// A number read from the image becomes the text StructSetting::numberText gives
// for it, rounded to fifteen significant digits when it is no whole number.

#include "ReadFromHEXStruct.h"
#include "StructSetting.h"

#include <QRandomGenerator>
#include <QTest>

#include <charconv>
#include <cmath>
#include <limits>

using HEXGeneratorParser::ReadFromHEXStruct;

namespace {

// Every product goes through the rounding and through numberText.
QString numberTextOfProduct(qint64 raw, double scale)
{
    // The expected text is worked out here apart from ReadFromHEXStruct, so the test compares two
    // separate calculations of the same product.
    double value = double(raw) * scale;
    // Infinity, NaN and magnitudes from 1e15 up fail this condition and keep the raw product, as
    // whole numbers do.
    if (std::fabs(value) < 1e15 && value != std::trunc(value)) {
        char text[32];
        // Scientific form with precision 14 prints one digit before the point and fourteen after
        // it, fifteen in all. For 3 x 0.1 the product 0.30000000000000004 becomes
        // 3.00000000000000e-01, which reads back as 0.3.
        const std::to_chars_result printed =
            std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14);
        std::from_chars(text, printed.ptr, value);
    }
    return HParser::StructSetting::numberText(value);
}

} // namespace

class tst_ScaledValueText : public QObject
{
    Q_OBJECT

private slots:
    void sameAsNumberText_data();
    void sameAsNumberText();
};

void tst_ScaledValueText::sameAsNumberText_data()
{
    QTest::addColumn<double>("scale");
    for (double scale : {1.0, 0.1, 0.01, 0.001, 10.0, 100.0, 0.5, 0.25, 1.5, -1.0, -0.1, 0.0, -0.0, 1e-9, 1e9,
                         std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        QTest::newRow(qPrintable(QString::number(scale))) << scale;
}

void tst_ScaledValueText::sameAsNumberText()
{
    QFETCH(double, scale);
    QList<qint64> raws;
    for (qint64 raw = -70000; raw <= 70000; ++raw)
        raws << raw;
    // Every power of ten up to the 64-bit range, and its neighbours.
    for (qint64 power = 10; power <= std::numeric_limits<qint64>::max() / 10; power *= 10) {
        // Dividing the limit by ten in the outer loop's condition keeps the step power *= 10 from
        // overflowing qint64.
        for (qint64 near = -2; near <= 2; ++near)
            raws << power + near << -power + near;
    }
    // 2^53 + 1 has no exact double, so it takes part as its rounded value. The last two numbers
    // lie on either side of the 1e15 bound in numberTextOfProduct.
    raws << std::numeric_limits<qint64>::max() << std::numeric_limits<qint64>::min() + 1
         << (qint64(1) << 53) << (qint64(1) << 53) + 1 << 999999999999999 << 1000000000000001;
    // The fixed seed gives the same numbers on each run; the random shift of 0 to 63 bits spreads
    // them over small and large magnitudes.
    QRandomGenerator random(42);
    for (int count = 0; count < 20000; ++count)
        raws << qint64(random.generate64() >> (random.bounded(64)));
    for (qint64 raw : qAsConst(raws)) {
        const QString text = ReadFromHEXStruct::scaledValueText(raw, scale);
        if (text != numberTextOfProduct(raw, scale))
            QFAIL(qPrintable(QStringLiteral("%1 x %2: %3, not %4").arg(raw).arg(scale).arg(text,
                                                                                   numberTextOfProduct(raw, scale))));
    }
}

QTEST_GUILESS_MAIN(tst_ScaledValueText)
#include "tst_scaledvaluetext.moc"
