#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace HParser {
class Generator;
class StructSettings;
}

// Structures, structs and HEX files for the image writer tests.
namespace ImageTestFixtures {

// A file beside these tests, under fixtures/.
QString fixturePath(const QString &name);

// A generator that has parsed the structure file (fatal if it is broken).
std::unique_ptr<HParser::Generator> loadGenerator(const QString &vqPath);

// One prepared struct of the given field lines, under a chemistry header.
std::unique_ptr<HParser::StructSettings> structOf(const QStringList &fieldLines,
                                                  const QString &name = QStringLiteral("Test"));

// The struct of the worked example: type 8, id 2, four flags, a four-bit 5,
// 14.5 in tenths, the text "Li" in six bytes and the checksum.
QStringList workedExampleLines();

// The image bytes as a HEX file holds them at 2 x startWordAddress, back in
// image order; empty when the file cannot be read.
QByteArray imageOfHexFile(const QString &path, int startWordAddress, int size);

QByteArray fileContents(const QString &path);

} // namespace ImageTestFixtures
