/*
 * Reads or erases an address range, or writes a HEX file, in the simulated flash and reports on
 * the run's console. Each run takes its range or file from the command in the RunContext, works on
 * the state there, and returns 0 on success or 1 after a message. Ranges are in word addresses and
 * end before endWord.
 */
#include "ProfileAreaRuns.h"

#include "HexImage.h"
#include "RunImage.h"

namespace {

QByteArray rangeText(const char *what, unsigned int startWord, unsigned int endWord)
{
    return QByteArray(what) + " from " + QByteArray::number(startWord, 16) + " to "
        + QByteArray::number(endWord, 16) + "\n";
}

// One bit of the first word written is lost on its way into the flash.
void garbleFirstCoveredWord(FlashImage *image)
{
    // Flips bit 0 of the first byte marked in covered, so 0x35 becomes 0x34; an image that covers
    // nothing stays as it is.
    for (int i = 0; i < image->covered.size(); ++i) {
        if (image->covered.at(i)) {
            image->bytes[i] = char(image->bytes.at(i) ^ 0x01);
            return;
        }
    }
}

} // namespace

int readArea(const RunContext &run)
{
    const FlasherCommand &command = run.command;
    if (!ChargerState::isValidRange(command.startWord, command.endWord)) {
        run.console.say("invalid address range\n");
        return 1;
    }
    run.console.say(rangeText("Reading flash", command.startWord, command.endWord));
    // The HEX file counts bytes, so word address 0x400 is saved at 0x800.
    if (!saveHexImage(command.file, run.state.read(command.startWord, command.endWord),
                      command.startWord * 2)) {
        run.console.say("unable to create output file\n");
        return 1;
    }
    run.console.say("Flash read to " + command.file.toUtf8() + "\n");
    return 0;
}

int eraseArea(const RunContext &run)
{
    const FlasherCommand &command = run.command;
    if (!run.state.erase(command.startWord, command.endWord)) {
        run.console.say("invalid address range\n");
        return 1;
    }
    run.console.say(rangeText("\nErased flash", command.startWord, command.endWord));
    return 0;
}

int writeFile(const RunContext &run)
{
    FlashImage image;
    if (!loadRunImage(run, &image, QByteArray()))
        return 1;
    run.console.say("hex file loaded\n");
    // Changes only the loaded copy, so the run can still end with the success message.
    if (run.fault.kind == Fault::Garble)
        garbleFirstCoveredWord(&image);
    if (!run.state.program(image.bytes, image.covered)) {
        run.console.say("Flash Write failed\n");
        return 1;
    }
    run.console.say("Flash Write success\n");
    return 0;
}
