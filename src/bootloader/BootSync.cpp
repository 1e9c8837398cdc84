#include "BootCommands.h"

#include "BootConsole.h"
#include "ComPort.h"

#include <chrono>

namespace {

constexpr int SYNC_BUDGET_MS = 30000;
constexpr int SILENCE_MS = 20;
constexpr int SYNC_READ = 4;
const unsigned char SYNC_BYTES[] = {0x55, 0x55, 0x55};

// Animates in place: one of five texts by the quarter second, then four
// backspaces. Drawn at most once a quarter second, however fast a peer sends.
class Spinner
{
public:
    void spin(long long elapsedMs)
    {
        static const char *const steps[] = {"    ", ".   ", "..  ", "... ", "...."};
        const long long quarter = elapsedMs / 250;
        if (quarter == m_shownQuarter)
            return;
        m_shownQuarter = quarter;
        bootSay("%s\b\b\b\b", steps[quarter % 10 / 2]);
    }

private:
    long long m_shownQuarter = -1;
};

} // namespace

int bootSync(int port, unsigned char answer[2])
{
    using Clock = std::chrono::steady_clock;
    const auto millisecondsSince = [](Clock::time_point then) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - then).count();
    };
    const Clock::time_point start = Clock::now();
    Clock::time_point lastHeard = start;
    int matched = 0; // 'C', then 'A', then the two bytes for the caller
    Spinner spinner;
    while (millisecondsSince(start) < SYNC_BUDGET_MS) {
        // What has arrived is read before anything is sent again.
        const long long quiet = millisecondsSince(lastHeard);
        unsigned char received[SYNC_READ];
        const int count = comReadWaiting(port, received, SYNC_READ, int(quiet < SILENCE_MS ? SILENCE_MS - quiet : 0));
        if (count == 0) {
            if (millisecondsSince(lastHeard) < SILENCE_MS)
                continue;
            if (comWrite(port, SYNC_BYTES, sizeof SYNC_BYTES) != int(sizeof SYNC_BYTES)) {
                bootSay("unable to send sync character\n");
                return BOOT_SYNC_SEND_FAILED;
            }
            spinner.spin(millisecondsSince(start));
            lastHeard = Clock::now();
            continue;
        }
        lastHeard = Clock::now();
        for (int i = 0; i < count; ++i) {
            // A byte that does not match is skipped; the match so far stays.
            if (matched == 0 && received[i] == 'C') {
                matched = 1;
            } else if (matched == 1 && received[i] == 'A') {
                matched = 2;
            } else if (matched >= 2) {
                answer[matched - 2] = received[i];
                if (++matched == 4)
                    return 0;
            }
        }
        spinner.spin(millisecondsSince(start));
    }
    return BOOT_SYNC_TIMEOUT;
}
