#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class ProfileSettings;

namespace HParser {
class Generator;
class StructSettings;
}

// What the profiles XML tests share: their structure file and golden files,
// profiles made from it, and the outside well-formedness check.
namespace XmlTestData {

QString dataDir();
QString structureFile();

// A profile of the chemistry with the given title and description.
std::unique_ptr<ProfileSettings> makeProfile(HParser::Generator &generator, const QString &chemistry,
                                             const QString &title, const QString &description);

// A struct built from field lines alone, for tags no structure file should have.
std::unique_ptr<HParser::StructSettings> makeStruct(const QString &descriptiveName, const QStringList &fieldLines);

QByteArray readBytes(const QString &path);

// The path of xmllint, empty when it is not installed.
QString xmllintPath();
// Runs xmllint --noout on the file; its complaints go to `output`.
bool xmllintAccepts(const QString &path, QString *output);

} // namespace XmlTestData
