#pragma once

#include <QByteArray>
#include <QSerialPort>
#include <QString>

namespace UploadDownload {

// The bootloader's reset command: two start bytes, command 00 with data 00,
// checksum 00 and the end byte. The only bytes the program itself sends.
inline const QByteArray resetFrame = QByteArray::fromHex("555500000004");

struct ResetOutcome
{
    bool opened = false;
    bool written = false;
    // Why the port did not open.
    QSerialPort::SerialPortError openError = QSerialPort::NoError;
};

// Opens the port at 38400 baud, writes the frame, waits up to 20 s for it to
// leave, pauses 2 ms and closes the port again.
ResetOutcome sendResetFrame(const QString &devicePath);

} // namespace UploadDownload
