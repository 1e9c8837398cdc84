#pragma once

namespace ImportProfiles {

// Integer codes of an image import. They travel as return values (never
// thrown, so they can cross signal emissions) and the upload/download manager
// turns them into its messages; a code it does not know gets its generic message.
namespace ImportCode {
constexpr int success = -1;
// The HEX file cannot be read, or the image does not lie inside the flash buffer.
constexpr int unreadableFile = 0;
// A struct's stored checksum differs from the one computed from its bytes.
constexpr int checksumMismatch = 1;
// A type byte matches no struct of the loaded structure file.
constexpr int invalidType = 2;
// The image holds no page_counter struct.
constexpr int noPageCounter = 3;
// A type byte of 0, 1 or 2: an image of an outdated layout.
constexpr int outdatedImage = 4;
// A struct runs past the end of the image, or a stored number does not fit 64 bits.
constexpr int damagedImage = 5;
// The charger's version structs name no hardware-model structure file, so its
// profiles cannot be read: nothing was imported.
constexpr int unknownHardwareVersion = 6;
} // namespace ImportCode

} // namespace ImportProfiles
