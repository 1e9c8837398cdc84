#pragma once

#include <QString>

// What the flasher takes from "device.txt" in its working directory: the
// area the firmware run erases (columns 7 and 4 of the first record line).
struct EraseArea
{
    unsigned int startWord;
    unsigned int endWord;
};

namespace DeviceDescription {

bool isPresent();
// The record's area, or everything above the bootloader when the file holds no record.
EraseArea firmwareEraseArea();

} // namespace DeviceDescription
