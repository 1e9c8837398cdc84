#pragma once

#include <QByteArray>

// What a log keeps of a program's output that may never end: the first
// keptBytes as they come, and the last keptBytes, written once the output has
// ended, after a line saying how much was left out between them. So no run
// can fill the disk, and none holds more than a few times keptBytes.
class OutputHeadAndTail
{
public:
    static constexpr qint64 keptBytes = qint64(1) << 20;

    // The part of `output` to write at once; the rest is kept for end().
    QByteArray take(const QByteArray &output);
    // What to write once the output has ended: the line on what was left out,
    // if anything, then the kept end. Gives the kept end's memory back.
    QByteArray end();
    // All the output taken so far.
    qint64 size() const { return m_size; }

private:
    qint64 m_size = 0;
    QByteArray m_end;
};
