#pragma once

#include <QByteArray>

#include <cstdio>
#include <functional>

// The flasher's console. Every write is flushed at once, so the suite reads
// the output piece by piece as a real flasher prints it.
class Console
{
public:
    Console();

    void say(const QByteArray &text);
    // A write followed by the pause between steps.
    void step(const QByteArray &text);
    // One phrase as two writes with a pause between them.
    void sayInTwo(const QByteArray &first, const QByteArray &second);
    void complain(const QByteArray &text);
    // Holds still, as a flasher that hangs; gives up after the hang limit.
    void hang();
    // Holds still until `released` says so; false when the hang limit passed first.
    bool holdUntil(const std::function<bool()> &released);
    // Prints the piece over and over as fast as the reader takes it, until the
    // reader is gone or the hang limit has passed.
    void flood(const QByteArray &piece, std::FILE *stream = stdout);
    // Prints piece(1), piece(2), ... with `pauseMs` after each, until the
    // reader is gone or the hang limit has passed.
    void printEndlessly(const std::function<QByteArray(qint64)> &piece, int pauseMs);
    // Prints the piece over and over as fast as the reader takes it, until at
    // least `bytes` are out.
    void floodFor(const QByteArray &piece, qint64 bytes);

private:
    static void write(std::FILE *stream, const QByteArray &text);
    void pause();

    int m_stepMs;
    int m_hangLimitS;
};
