/*
 * Builds the update information as one XML text from fixed lines and the caller's four values,
 * keeping nothing between calls.
 */
#include "UpdateDocument.h"

namespace UpdateDocument {

QByteArray document(const QString &bundleVersion, const QString &bundleUrl, qint64 bundleSize,
                    const QString &softwareVersion)
{
    // The strings are converted to UTF-8 because the first line declares that encoding; the size
    // is written in plain decimal digits.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<updates>\n"
           "    <current_version>" + bundleVersion.toUtf8() + "</current_version>\n"
           "    <download_link>" + bundleUrl.toUtf8() + "</download_link>\n"
           "    <download_size>" + QByteArray::number(bundleSize) + "</download_size>\n"
           "    <build_type>release</build_type>\n"
           "    <os name=\"Windows\">\n"
           "        <sw_version>" + softwareVersion.toUtf8() + "</sw_version>\n"
           "        <sw_link>http://127.0.0.1/downloads/</sw_link>\n"
           "    </os>\n"
           "</updates>\n";
}

} // namespace UpdateDocument
