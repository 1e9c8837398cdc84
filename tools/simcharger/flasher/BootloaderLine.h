#pragma once

#include <QByteArray>
#include <QList>

// The charger's end of the bootloader's serial line. Every 55 byte from the
// third of a run on is a sync; 55 55 starts a frame (command and data bytes, checksum,
// 04; the bytes 04, 05 and 55 inside go with a 05 in front of them).
class BootloaderLine
{
public:
    struct Arrival
    {
        bool sync = false;
        // A frame's command and data bytes, its checksum found sound.
        QByteArray body;
    };

    // Takes the bytes as they arrive and returns the syncs and sound frames
    // completed by them, in order. Frames with a wrong checksum are dropped.
    QList<Arrival> take(const QByteArray &bytes);

    // The line went quiet: a frame cut short is given up.
    void dropPartialFrame();

    // The frame carrying `body`; its checksum off by `checksumError`.
    static QByteArray frame(const QByteArray &body, int checksumError = 0);

private:
    void takeInFrame(char byte, QList<Arrival> *arrivals);

    int m_startRun = 0;
    bool m_inFrame = false;
    bool m_escaped = false;
    QByteArray m_content;
};
