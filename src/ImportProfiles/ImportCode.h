#pragma once

#include <QObject>

namespace ImportProfiles {
Q_NAMESPACE

// The result of an image import. Codes travel as return values (never thrown,
// so they can cross signal emissions); the callers on the user-interface side
// turn them into their messages. The numbers are those the charger's tools know.
enum class ImportCode {
    success = -1,
    // The HEX file cannot be read, or the image does not lie inside the flash buffer.
    unreadableFile = 0,
    // A struct's stored checksum differs from the one computed from its bytes.
    checksumMismatch = 1,
    // A type byte matches no struct of the loaded structure file.
    invalidType = 2,
    // The image holds no page_counter struct.
    noPageCounter = 3,
    // A type byte of 0, 1 or 2: an image of an outdated layout.
    outdatedImage = 4,
    // A struct runs past the end of the image, or a stored number does not fit 64 bits.
    damagedImage = 5,
    // The charger's version structs name no hardware-model structure file, so its
    // profiles cannot be read: nothing was imported.
    unknownHardwareVersion = 6,
};
Q_ENUM_NS(ImportCode)

} // namespace ImportProfiles
