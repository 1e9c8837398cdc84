#include "BundleContents.h"

#include "BrenmoraBundle.h"
#include "GlobalConstants.h"
#include "hexfile.h"

namespace NewFirmwareChecker {
namespace BundleContents {

namespace {

// Count, two address bytes, type and checksum.
const int RECORD_FRAME_BYTES = 5;

// The record's bytes from its hexadecimal digits; empty when it is no record.
QByteArray recordBytes(const QByteArray &line)
{
    if (!line.startsWith(':') || line.size() % 2 == 0)
        return QByteArray();
    QByteArray bytes;
    for (int digit = 1; digit < line.size(); digit += 2) {
        const unsigned int byte = hexPairToByte(line.at(digit), line.at(digit + 1));
        if (byte == INTEL_HEX_NO_BYTE)
            return QByteArray();
        bytes += char(byte);
    }
    return bytes;
}

bool isRecord(const QByteArray &bytes)
{
    if (bytes.size() < RECORD_FRAME_BYTES || quint8(bytes.at(0)) != bytes.size() - RECORD_FRAME_BYTES)
        return false;
    quint8 sum = 0;
    for (const char byte : bytes)
        sum += quint8(byte);
    return sum == 0;
}

// Every line a record whose count and checksum agree, the last record the
// end-of-file record; empty lines are passed over.
bool isWholeIntelHex(const QByteArray &text)
{
    bool ended = false;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QByteArray bytes = recordBytes(line);
        if (ended || !isRecord(bytes))
            return false;
        ended = quint8(bytes.at(3)) == INTEL_HEX_END_OF_FILE_RECORD;
    }
    return ended;
}

} // namespace

QString whatIsMissing(const BrenmoraBundle &bundle)
{
    for (const QString &needed :
         {GlobalConstants::MASTER_VQ_FILE_NAME, GlobalConstants::DEVICE_OVERWRITE_PROFILES_FILE_NAME}) {
        if (!bundle.hasSection(needed))
            return needed;
    }
    const QString firmware = bundle.hexFileName();
    if (firmware.isEmpty())
        return QStringLiteral("a firmware image");
    if (!isWholeIntelHex(bundle.sectionText(firmware)))
        return QStringLiteral("the whole of its firmware image \"%1\"").arg(firmware);
    return QString();
}

} // namespace BundleContents
} // namespace NewFirmwareChecker
