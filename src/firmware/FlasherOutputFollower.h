#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

namespace FirmwareTool {

// The stages of a firmware run, as the flasher's output moves it on.
enum FlasherStage { Erasing = 1, Loading, Uploading, Verifying, Done, Stopped };

// What the flasher's output says went wrong; each has its own box.
enum class FlasherFault {
    NotInBootloader,     // "Bootloader Version is" ... "Timeout"
    FirmwareFileMissing, // "failed to find input file"
    DeviceFileMissing,   // "Could not find device.txt file"
    ComPortUnavailable,  // "Can not open comport"
    VerifyFailed,        // "verify fail"
    NoStxChar,           // "no stx char"
};

struct FlasherEvent
{
    enum Kind { StageEntered, Progress, Fault };
    Kind kind;
    int value; // the stage entered, the percentage, or the FlasherFault

    static FlasherEvent stageEntered(FlasherStage stage) { return {StageEntered, stage}; }
    static FlasherEvent progress(int percent) { return {Progress, percent}; }
    static FlasherEvent fault(FlasherFault fault) { return {Fault, int(fault)}; }

    bool operator==(const FlasherEvent &other) const { return kind == other.kind && value == other.value; }
};

// The percentage the two characters before the text's last "%" give, or -1:
// a blank and a digit give that digit, two digits their number, "00" 100.
int parseProgressPercent(const QByteArray &text);

// Follows the flasher's standard output of one firmware run. The output is
// fed in whatever chunks the pipe delivers; the events are the same for any
// cutting of the same output, so a phrase split across two reads is found and
// two phrases in one read are both seen, in the order the flasher wrote them.
// Only the tail a split phrase needs is kept, so any amount of output costs
// time in proportion to its length and no more memory than a phrase.
class FlasherOutputFollower
{
public:
    // Back to the start of a run: erasing, nothing read.
    void restart();

    // Reads the next chunk and returns what it says. After the run is done or
    // has failed, further output says nothing.
    QList<FlasherEvent> follow(const QByteArray &chunk);

    FlasherStage stage() const { return m_stage; }
    // The first fault the output named in any stage, also where that stage
    // does not end on it; what a flasher that gave up may have said about why.
    std::optional<FlasherFault> namedFault() const { return m_namedFault; }

private:
    struct Match
    {
        int rule = -1;
        int end = -1;
    };

    Match firstMatch();
    int matchEnd(int rule);
    void noteNamedFault();
    void enterStage(FlasherStage stage, int consumed);
    void reportProgress(int upTo, QList<FlasherEvent> *events);
    void keepTail();

    FlasherStage m_stage = Erasing;
    std::optional<FlasherFault> m_namedFault;
    // Output not yet looked at, after the tail of what was: a phrase split
    // across reads ends in it.
    QByteArray m_window;
    // Percent signs before this position have been reported.
    int m_progressFrom = 0;
    // Where in the window the first phrase of a two-phrase rule of this stage
    // ended, or -1 while it has not been seen.
    int m_laterFrom = -1;
};

} // namespace FirmwareTool
