#pragma once

#include <QString>

// Where the maker's web server is: its host comes from the environment
// variable BRENMORA_UPDATE_HOST (host, or host:port), else the default below.
// How long a silent server is waited for is a setting of the same kind.
namespace UpdateServerSettings {

inline const char *const HOST_VARIABLE = "BRENMORA_UPDATE_HOST";
inline const QString DEFAULT_HOST = QStringLiteral("127.0.0.1");
// Milliseconds a request may go without receiving anything before it fails;
// BRENMORA_UPDATE_TIMEOUT_MS overrides the default.
inline const char *const TIMEOUT_VARIABLE = "BRENMORA_UPDATE_TIMEOUT_MS";
inline const int DEFAULT_TIMEOUT_MS = 30000;
// Milliseconds a whole request may take, however steadily it receives;
// BRENMORA_UPDATE_DEADLINE_MS overrides the default.
inline const char *const DEADLINE_VARIABLE = "BRENMORA_UPDATE_DEADLINE_MS";
inline const int DEFAULT_DEADLINE_MS = 10 * 60 * 1000;

QString host();
int requestTimeoutMs();
int requestDeadlineMs();
// "http://" + host, without a trailing slash.
QString baseUrl();
// The published bundle and software versions.
QString infoUrl();
// The page from which a new version of the program is downloaded.
QString softwareDownloadPage();

} // namespace UpdateServerSettings
