#pragma once

#include "BootloaderLine.h"
#include "ChargerState.h"

#include <QByteArray>
#include <QElapsedTimer>

// The charger's bootloader as it answers on its serial port: syncs, the
// reset frame, and reads, writes and erases of flash and EEPROM, all kept in
// the state folder so that the flasher stand-in sees the same memory.
class SimulatedBootloader
{
public:
    explicit SimulatedBootloader(const QString &stateFolder);

    // Takes the bytes that arrived; returns what the charger sends back.
    QByteArray receive(const QByteArray &bytes);

    // Nothing arrived for a while.
    void lineQuiet();

private:
    QByteArray answerSync();
    QByteArray answerFrame(const QByteArray &body);
    // The reply's command and data bytes; empty for no reply.
    QByteArray carryOut(const QByteArray &body);

    ChargerState m_state;
    QString m_stateFolder;
    BootloaderLine m_line;
    QElapsedTimer m_sinceSyncAnswer;
};
