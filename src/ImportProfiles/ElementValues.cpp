/*
 * Moves text values from a parsed element into settings, converting each by the setting's kind.
 * The setting's export name leads to the element's text, take stores it and reports whether a
 * number survived unchanged, and numberOf does the parsing with a quick route for plain decimals.
 */
#include "ElementValues.h"

#include "ParsedFSElement.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "XMLTagName.h"

#include <charconv>
#include <cmath>

using HParser::StructSetting;

namespace ImportProfiles {

QString ElementValues::valueFor(const ParsedFSElement *element, const StructSetting *setting)
{
    return element->value(toXMLTagName(setting->exportName()));
}

ElementValues::TakeResult ElementValues::take(StructSetting *setting, const QString &text)
{
    switch (setting->settingType()) {
    case StructSetting::numType: {
        bool isNumber = false;
        const double number = numberOf(text, &isNumber);
        // Not-a-number would stand for the default, infinity for the minimum.
        if (!std::isfinite(number)) {
            // Text such as "nan" or "inf" ends here, before setValue can see it.
            setting->setValue(0.0);
            return notANumber;
        }
        // Text such as "abc" is stored as 0, and still counts as pulledToLimits if 0 lies outside
        // the setting's limits.
        return setting->setValue(isNumber ? number : 0.0) ? taken : pulledToLimits;
    }
    case StructSetting::boolType:
        setting->setBoolValue(text == QLatin1String("true"));
        return taken;
    case StructSetting::stringType:
    case StructSetting::listType:
        setting->storeStringValue(text);
        return taken;
    }
    return taken;
}

void ElementValues::takeNonEmpty(const ParsedFSElement *element, HParser::StructSettings *structSettings)
{
    for (StructSetting *setting : structSettings->getSettingsList()) {
        setting->setAdvancedViewFlag(true);
        const QString text = valueFor(element, setting);
        if (!text.isEmpty())
            take(setting, text);
    }
}

// The pointer must not be null, because the quick route writes through it directly.
double ElementValues::numberOf(const QString &text, bool *isNumber)
{
    // Most texts are plain decimals ("-12.5"): read straight, to the same double.
    constexpr int longestPlain = 40;
    const int size = text.size();
    char plain[longestPlain];
    bool isPlain = size > 0 && size <= longestPlain;
    int points = 0;
    for (int index = 0; isPlain && index < size; ++index) {
        const ushort c = text.at(index).unicode();
        // Counted before the test below, so the second point in "1.2.3" already fails it.
        points += c == '.' ? 1 : 0;
        isPlain = (c >= '0' && c <= '9') || (c == '-' && index == 0) || (c == '.' && points == 1);
        plain[index] = char(c);
    }
    if (isPlain) {
        // A point needs a digit on either side, as a sign needs a digit after it.
        const char *digits = plain[0] == '-' ? plain + 1 : plain;
        const char *end = plain + size;
        double number = 0.0;
        if (digits < end && *digits != '.' && end[-1] != '.') {
            const std::from_chars_result read = std::from_chars(plain, end, number);
            if (read.ec == std::errc() && read.ptr == end) {
                *isNumber = true;
                return number;
            }
        }
    }
    // Exponents, surrounding spaces, empty and overlong texts also arrive here.
    return text.toDouble(isNumber);
}

} // namespace ImportProfiles
