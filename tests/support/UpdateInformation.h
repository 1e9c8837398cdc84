#pragma once

#include "LoopbackHttpServer.h"

#include <QByteArray>

// The update information as the maker publishes it, served by a loopback server.
namespace UpdateInformation {

inline const QByteArray INFO_PATH = "/downloads/latest_bundle_info_new.xml";
inline const QByteArray BUNDLE_PATH = "/files/bundle.brenmora";

// One element a line, the download link pointing at `server`'s bundle path;
// an empty `downloadSize` gives no size.
inline QByteArray document(const LoopbackHttpServer &server, const QByteArray &currentVersion,
                           const QByteArray &swVersion, const QByteArray &platform = "Windows",
                           const QByteArray &downloadSize = QByteArray())
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<updates>\n"
           "    <current_version>" + currentVersion + "</current_version>\n"
           "    <download_link>" + server.url(BUNDLE_PATH).toUtf8() + "</download_link>\n"
           "    <download_size>" + downloadSize + "</download_size>\n"
           "    <build_type>release</build_type>\n"
           "    <hardware_version>3</hardware_version>\n"
           "    <os name=\"" + platform + "\">\n"
           "        <sw_version>" + swVersion + "</sw_version>\n"
           "        <sw_link>http://127.0.0.1/software</sw_link>\n"
           "    </os>\n"
           "</updates>\n";
}

} // namespace UpdateInformation
