// A settings-structure file: parsed, and once it loads, a profile made from
// every chemistry it declares. A grammar error ends in the fatal handler,
// which throws here: that is a handled refusal, not a finding.
#include "Fatal.h"
#include "FuzzSupport.h"
#include "Generator.h"
#include "ProfileSettings.h"
#include "StructSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = FuzzSupport::inputFile(QStringLiteral("fuzz.vq"), data, size);
    if (path.isEmpty())
        return 0;
    const Fatal::ScopedThrowingHandler throwing;
    try {
        HParser::Generator generator;
        generator.setFileName(path);
        if (!generator.parseVQFile())
            return 0;
        for (const HParser::StructSettings *chemistry : generator.getChemistrySettings()) {
            ProfileSettings profile;
            profile.createFromChemistry(chemistry->getDescriptiveName(), &generator);
        }
    } catch (const Fatal::Error &) {
    }
    return 0;
}
