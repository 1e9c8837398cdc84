/*
 * Finds a device's entry in a tab-separated file, copies its columns into a DeviceRecord and
 * checks that the sizes can be used. readDeviceRecord depends on the order of its reads: each one
 * moves the file on by a column, and columns that are not kept are read just to get past them.
 * sizesUsable then accepts the record or prints the first reason against it. erasePageSpan also
 * serves the erase commands, which step through addresses with it.
 */
#include "DeviceRecord.h"

#include "BootConsole.h"
#include "hexfile.h"

#include <cstring>
#include <string>

namespace {

// The key may stand anywhere in the file; leaves the file just after it.
bool seekPastKey(const char *key, FILE *file)
{
    // Starting over each time lets the same open file be searched for one key after another.
    std::rewind(file);
    std::string contents;
    char chunk[4096];
    std::size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        contents.append(chunk, count);
    // The first occurrence counts, also one inside a longer word.
    const std::size_t found = contents.find(key);
    // An empty key would be found at position 0, so it has to be ruled out separately.
    if (found == std::string::npos || std::strlen(key) == 0)
        return false;
    return std::fseek(file, long(found + std::strlen(key)), SEEK_SET) == 0;
}

int column(FILE *file)
{
    return readNumberFieldTo(file, '\t', '\t');
}

// A name longer than the record holds is cut, and the rest of its column skipped.
bool readName(FILE *file, char *name)
{
    if (readTextField(file, name, DEVICE_NAME_SIZE, '\t', '\t') != 0)
        return false;
    // A name that fills the buffer is taken as cut. Reading on to the tab or line end puts the
    // next column where the number reads expect it.
    if (std::strlen(name) == DEVICE_NAME_SIZE - 1) {
        int character;
        do {
            character = std::fgetc(file);
        } while (character != EOF && character != '\t' && character != '\n' && character != '\r');
    }
    // Reaching the end of the file is no failure here, only a stream error is.
    return !std::ferror(file);
}

bool refuse(const char *message)
{
    bootSay("%s\n", message);
    return false;
}

bool sizesUsable(const DeviceRecord &record)
{
    if (record.flashWordSize <= 0)
        return refuse("Flash Word size cannot be 0!");
    if (record.flashAddressSize <= 0)
        return refuse("Flash Address size cannot be 0!");
    if (record.flashFillerSize <= 0)
        return refuse("Flash Filler byte size cannot be 0!");
    if (record.flashRowSize <= 0)
        return refuse("Flash Row size cannot be 0!");
    // Also catches a page too small for one address step: page size 1, address size 1 and word
    // size 2 divide to 0.
    if (erasePageSpan(record) <= 0)
        return refuse("Erase page size cannot be 0!");
    // Maximum size and start both 0 mean that the device has no EEPROM, and its other columns are
    // not checked. If either is set, all the checks below apply.
    if (record.eepromMaxSize == 0 && record.eepromStart == 0)
        return true;
    if (record.eepromRowSize <= 0)
        return refuse("EEPROM Row size cannot be 0 if eeprom exists!");
    if (record.eepromWordSize <= 0)
        return refuse("EEPROM Word size cannot be 0 if eeprom exists!");
    if (record.eepromAddressSize <= 0)
        return refuse("EEPROM Address size cannot be 0 if eeprom exists!");
    if (record.eepromMaxSize <= 0)
        return refuse("EEPROM Max size cannot be 0 if eeprom exists!");
    if (record.eepromStart == 0)
        return refuse("EEPROM start address cannot be 0 if eeprom exists!");
    if (record.eepromEnd == 0)
        return refuse("EEPROM end address cannot be 0 if eeprom exists!");
    return true;
}

} // namespace

int erasePageSpan(const DeviceRecord &record)
{
    if (record.flashWordSize <= 0)
        return 0;
    // The number of addresses a page covers: 64 with address size 1 and word size 2 gives 32. The
    // product is formed in long long so that it cannot overflow an int.
    return int(static_cast<long long>(record.erasePageSize) * record.flashAddressSize / record.flashWordSize);
}

int readDeviceRecord(const char *key, FILE *file, DeviceRecord *record)
{
    if (!seekPastKey(key, file))
        return DEVICE_RECORD_KEY_NOT_FOUND;
    column(file);
    if (!readName(file, record->name))
        return DEVICE_RECORD_NAME_UNREADABLE;
    // The end of the erase area comes before its start in the file, with two unused columns in
    // between.
    record->eraseEnd = column(file);
    column(file);
    column(file);
    record->eraseStart = column(file);
    record->erasePageSize = column(file);
    record->flashRowSize = column(file);
    record->flashWordSize = column(file);
    record->flashAddressSize = column(file);
    column(file);
    record->flashFillerValue = column(file);
    record->flashFillerSize = column(file);
    record->eepromStart = column(file);
    record->eepromEnd = column(file);
    record->eepromWordSize = column(file);
    record->eepromAddressSize = column(file);
    record->eepromRowSize = column(file);
    column(file);
    record->eepromFillerValue = column(file);
    record->eepromFillerSize = column(file);
    // The last column is closed by a line end, not by a tab, hence the different reader.
    record->eepromMaxSize = readNumberField(file, '\t', '\r', '\n');
    // The record has been filled by now even if its sizes are refused, so the caller has to go by
    // the result.
    return sizesUsable(*record) ? DEVICE_RECORD_VALID : DEVICE_RECORD_SIZE_INVALID;
}
