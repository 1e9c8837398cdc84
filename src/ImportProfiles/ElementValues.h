#pragma once

#include <QString>

namespace HParser {
class StructSetting;
class StructSettings;
}

namespace ImportProfiles {

class ParsedFSElement;

// How a setting takes its value from a parsed element.
class ElementValues
{
public:
    enum TakeResult {
        taken,          // the value as given
        pulledToLimits, // a number had to be pulled into its limits
        notANumber      // "nan", "inf" or a number beyond the double range: the setting reads 0
    };

    // The element's value text for the setting: under the tag form of its export name.
    static QString valueFor(const ParsedFSElement *element, const HParser::StructSetting *setting);

    // Sets the value by the setting's kind: a number from the text (text that is
    // no number reads as 0), a boolean true only for "true", a text or list cut
    // to its field size and stored without valueChanged().
    static TakeResult take(HParser::StructSetting *setting, const QString &text);

    // Every setting of the struct in advanced view, taking the element's value where it is not empty.
    static void takeNonEmpty(const ParsedFSElement *element, HParser::StructSettings *structSettings);

    // The text as a number, as QString::toDouble reads it.
    static double numberOf(const QString &text, bool *isNumber);
};

} // namespace ImportProfiles
