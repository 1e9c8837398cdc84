/*
 * Turns an environment variable into a positive limit.
 */
#include "EnvironmentSetting.h"

#include <QtGlobal>

namespace EnvironmentSetting {

int milliseconds(const char *variable, int fallback)
{
    bool isNumber = false;
    const int configured = qEnvironmentVariableIntValue(variable, &isNumber);
    // Text such as "30s" clears isNumber, while "0" parses but still gives the fallback.
    return isNumber && configured > 0 ? configured : fallback;
}

} // namespace EnvironmentSetting
