// An Intel HEX file as the flasher leaves it, read record by record into the
// flash and EEPROM buffers.
#include "FuzzSupport.h"
#include "hexfile.h"

#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The EEPROM window of the charger's profile area, as the profile reader asks for it.
    const std::uint32_t eepromLow = 0x9C00 * 2;
    const std::uint32_t eepromHigh = eepromLow + INTEL_HEX_EEPROM_BUFFER_SIZE;
    std::vector<unsigned char> flash(INTEL_HEX_FLASH_BUFFER_SIZE);
    std::vector<unsigned char> eeprom(INTEL_HEX_EEPROM_BUFFER_SIZE);
    std::vector<std::uint8_t> text(data, data + size);
    FILE *file = fmemopen(text.data(), text.size(), "rb");
    if (!file)
        return 0;
    bool eepromUsed = false;
    std::uint32_t highestEepromOffset = 0;
    readIntelHexFile(flash.data(), eeprom.data(), file, &eepromUsed, &highestEepromOffset, eepromLow, eepromHigh);
    std::fclose(file);
    return 0;
}
