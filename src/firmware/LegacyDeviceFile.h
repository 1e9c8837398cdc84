#pragma once

namespace FirmwareTool::LegacyDeviceFile {

// An older firmware tool left its device description as "device_overwrite.txt";
// leaving the tool puts it back as "device.txt". The old "device.txt" is only
// replaced once the new one is completely written, so the data folder always
// keeps a device description. True when there was nothing to restore or it was
// restored; false leaves both files as they were, and so does a legacy file
// larger than any device description.
bool restore();

} // namespace FirmwareTool::LegacyDeviceFile
