#pragma once

#include <cstdio>

// Up to 29 characters and the terminating NUL.
constexpr int DEVICE_NAME_SIZE = 30;

// One device's chip description, from its record line in the device
// description file; the sizes say how the bootloader lays out flash and EEPROM.
struct DeviceRecord
{
    char name[DEVICE_NAME_SIZE] = {};
    int eraseEnd = 0;
    int eraseStart = 0;
    int erasePageSize = 0;
    int flashRowSize = 0;
    int flashWordSize = 0;
    int flashAddressSize = 0;
    int eepromStart = 0;
    int eepromEnd = 0;
    int eepromMaxSize = 0;
    int eepromWordSize = 0;
    int eepromAddressSize = 0;
    int eepromRowSize = 0;
    int eepromFillerValue = 0;
    int eepromFillerSize = 0;
    int flashFillerValue = 0;
    int flashFillerSize = 0;
    // Set by the caller: the link echoes every byte sent.
    bool echoesFrames = false;
};

enum DeviceRecordResult {
    DEVICE_RECORD_VALID = 0,
    DEVICE_RECORD_KEY_NOT_FOUND = 3,
    DEVICE_RECORD_NAME_UNREADABLE = 4,
    DEVICE_RECORD_SIZE_INVALID = 5,
};

// Finds the key from the start of the open file and reads the tab-separated
// columns after it. A size that would leave a division by zero is refused
// with its message.
int readDeviceRecord(const char *key, FILE *file, DeviceRecord *record);

// The addresses one erase page spans.
int erasePageSpan(const DeviceRecord &record);
