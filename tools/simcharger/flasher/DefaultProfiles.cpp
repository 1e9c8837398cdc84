#include "DefaultProfiles.h"

#include "ChargerState.h"
#include "HexImage.h"

namespace DefaultProfiles {

namespace {

// The version struct follows the 8-byte page counter. In flash each word has
// its first and third byte exchanged: its words read
// [build low, layout version, type 4, pad] [FF, checksum, build high, pad].
constexpr int VERSION_STRUCT_BYTE = int(AREA_START_WORD) * 2 + 8;
constexpr char VERSION_TYPE = 4;

void setFirmwareBuild(FlashImage *image, unsigned int build)
{
    QByteArray &bytes = image->bytes;
    const int at = VERSION_STRUCT_BYTE;
    if (bytes.size() < at + 8 || !image->covered.at(at + 6) || bytes.at(at + 2) != VERSION_TYPE)
        return;
    bytes[at] = char(build & 0xFF);
    bytes[at + 6] = char(build >> 8);
    // The struct's bytes before its checksum, pad included, and the checksum add up to a multiple of 256.
    unsigned int sum = 0;
    for (int index : {at + 2, at + 1, at, at + 3, at + 6})
        sum += static_cast<unsigned char>(bytes.at(index));
    bytes[at + 5] = char((256 - sum % 256) % 256);
}

} // namespace

unsigned int firmwareBuild(const QString &firmwareVersion)
{
    unsigned int build = 0;
    for (const QChar character : firmwareVersion) {
        if (character.isDigit())
            build = (build * 10 + unsigned(character.digitValue())) & 0xFFFF;
    }
    return build;
}

bool restoreIfBlank(ChargerState &state)
{
    const QByteArray area = state.read(AREA_START_WORD, AREA_END_WORD);
    if (area != ChargerState::blank(area.size()))
        return false;
    FlashImage defaults;
    if (loadHexImage(state.defaultProfilesPath(), &defaults) != HexLoad::Loaded)
        return false;
    // Only the profile memory is the firmware's to write.
    QByteArray covered(defaults.covered.size(), '\0');
    const int start = int(AREA_START_WORD) * 2;
    const int end = qMin(int(AREA_END_WORD) * 2, covered.size());
    for (int i = start; i < end; ++i)
        covered[i] = defaults.covered.at(i);
    setFirmwareBuild(&defaults, firmwareBuild(state.firmwareVersion()));
    return state.program(defaults.bytes, covered);
}

} // namespace DefaultProfiles
