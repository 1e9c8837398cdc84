// A tooltips file, read into the tooltip map.
#include "Fatal.h"
#include "FuzzSupport.h"
#include "Generator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = FuzzSupport::inputFile(QStringLiteral("fuzz_tooltips.txt"), data, size);
    if (path.isEmpty())
        return 0;
    // Must exist before the generator runs: a fatal error then arrives as Fatal::Error and is
    // caught below, so a refused file ends this input normally and the next one can follow.
    const Fatal::ScopedThrowingHandler throwing;
    try {
        HParser::Generator generator;
        generator.setTooltipsFileName(path);
        const HParser::TooltipMap tooltips = generator.readTooltips();
        (void)tooltips;
    } catch (const Fatal::Error &) {
    }
    return 0;
}
