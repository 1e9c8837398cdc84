/*
 * Turns a leftover legacy description into the current device file by a size-limited read, a write
 * and then a removal, stopping at the first step that fails.
 */
#include "LegacyDeviceFile.h"

#include "BoundedFileRead.h"
#include "GlobalConstants.h"
#include "TextFile.h"

#include <QFile>

namespace FirmwareTool::LegacyDeviceFile {
namespace {
const QString LEGACY_DEVICE_FILE_NAME = QStringLiteral("device_overwrite.txt");
}

bool restore()
{
    QFile legacy(LEGACY_DEVICE_FILE_NAME);
    if (!legacy.exists())
        return true;
    if (!legacy.open(QIODevice::ReadOnly))
        return false;
    const BoundedFileRead::Contents description =
        BoundedFileRead::read(legacy, GlobalConstants::LARGEST_DEVICE_DESCRIPTION);
    if (description.outcome != BoundedFileRead::Outcome::read)
        return false;
    legacy.close();
    // The legacy file is removed only after the write succeeded, so a failed write keeps it.
    return TextFile::writeBytes(GlobalConstants::DEVICE_FILE_NAME, description.bytes) && legacy.remove();
}

} // namespace FirmwareTool::LegacyDeviceFile
