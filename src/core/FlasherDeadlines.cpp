/*
 * Asks the environment anew on each call; a value that is not a positive number gives the default.
 */
#include "FlasherDeadlines.h"

#include "EnvironmentSetting.h"

namespace FlasherDeadlines {

int profileAreaMs()
{
    return EnvironmentSetting::milliseconds(PROFILE_AREA_VARIABLE, DEFAULT_PROFILE_AREA_MS);
}

int firmwareMs()
{
    return EnvironmentSetting::milliseconds(FIRMWARE_VARIABLE, DEFAULT_FIRMWARE_MS);
}

} // namespace FlasherDeadlines
