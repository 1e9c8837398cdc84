#include "UpdateServerSettings.h"

#include <QtGlobal>

namespace UpdateServerSettings {

QString host()
{
    const QString configured = qEnvironmentVariable(HOST_VARIABLE).trimmed();
    return configured.isEmpty() ? DEFAULT_HOST : configured;
}

namespace {

int millisecondsFrom(const char *variable, int fallback)
{
    bool isNumber = false;
    const int configured = qEnvironmentVariableIntValue(variable, &isNumber);
    return isNumber && configured > 0 ? configured : fallback;
}

} // namespace

int requestTimeoutMs()
{
    return millisecondsFrom(TIMEOUT_VARIABLE, DEFAULT_TIMEOUT_MS);
}

int requestDeadlineMs()
{
    return millisecondsFrom(DEADLINE_VARIABLE, DEFAULT_DEADLINE_MS);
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
