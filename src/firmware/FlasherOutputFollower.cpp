#include "FlasherOutputFollower.h"

#include <algorithm>
#include <cstring>

namespace FirmwareTool {
namespace {

// One phrase that ends a stage. A second phrase must follow the first later
// in the stage's output ("Bootloader Version is" ... "Timeout"); no stage has
// more than one such rule.
struct StageRule
{
    FlasherStage stage;
    const char *phrase;
    const char *laterPhrase;
    FlasherEvent outcome;
};

// In each stage, the earliest complete phrase decides; for phrases ending at
// the same place, the earlier rule.
const StageRule RULES[] = {
    {Erasing, "failed to find input file", nullptr, FlasherEvent::fault(FlasherFault::FirmwareFileMissing)},
    {Erasing, "All flash above bldr erased", nullptr, FlasherEvent::stageEntered(Loading)},
    {Erasing, "Can not open comport", nullptr, FlasherEvent::fault(FlasherFault::ComPortUnavailable)},
    {Erasing, "Bootloader Version is", "Timeout", FlasherEvent::fault(FlasherFault::NotInBootloader)},
    {Erasing, "Could not find device.txt file", nullptr, FlasherEvent::fault(FlasherFault::DeviceFileMissing)},
    {Erasing, "no stx char", nullptr, FlasherEvent::fault(FlasherFault::NoStxChar)},
    {Loading, "hex file loaded", nullptr, FlasherEvent::stageEntered(Uploading)},
    {Loading, "failed to find input file", nullptr, FlasherEvent::fault(FlasherFault::FirmwareFileMissing)},
    {Uploading, "Flash Write success", nullptr, FlasherEvent::stageEntered(Verifying)},
    {Verifying, "Verified Flash OK", nullptr, FlasherEvent::stageEntered(Done)},
    {Verifying, "verify fail", nullptr, FlasherEvent::fault(FlasherFault::VerifyFailed)},
};

// What of the output is kept between reads: one byte less than the longest
// phrase, so a phrase that ends in the next read is still whole, and at least
// the two characters a percentage is read from.
const int KEPT_TAIL = [] {
    std::size_t longest = 3;
    for (const StageRule &rule : RULES)
        longest = std::max({longest, std::strlen(rule.phrase), rule.laterPhrase ? std::strlen(rule.laterPhrase) : 0});
    return int(longest) - 1;
}();

bool showsProgress(FlasherStage stage)
{
    return stage == Uploading || stage == Verifying;
}

// The percentage two characters before a "%" give.
int percentOf(char tens, char ones)
{
    if (tens == ' ')
        return ones - '0';
    // Only two places fit: 100 leaves "00".
    const int value = (tens - '0') * 10 + (ones - '0');
    return value == 0 ? 100 : value;
}

} // namespace

int parseProgressPercent(const QByteArray &text)
{
    const int sign = text.lastIndexOf('%');
    return sign < 2 ? -1 : percentOf(text.at(sign - 2), text.at(sign - 1));
}

void FlasherOutputFollower::restart()
{
    *this = FlasherOutputFollower();
}

QList<FlasherEvent> FlasherOutputFollower::follow(const QByteArray &chunk)
{
    QList<FlasherEvent> events;
    if (m_stage == Done || m_stage == Stopped)
        return events;
    m_window += chunk;
    noteNamedFault();
    for (Match match = firstMatch(); match.rule >= 0; match = firstMatch()) {
        reportProgress(match.end, &events);
        const FlasherEvent &outcome = RULES[match.rule].outcome;
        events << outcome;
        if (outcome.kind == FlasherEvent::Fault) {
            enterStage(Stopped, m_window.size());
            return events;
        }
        enterStage(FlasherStage(outcome.value), match.end);
        if (m_stage == Done)
            return events;
    }
    reportProgress(m_window.size(), &events);
    keepTail();
    return events;
}

FlasherOutputFollower::Match FlasherOutputFollower::firstMatch()
{
    Match first;
    for (int rule = 0; rule < int(std::size(RULES)); ++rule) {
        if (RULES[rule].stage != m_stage)
            continue;
        const int end = matchEnd(rule);
        if (end >= 0 && (first.rule < 0 || end < first.end))
            first = {rule, end};
    }
    return first;
}

// Where the rule's phrases end in the window, or -1.
int FlasherOutputFollower::matchEnd(int rule)
{
    const StageRule &stageRule = RULES[rule];
    if (stageRule.laterPhrase && m_laterFrom < 0) {
        const int at = m_window.indexOf(stageRule.phrase);
        if (at >= 0)
            m_laterFrom = at + int(std::strlen(stageRule.phrase));
    }
    const char *phrase = stageRule.laterPhrase ? stageRule.laterPhrase : stageRule.phrase;
    const int from = stageRule.laterPhrase ? m_laterFrom : 0;
    const int at = from < 0 ? -1 : m_window.indexOf(phrase, from);
    return at < 0 ? -1 : at + int(std::strlen(phrase));
}

void FlasherOutputFollower::noteNamedFault()
{
    if (m_namedFault)
        return;
    // The one-phrase faults name a fault whatever the stage. "Timeout" is left
    // out: after the version line it says only that a reply was late.
    int firstEnd = -1;
    for (const StageRule &rule : RULES) {
        if (rule.outcome.kind != FlasherEvent::Fault || rule.laterPhrase)
            continue;
        const int at = m_window.indexOf(rule.phrase);
        const int end = at < 0 ? -1 : at + int(std::strlen(rule.phrase));
        if (end >= 0 && (firstEnd < 0 || end < firstEnd)) {
            firstEnd = end;
            m_namedFault = FlasherFault(rule.outcome.value);
        }
    }
}

void FlasherOutputFollower::enterStage(FlasherStage stage, int consumed)
{
    m_stage = stage;
    m_window.remove(0, consumed);
    m_progressFrom = 0;
    m_laterFrom = -1;
    if (m_stage == Done || m_stage == Stopped)
        m_window.clear();
}

void FlasherOutputFollower::reportProgress(int upTo, QList<FlasherEvent> *events)
{
    if (showsProgress(m_stage)) {
        for (int sign = m_window.indexOf('%', m_progressFrom); sign >= 0 && sign < upTo;
             sign = m_window.indexOf('%', sign + 1)) {
            // The two characters before the sign are gone: from before the stage, or already reported.
            if (sign < 2)
                continue;
            const int percent = percentOf(m_window.at(sign - 2), m_window.at(sign - 1));
            if (percent >= 0)
                *events << FlasherEvent::progress(percent);
        }
    }
    m_progressFrom = std::max(m_progressFrom, upTo);
}

void FlasherOutputFollower::keepTail()
{
    const int dropped = m_window.size() - KEPT_TAIL;
    if (dropped <= 0)
        return;
    m_window.remove(0, dropped);
    m_progressFrom = std::max(m_progressFrom - dropped, 0);
    if (m_laterFrom >= 0)
        m_laterFrom = std::max(m_laterFrom - dropped, 0);
}

} // namespace FirmwareTool
