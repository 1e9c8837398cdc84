/*
 * Builds the update server's addresses and time limits from environment variables, read anew on
 * each call. Both page addresses go through baseUrl() to host(), so one variable moves them
 * together.
 */
#include "UpdateServerSettings.h"

#include "EnvironmentSetting.h"

#include <QtGlobal>

namespace UpdateServerSettings {

QString host()
{
    // Trimmed first, so a value of only spaces counts as unset.
    const QString configured = qEnvironmentVariable(HOST_VARIABLE).trimmed();
    return configured.isEmpty() ? DEFAULT_HOST : configured;
}

int requestTimeoutMs()
{
    return EnvironmentSetting::milliseconds(TIMEOUT_VARIABLE, DEFAULT_TIMEOUT_MS);
}

int requestDeadlineMs()
{
    return EnvironmentSetting::milliseconds(DEADLINE_VARIABLE, DEFAULT_DEADLINE_MS);
}

QString baseUrl()
{
    return QStringLiteral("http://") + host();
}

QString infoUrl()
{
    return baseUrl() + QStringLiteral("/downloads/latest_bundle_info_new.xml");
}

QString softwareDownloadPage()
{
    return baseUrl() + QStringLiteral("/downloads/?file=BrenmoraProfileEditor_Windows");
}

} // namespace UpdateServerSettings
