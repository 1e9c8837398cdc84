#pragma once

#include <QString>

namespace ImportProfiles {

// The tag form of a setting's export name: lower case, with each blank, '/',
// '<', '>', '&' and '%' replaced by '_'. It names the setting's element in the
// profiles XML file and keys its value in every parsed element, so the image
// reader, the XML writer and reader and the importer all use this one rule.
QString toXMLTagName(const QString &exportName);

} // namespace ImportProfiles
