#pragma once

#include "StdoutCapture.h"

#include <QByteArray>
#include <QList>

#include <cstdio>

// Helpers shared by the Intel HEX and image tests: C streams over bytes and one
// record's text.
namespace HexTestFiles {

// A temporary stream holding `bytes`, positioned at its start.
inline FILE *streamOf(const QByteArray &bytes)
{
    FILE *file = std::tmpfile();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), file);
    std::rewind(file);
    return file;
}

inline QByteArray contentsOf(FILE *file)
{
    std::fflush(file);
    std::rewind(file);
    QByteArray bytes;
    char chunk[4096];
    std::size_t read;
    while ((read = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, static_cast<int>(read));
    return bytes;
}

// One record line without its line end, checksum made from the bytes.
inline QByteArray record(unsigned int address, unsigned int type, const QByteArray &data)
{
    QByteArray bytes;
    bytes.append(static_cast<char>(data.size()));
    bytes.append(static_cast<char>(address >> 8));
    bytes.append(static_cast<char>(address));
    bytes.append(static_cast<char>(type));
    bytes.append(data);
    unsigned int sum = 0;
    for (char byte : bytes)
        sum += static_cast<unsigned char>(byte);
    bytes.append(static_cast<char>((0x100 - (sum & 0xFF)) & 0xFF));
    return ':' + bytes.toHex().toUpper();
}

inline QByteArray linesOf(const QList<QByteArray> &lines)
{
    QByteArray text;
    for (const QByteArray &line : lines)
        text += line + "\r\n";
    return text;
}

} // namespace HexTestFiles
