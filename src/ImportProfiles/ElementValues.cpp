#include "ElementValues.h"

#include "ParsedFSElement.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "XMLTagName.h"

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
        const double number = text.toDouble(&isNumber);
        // Not-a-number would stand for the default, infinity for the minimum.
        if (!std::isfinite(number)) {
            setting->setValue(0.0);
            return notANumber;
        }
        return setting->setValue(isNumber ? number : 0.0) ? taken : pulledToLimits;
    }
    case StructSetting::boolType:
        setting->setBoolValue(text == QLatin1String("true"));
        return taken;
    case StructSetting::stringType:
    case StructSetting::listType:
        setting->storeStringValue(cutToFieldSize(text, setting->arraySize()));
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

QString ElementValues::cutToFieldSize(const QString &text, int arraySize)
{
    // Without a declared length there is no field size to keep to.
    if (arraySize <= 0)
        return text;
    QString cut = text.left(arraySize - 1);
    if (!cut.isEmpty() && cut.at(cut.size() - 1).isHighSurrogate())
        cut.chop(1);
    return cut;
}

} // namespace ImportProfiles
