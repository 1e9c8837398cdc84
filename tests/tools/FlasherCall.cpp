/*
 * Runs vrel.exe from the data folder and gathers its output, builds the argument lists for such
 * calls, and writes and reads HEX files through the hexfile functions. run() blocks its caller and
 * works without an event loop. The argument lists all begin with the same device and switches and
 * differ in what follows.
 */
#include "FlasherCall.h"

#include "hexfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

FlasherCall FlasherCall::run(const QString &dataDir, const QStringList &arguments, int limitMs)
{
    FlasherCall call;
    QProcess process;
    process.setWorkingDirectory(dataDir);
    process.start(QDir(dataDir).filePath(QStringLiteral("vrel.exe")), arguments);
    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning && clock.elapsed() < limitMs) {
        // The short wait lets the loop check the time limit while the program is silent. A piece
        // is what had arrived by one read, so it need not match one write of the program.
        if (process.waitForReadyRead(100)) {
            const QByteArray piece = process.readAllStandardOutput();
            if (!piece.isEmpty())
                call.pieces.append(piece);
        }
    }
    if (process.state() != QProcess::NotRunning) {
        // A killed call returns with ended false and exitCode -1; its pieces are kept, but output
        // and errors stay empty.
        process.kill();
        process.waitForFinished(5000);
        return call;
    }
    // Output that came between the last read and the exit is still buffered and would be missing
    // from the joined output.
    const QByteArray rest = process.readAllStandardOutput();
    if (!rest.isEmpty())
        call.pieces.append(rest);
    call.ended = true;
    call.exitCode = process.exitCode();
    call.exitStatus = process.exitStatus();
    call.output = call.pieces.join();
    call.errors = process.readAllStandardError();
    return call;
}

QStringList readArguments(const QString &device, const QString &file)
{
    return {"-s", device, "-h", "-V", "-l", "0x9C00", "0xA000", file};
}

QStringList eraseArguments(const QString &device)
{
    return {"-s", device, "-h", "-V", "-E", "0x9C00", "0xA000"};
}

QStringList writeArguments(const QString &device, const QString &file)
{
    return {"-s", device, "-h", "-V", "-w", file};
}

QStringList firmwareArguments(const QString &device, const QString &image)
{
    return {"-s", device, "-h", "-V", "-e", "-w", image, "-v", image};
}

bool writeHexFile(const QString &path, const QByteArray &bytes, unsigned int startWord)
{
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    // Intel HEX addresses count bytes, so the word address is doubled: 0x9C00 becomes 0x13800.
    writeIntelHexRecords(reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size()),
                         file, 0xFFFFFF00, 4, 256, 16, startWord * 2);
    writeIntelHexEndRecord(file);
    // Buffered bytes may reach the disk only here, so a failed close counts as a failed write.
    return std::fclose(file) == 0;
}

QByteArray readHexFile(const QString &path)
{
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return QByteArray();
    QByteArray flash(INTEL_HEX_FLASH_BUFFER_SIZE, '\0');
    QByteArray eeprom(INTEL_HEX_EEPROM_BUFFER_SIZE, '\0');
    bool eepromUsed = false;
    std::uint32_t highest = 0;
    const int end = readIntelHexFile(reinterpret_cast<unsigned char *>(flash.data()),
                                     reinterpret_cast<unsigned char *>(eeprom.data()), file, &eepromUsed,
                                     &highest, 0, 0);
    std::fclose(file);
    // The whole buffer is returned, not cut at the highest address; a result of 0 from the reader
    // counts as unreadable.
    return end == 0 ? QByteArray() : flash;
}
