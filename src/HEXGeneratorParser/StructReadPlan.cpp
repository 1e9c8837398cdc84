/*
 * Turns a struct's declaration into a flat list of read instructions, so that walking an image
 * needs no repeated parsing of type names, sizes and scales. The constructor gives each setting a
 * role and fills in only the fields that role and kind call for; StructReadPlans builds such a
 * plan when a type number is first asked for and keeps it for later requests.
 */
#include "StructReadPlan.h"

#include "HexUtility.h"
#include "ReadFromHEX.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "XMLTagName.h"

using HParser::StructSetting;

namespace HEXGeneratorParser {

namespace {

StructReadPlan::Role roleOf(const HParser::StructSettings *structSettings, const StructSetting *setting)
{
    // The type setting is recognised by identity and tested first, so it keeps the typeNumber role
    // whatever its other properties say.
    if (setting == structSettings->typeSetting())
        return StructReadPlan::Role::typeNumber;
    if (setting->isCalculated())
        return StructReadPlan::Role::notStored;
    return setting->isChecksum() ? StructReadPlan::Role::checksum : StructReadPlan::Role::value;
}

} // namespace

StructReadPlan::StructReadPlan(const HParser::StructSettings *structSettings)
    : m_descriptiveName(structSettings->getDescriptiveName())
{
    for (const StructSetting *setting : structSettings->getSettingsList()) {
        Setting planned{setting, roleOf(structSettings, setting), QString(), setting->settingType(),
                        setting->isBitField(), 0, 0, false, 0.0};
        // Settings without a value to read are still appended, with an empty key and zero width,
        // so the plan keeps the declaration's order and length.
        if (planned.role != Role::typeNumber && planned.role != Role::notStored) {
            planned.key = ImportProfiles::toXMLTagName(setting->exportName());
            const bool wholeNumber = setting->settingType() == StructSetting::numType
                                     || setting->settingType() == StructSetting::boolType;
            // A bit field is measured by its size alone: its width stays 0 and isSigned stays
            // false, even when its declared type is signed.
            if (planned.isBitField) {
                planned.bits = setting->size().toInt();
            } else if (wholeNumber) {
                // An undeclared type is a structure error, as when its value is read.
                planned.width = HexUtility::numBytesOfType(setting->dataType());
                planned.isSigned = HexUtility::signedOrUnsigned(setting->dataType()) == HexUtility::signedType;
            }
            if (setting->settingType() == StructSetting::numType)
                planned.scale = HexUtility::scaleOf(setting);
        }
        m_settings.append(planned);
    }
}

StructReadPlans::StructReadPlans(HParser::Generator *generator)
    : m_generator(generator)
{
}

const StructReadPlan *StructReadPlans::planForType(int typeNumber)
{
    // A type number without a struct is stored as a null plan, so it is searched for only once.
    // The returned pointer stays valid while this object lives, because the map owns the plans
    // through unique_ptr and rehashing does not move them.
    auto found = m_plans.find(typeNumber);
    if (found == m_plans.end()) {
        const HParser::StructSettings *structSettings = ReadFromHEX::findStructByType(m_generator, typeNumber);
        found = m_plans.emplace(typeNumber, structSettings ? std::make_unique<StructReadPlan>(structSettings) : nullptr)
                    .first;
    }
    return found->second.get();
}

} // namespace HEXGeneratorParser
