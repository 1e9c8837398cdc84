#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace HParser {
class Generator;
}

// What every fuzz target shares: a Qt application object (made before the
// first input), the sample master structure, a private
// temporary folder for the files an input becomes, and the input as bytes.
namespace FuzzSupport {

// The sample master structure, parsed on first use.
HParser::Generator *sampleMasterStructure();

// A temporary folder of this process, created on first use, removed at exit.
QString folder();
QString pathInFolder(const QString &name);

// Writes the bytes to that file; false when it could not be written.
bool writeFile(const QString &path, const QByteArray &bytes);
// The input as a file of that name in the folder; empty when it could not be written.
QString inputFile(const QString &name, const std::uint8_t *data, std::size_t size);

inline QByteArray bytesOf(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), int(size));
}

// Ends the process with a finding: the fuzzer keeps the input that led here.
[[noreturn]] void finding(const char *what);

} // namespace FuzzSupport
