#include "HexImage.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cctype>

// The stand-in's own Intel HEX code, kept apart from the suite's: a fault of
// the suite's reader or writer must show against it, not be shared by it.

namespace {

// What the charger's flash holds, at HEX byte addresses.
constexpr int FLASH_SIZE = 0x30000;
constexpr int RECORD_BYTES = 16;

enum RecordType { DataRecord = 0x00, EndRecord = 0x01, SegmentAddressRecord = 0x02, LinearAddressRecord = 0x04 };

// One record line's bytes (count, address, type, data, checksum); empty when
// the line is no well-formed record.
QByteArray recordBytes(const QByteArray &line)
{
    if (!line.startsWith(':') || line.size() % 2 == 0)
        return {};
    for (int i = 1; i < line.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(line.at(i))))
            return {};
    }
    const QByteArray bytes = QByteArray::fromHex(line.mid(1));
    if (bytes.size() < 5 || bytes.size() != 5 + static_cast<unsigned char>(bytes.at(0)))
        return {};
    unsigned int sum = 0;
    for (char byte : bytes)
        sum += static_cast<unsigned char>(byte);
    return (sum & 0xFF) == 0 ? bytes : QByteArray();
}

QByteArray record(int type, unsigned int address, const QByteArray &data)
{
    QByteArray bytes;
    bytes.append(char(data.size()));
    bytes.append(char(address >> 8));
    bytes.append(char(address));
    bytes.append(char(type));
    bytes.append(data);
    unsigned int sum = 0;
    for (char byte : qAsConst(bytes))
        sum += static_cast<unsigned char>(byte);
    bytes.append(char(0x100 - (sum & 0xFF)));
    return ':' + bytes.toHex().toUpper() + "\r\n";
}

QByteArray linearAddressRecord(unsigned int upper)
{
    QByteArray upperBytes;
    upperBytes.append(char(upper >> 8));
    upperBytes.append(char(upper));
    return record(LinearAddressRecord, 0, upperBytes);
}

} // namespace

HexLoad loadHexImage(const QString &path, FlashImage *image)
{
    QFile file(path);
    if (!file.exists())
        return HexLoad::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return HexLoad::Unreadable;
    image->bytes.fill(char(0xFF), FLASH_SIZE);
    image->covered.fill('\0', FLASH_SIZE);
    unsigned int base = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty())
            continue;
        const QByteArray bytes = recordBytes(line);
        if (bytes.isEmpty())
            return HexLoad::Unreadable;
        const int count = static_cast<unsigned char>(bytes.at(0));
        const unsigned int address = static_cast<unsigned char>(bytes.at(1)) * 256u + static_cast<unsigned char>(bytes.at(2));
        const QByteArray data = bytes.mid(4, count);
        switch (static_cast<unsigned char>(bytes.at(3))) {
        case EndRecord:
            return HexLoad::Loaded;
        case LinearAddressRecord:
        case SegmentAddressRecord: {
            if (count != 2)
                return HexLoad::Unreadable;
            const unsigned int value = static_cast<unsigned char>(data.at(0)) * 256u + static_cast<unsigned char>(data.at(1));
            base = bytes.at(3) == LinearAddressRecord ? value << 16 : value << 4;
            break;
        }
        case DataRecord:
            for (int i = 0; i < count; ++i) {
                const unsigned int at = base + address + unsigned(i);
                // Bytes beyond the flash have nowhere to go, as on the charger.
                if (at < unsigned(FLASH_SIZE)) {
                    image->bytes[int(at)] = data.at(i);
                    image->covered[int(at)] = 1;
                }
            }
            break;
        default:
            break; // start addresses mean nothing to the flash
        }
    }
    return HexLoad::Unreadable; // no end record
}

bool saveHexImage(const QString &path, const QByteArray &bytes, unsigned int startByteAddress)
{
    QByteArray text = linearAddressRecord(startByteAddress >> 16);
    unsigned int upper = startByteAddress >> 16;
    for (int offset = 0; offset < bytes.size();) {
        const unsigned int address = startByteAddress + unsigned(offset);
        if (address >> 16 != upper) {
            upper = address >> 16;
            text += linearAddressRecord(upper);
        }
        // A record never runs across a 64 KiB boundary.
        const int count = int(std::min(unsigned(RECORD_BYTES), 0x10000 - (address & 0xFFFF)));
        text += record(DataRecord, address & 0xFFFF, bytes.mid(offset, count));
        offset += count;
    }
    text += record(EndRecord, 0, {});
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}
