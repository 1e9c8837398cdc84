/*
 * Turns a setting's value into display text by editing the stored decimal text first, which keeps
 * its digits exact. Only when that text is too long does the formatting start again from the
 * double and round.
 */
#include "NumberText.h"

#include "Formula.h"
#include "StructSetting.h"

#include <cmath>

namespace NumberText {

QLocale numberLocale()
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

// "1e-05" has no decimals to count; its positional form has.
static QString positional(const QString &valueText)
{
    if (!valueText.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return valueText;
    bool ok = false;
    const double value = valueText.toDouble(&ok);
    if (!ok)
        return valueText;
    // "1e-05" becomes "0.00001" followed by zeros, which are then trimmed. The point stops the
    // trimming, so the zeros of a whole number such as 100 stay.
    QString text = QString::number(value, 'f', 20);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString withDecimals(const QString &valueText, int decimals)
{
    QString text = positional(valueText);
    if (decimals <= 0)
        return text;
    const int point = text.indexOf(QLatin1Char('.'));
    int shown = 0;
    if (point < 0)
        text += QLatin1Char('.');
    else
        shown = text.size() - point - 1;
    // With 3 decimals "2.5" gains two zeros and gives "2.500"; with 2 decimals "2.567" loses one
    // digit and gives "2.56".
    if (shown < decimals)
        text += QString(decimals - shown, QLatin1Char('0'));
    else
        text.chop(shown - decimals);
    return text;
}

QString fitted(double value, const QString &valueText, int decimals, int characters)
{
    QString text = withDecimals(valueText, decimals);
    // For 1234.56 with 2 decimals and 5 characters, "1234.56" and "1234.6" are too long, so "1235"
    // is shown.
    for (int shown = decimals - 1; characters > 0 && text.size() > characters && shown >= 0; --shown)
        text = numberLocale().toString(value, 'f', shown);
    return text;
}

int decimalsOf(const HParser::StructSetting *setting)
{
    const double evaluated = setting->decimalsFormula()->evaluate();
    // Converting NaN or an infinity to int is undefined, so finiteness is tested first.
    return std::isfinite(evaluated) ? int(evaluated) : 0;
}

} // namespace NumberText
