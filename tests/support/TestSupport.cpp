#include "TestSupport.h"

namespace TestSupport {

QString sourceDataDir() { return QStringLiteral(BRENMORA_SOURCE_DATA_DIR); }
QString buildDataDir() { return QStringLiteral(BRENMORA_BUILD_DATA_DIR); }
QString toolsDir() { return QStringLiteral(BRENMORA_TOOLS_DIR); }

QString fatalConditionOf(const std::function<void()> &action)
{
    Fatal::ScopedThrowingHandler throwing;
    try {
        action();
    } catch (const Fatal::Error &error) {
        return error.condition();
    }
    return QString();
}

} // namespace TestSupport
