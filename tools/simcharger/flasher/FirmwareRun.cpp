#include "FirmwareRun.h"

#include "DefaultProfiles.h"
#include "DeviceDescription.h"
#include "HexImage.h"
#include "RunImage.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr int PROGRESS_STEP = 10;
// One erase command carries its page count in one byte.
constexpr unsigned int MOST_PAGES_PER_ERASE = 255;
constexpr int VERIFY_ROW_BYTES = 256;
constexpr int PIECES_PER_FLOOD_WRITE = 100;
constexpr int ONE_SECOND_MS = 1000;

// Each stage's closing phrase; a split fault prints it in two writes.
struct Phrase
{
    const char *splitName;
    QByteArray first;
    QByteArray second;
};

const Phrase ERASED{"erased", "\nAll flash above ", "bldr erased\n"};
const Phrase LOADED{"loaded", "hex file ", "loaded\n"};
const Phrase WRITTEN{"written", "\nFlash Write ", "success\n"};
const Phrase VERIFIED{"verified", "\nVerified Flash ", "OK\n"};

void sayPhrase(const RunContext &run, const Phrase &phrase)
{
    if (run.fault.is(Fault::Split, QString::fromLatin1(phrase.splitName)))
        run.console.sayInTwo(phrase.first, phrase.second);
    else
        run.console.step(phrase.first + phrase.second);
}

bool stallsAfter(const RunContext &run, const char *stage)
{
    return run.fault.is(Fault::Stall, QString::fromLatin1(stage));
}

// "Flash Write Progress  40%" and the like, then backspaces to print over it.
void sayProgress(const RunContext &run, const char *what)
{
    for (int percent = 0; percent <= 100; percent += PROGRESS_STEP) {
        run.console.step(QByteArray(what) + " Progress "
                         + QByteArray::number(percent).rightJustified(3, ' ') + "%"
                         + QByteArray(20, '\b'));
    }
}

// The first byte the image holds that the flash does not, or -1. The fourth
// byte of each word exists only in the file, so it is not compared.
int firstDifference(const FlashImage &image, const QByteArray &memory)
{
    for (int i = 0; i < image.bytes.size() && i < memory.size(); ++i) {
        if (i % 4 != 3 && image.covered.at(i) && image.bytes.at(i) != memory.at(i))
            return i;
    }
    return -1;
}

QByteArray verifyFailure(int byteAddress)
{
    const int row = byteAddress - byteAddress % VERIFY_ROW_BYTES;
    return "\nverify fail at row address " + QByteArray::number(row / 2, 16) + " with rowsize "
        + QByteArray::number(VERIFY_ROW_BYTES, 16) + " at byte "
        + QByteArray::number(byteAddress - row, 16) + "!\n";
}

// The version the charger reports after this image: the first dotted number
// in the image's file name, else the name itself.
QString versionOfImage(const QString &imagePath)
{
    const QString name = QFileInfo(imagePath).completeBaseName();
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("\\d+(\\.\\d+)+")).match(name);
    return match.hasMatch() ? match.captured() : name;
}

// Erases whole pages, at most 255 per command, each command announced.
unsigned int erasePages(const RunContext &run, const EraseArea &area)
{
    unsigned int address = area.startWord;
    unsigned int pagesLeft = (area.endWord - area.startWord) / area.pageWords;
    do {
        const unsigned int pages = pagesLeft >= MOST_PAGES_PER_ERASE + 1 ? MOST_PAGES_PER_ERASE : pagesLeft;
        const unsigned int end = address + pages * area.pageWords;
        run.console.step("\nErasing " + QByteArray::number(pages, 16) + " pages from "
                         + QByteArray::number(address, 16) + " to " + QByteArray::number(end, 16));
        address = end;
        pagesLeft -= pages;
    } while (pagesLeft > 0);
    return address;
}

// Bytes of every value, none of them a phrase, the same in every run.
QByteArray junk()
{
    QByteArray bytes(4096, '\0');
    unsigned int seed = 12345;
    for (char &byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = char(seed >> 16);
    }
    return bytes;
}

int erase(const RunContext &run)
{
    if (run.fault.is(Fault::Flood, QStringLiteral("junk"))) {
        run.console.flood(junk());
        return RUN_STALLED;
    }
    const EraseArea area = DeviceDescription::firmwareEraseArea();
    const unsigned int erasedEnd = erasePages(run, area);
    if (run.fault.is(Fault::Error, QStringLiteral("no-stx"))) {
        run.console.say("\nno stx char!\n");
        return 1;
    }
    if (run.fault.is(Fault::Drip, QStringLiteral("no-stx"))) {
        for (char byte : QByteArray("\nno stx char!\n"))
            run.console.step(QByteArray(1, byte));
        return 1;
    }
    if (erasedEnd > area.startWord)
        run.state.erase(area.startWord, erasedEnd);
    sayPhrase(run, ERASED);
    return 0;
}

int load(const RunContext &run, FlashImage *image)
{
    if (!loadRunImage(run, image, "\n"))
        return 1;
    sayPhrase(run, LOADED);
    return 0;
}

void upload(const RunContext &run, const FlashImage &image)
{
    run.state.program(image.bytes, image.covered);
    const QByteArray stuck = "Flash Write Progress  5%" + QByteArray(20, '\b');
    if (run.fault.is(Fault::Flood, QStringLiteral("progress")) && run.fault.mebibytes > 0)
        run.console.floodFor(stuck.repeated(PIECES_PER_FLOOD_WRITE), qint64(run.fault.mebibytes) << 20);
    else if (run.fault.is(Fault::Flood, QStringLiteral("progress")))
        run.console.flood(stuck.repeated(PIECES_PER_FLOOD_WRITE));
    else if (run.fault.is(Fault::Slow, QStringLiteral("progress")))
        run.console.printEndlessly([stuck](qint64) { return stuck; }, ONE_SECOND_MS);
    sayProgress(run, "Flash Write");
    sayPhrase(run, WRITTEN);
}

int verify(const RunContext &run)
{
    FlashImage expected;
    if (loadHexImage(run.command.verifyFile, &expected) != HexLoad::Loaded) {
        run.console.say("\nfailed to find input file " + run.command.verifyFile.toUtf8() + "\n");
        return 1;
    }
    const int difference = run.fault.is(Fault::Error, QStringLiteral("verify"))
        ? 0
        : firstDifference(expected, run.state.memory());
    sayProgress(run, "Verify");
    if (difference >= 0) {
        run.console.say(verifyFailure(difference));
        return 1;
    }
    run.state.setFirmwareVersion(versionOfImage(run.command.verifyFile));
    // The new firmware starts.
    DefaultProfiles::restoreIfBlank(run.state);
    // The suite sends the reset frame on this port as soon as it reads the
    // closing phrase, so the port is free before it goes out.
    run.port.close();
    sayPhrase(run, VERIFIED);
    return 0;
}

} // namespace

int flashFirmware(const RunContext &run)
{
    if (const int failed = erase(run))
        return failed;
    if (stallsAfter(run, "erase"))
        return RUN_STALLED;
    FlashImage image;
    if (const int failed = load(run, &image))
        return failed;
    if (stallsAfter(run, "load"))
        return RUN_STALLED;
    upload(run, image);
    if (stallsAfter(run, "upload"))
        return RUN_STALLED;
    if (const int failed = verify(run))
        return failed;
    return stallsAfter(run, "verify") ? RUN_STALLED : 0;
}
