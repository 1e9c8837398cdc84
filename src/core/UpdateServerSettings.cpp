#include "UpdateServerSettings.h"

#include <QtGlobal>

namespace UpdateServerSettings {

QString host()
{
    const QString configured = qEnvironmentVariable(HOST_VARIABLE).trimmed();
    return configured.isEmpty() ? DEFAULT_HOST : configured;
}

int requestTimeoutMs()
{
    bool isNumber = false;
    const int configured = qEnvironmentVariableIntValue(TIMEOUT_VARIABLE, &isNumber);
    return isNumber && configured > 0 ? configured : DEFAULT_TIMEOUT_MS;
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
