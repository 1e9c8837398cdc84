/*
 * Carries identity values across a reload: remember() clones the structs one generator holds, and
 * applyTo() later matches the clones by descriptive name with the structs of the generator it is
 * given.
 */
#include "ChargerIdentity.h"

#include "Generator.h"
#include "StructSettings.h"

namespace HEXGeneratorParser {

namespace {

QList<HParser::StructSettings *> identityStructsOf(const HParser::Generator *generator)
{
    QList<HParser::StructSettings *> structs;
    for (HParser::StructSettings *identity :
         {generator->getVersionInfo(), generator->getHardwareVersion(), generator->getBarcodeStruct()}) {
        // A generator may lack some of the three; leaving out nulls lets both callers dereference
        // every entry.
        if (identity)
            structs << identity;
    }
    return structs;
}

} // namespace

ChargerIdentity::ChargerIdentity() = default;
// Defined here because unique_ptr needs the complete StructSettings to delete it.
ChargerIdentity::~ChargerIdentity() = default;

void ChargerIdentity::remember(const HParser::Generator *generator)
{
    m_structs.clear();
    for (const HParser::StructSettings *identity : identityStructsOf(generator))
        m_structs.emplace_back(identity->cloneWithExactValues());
}

void ChargerIdentity::forget()
{
    m_structs.clear();
}

void ChargerIdentity::applyTo(HParser::Generator *generator) const
{
    for (HParser::StructSettings *identity : identityStructsOf(generator)) {
        // A struct without a remembered match keeps just these initialized values, as all do after
        // forget().
        identity->initialize();
        for (const std::unique_ptr<HParser::StructSettings> &known : m_structs) {
            if (known->getDescriptiveName() == identity->getDescriptiveName())
                identity->takeExactValuesFrom(known.get());
        }
    }
}

} // namespace HEXGeneratorParser
