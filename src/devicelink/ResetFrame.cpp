/*
 * Sends the reset frame in one blocking call: the calling thread waits until the bytes have left
 * or the wait runs out.
 */
#include "ResetFrame.h"

#include "Platform.h"

#include <QThread>

namespace UploadDownload {

ResetOutcome sendResetFrame(const QString &devicePath)
{
    ResetOutcome outcome;
    QSerialPort port(Platform::openablePath(devicePath));
    port.setBaudRate(QSerialPort::Baud38400, QSerialPort::AllDirections);
    if (!port.open(QIODevice::ReadWrite)) {
        outcome.openError = port.error();
        return outcome;
    }
    outcome.opened = true;
    // A short write fails at once, without the wait; `opened` stays true, which tells this failure
    // from a port that did not open.
    outcome.written = port.write(resetFrame) == resetFrame.size() && port.waitForBytesWritten(20000);
    // The charger needs a moment before the line drops.
    QThread::msleep(2);
    port.close();
    return outcome;
}

} // namespace UploadDownload
