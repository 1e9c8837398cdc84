#pragma once

#include "ComPort.h"
#include "DeviceRecord.h"
#include "SimulatedCharger.h"

#include <QByteArray>
#include <QFile>

#include <memory>

// The port number the tests open the simulated charger's port under.
constexpr int CHARGER_PORT = 3;

// A simulated charger plugged in, with its port open in the port table.
struct AttachedCharger
{
    std::unique_ptr<SimulatedCharger> charger = std::make_unique<SimulatedCharger>();

    bool plugIn()
    {
        return charger->isValid() && charger->attach() && open() == 0;
    }

    int open()
    {
        return comOpen(CHARGER_PORT, 115200, QFile::encodeName(charger->devicePath()).constData());
    }

    ~AttachedCharger() { comClose(CHARGER_PORT); }
};

// The charger's chip as its device description gives it: flash words of four
// bytes at two addresses each, rows of 256 bytes, pages spanning 0x100
// addresses, blank words FF FF FF 00; an EEPROM of two-byte words.
inline DeviceRecord chargerDevice()
{
    DeviceRecord record;
    record.eraseStart = 0x400;
    record.eraseEnd = 0x18000;
    record.erasePageSize = 512;
    record.flashRowSize = 256;
    record.flashWordSize = 4;
    record.flashAddressSize = 2;
    record.flashFillerValue = int(0xFFFFFF00u);
    record.flashFillerSize = 4;
    record.eepromStart = 0x10;
    record.eepromEnd = 0x1000;
    record.eepromMaxSize = 0x1000;
    record.eepromWordSize = 2;
    record.eepromAddressSize = 2;
    record.eepromRowSize = 32;
    record.eepromFillerValue = 0xFFFF;
    record.eepromFillerSize = 2;
    return record;
}
