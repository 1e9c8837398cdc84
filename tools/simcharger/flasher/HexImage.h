#pragma once

#include <QByteArray>
#include <QString>

// Flash contents in and out of Intel HEX files, the way the charger's flasher
// writes and reads them.
struct FlashImage
{
    QByteArray bytes;   // the whole flash, file data at its byte addresses
    QByteArray covered; // non-zero where the file holds a byte
};

enum class HexLoad { Loaded, Missing, Unreadable };

HexLoad loadHexImage(const QString &path, FlashImage *image);

// One type-04 record, then 16-byte records for every row, blank rows too, then
// the end record.
bool saveHexImage(const QString &path, const QByteArray &bytes, unsigned int startByteAddress);
