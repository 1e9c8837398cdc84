#pragma once

#include <QString>

// What the flasher takes from "device.txt" in its working directory: the
// area the firmware run erases (columns 7 and 4 of the first record line) and
// its page span in word addresses (erase page size, column 8, times flash
// address size, column 11, over flash word size, column 10).
struct EraseArea
{
    unsigned int startWord;
    unsigned int endWord;
    unsigned int pageWords;
};

namespace DeviceDescription {

bool isPresent();
// The record's area, or everything above the bootloader when the file holds no record.
EraseArea firmwareEraseArea();

} // namespace DeviceDescription
