#pragma once

#include <QByteArray>
#include <QString>

// The update information as the maker publishes it, one element a line: the
// latest bundle (its version, where to fetch it and its size) and, for our
// platform, the latest version of this program.
namespace UpdateDocument {

inline const QByteArray INFO_PATH = "/downloads/latest_bundle_info_new.xml";

QByteArray document(const QString &bundleVersion, const QString &bundleUrl, qint64 bundleSize,
                    const QString &softwareVersion);

} // namespace UpdateDocument
