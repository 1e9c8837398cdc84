#include "FlasherOutputFollower.h"

namespace FirmwareTool {
namespace {

// One phrase that ends a stage. A second phrase must follow the first later
// in the stage's output ("Bootloader Version is" ... "Timeout").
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

// Where the rule's phrases end in the text, or -1.
int matchEnd(const StageRule &rule, const QByteArray &text)
{
    const QByteArray phrase(rule.phrase);
    int at = text.indexOf(phrase);
    if (at < 0)
        return -1;
    int end = at + phrase.size();
    if (rule.laterPhrase) {
        const QByteArray later(rule.laterPhrase);
        at = text.indexOf(later, end);
        if (at < 0)
            return -1;
        end = at + later.size();
    }
    return end;
}

bool showsProgress(FlasherStage stage)
{
    return stage == Uploading || stage == Verifying;
}

} // namespace

int parseProgressPercent(const QByteArray &text)
{
    const int sign = text.lastIndexOf('%');
    if (sign < 2)
        return -1;
    const char tens = text.at(sign - 2);
    const char ones = text.at(sign - 1);
    if (tens == ' ')
        return ones - '0';
    // Only two places fit: 100 leaves "00".
    const int value = (tens - '0') * 10 + (ones - '0');
    return value == 0 ? 100 : value;
}

void FlasherOutputFollower::restart()
{
    m_stage = Erasing;
    m_stageText.clear();
    m_progressRead = 0;
}

QList<FlasherEvent> FlasherOutputFollower::follow(const QByteArray &chunk)
{
    QList<FlasherEvent> events;
    if (m_stage == Done || m_stage == Stopped)
        return events;
    m_stageText += chunk;
    for (Match match = firstMatch(); match.rule >= 0; match = firstMatch()) {
        reportProgress(match.end, &events);
        const FlasherEvent &outcome = RULES[match.rule].outcome;
        events << outcome;
        if (outcome.kind == FlasherEvent::Fault) {
            m_stage = Stopped;
            return events;
        }
        m_stage = FlasherStage(outcome.value);
        m_stageText.remove(0, match.end);
        m_progressRead = 0;
        if (m_stage == Done)
            return events;
    }
    reportProgress(m_stageText.size(), &events);
    return events;
}

FlasherOutputFollower::Match FlasherOutputFollower::firstMatch() const
{
    Match first;
    for (int rule = 0; rule < int(std::size(RULES)); ++rule) {
        if (RULES[rule].stage != m_stage)
            continue;
        const int end = matchEnd(RULES[rule], m_stageText);
        if (end >= 0 && (first.rule < 0 || end < first.end))
            first = {rule, end};
    }
    return first;
}

void FlasherOutputFollower::reportProgress(int upTo, QList<FlasherEvent> *events)
{
    if (!showsProgress(m_stage))
        return;
    for (int sign = m_stageText.indexOf('%', m_progressRead); sign >= 0 && sign < upTo;
         sign = m_stageText.indexOf('%', sign + 1)) {
        const int percent = parseProgressPercent(m_stageText.left(sign + 1));
        if (percent >= 0)
            *events << FlasherEvent::progress(percent);
    }
    m_progressRead = upTo;
}

} // namespace FirmwareTool
