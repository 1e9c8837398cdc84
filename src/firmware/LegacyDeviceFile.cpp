#include "LegacyDeviceFile.h"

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
    const QByteArray description = legacy.readAll();
    if (legacy.error() != QFileDevice::NoError)
        return false;
    legacy.close();
    return TextFile::writeBytes(GlobalConstants::DEVICE_FILE_NAME, description) && legacy.remove();
}

} // namespace FirmwareTool::LegacyDeviceFile
