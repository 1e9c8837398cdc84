/*
 * Disconnects through the tool bar, waits for the simulated charger to leave bootloader mode, then
 * runs the demo script that holds its buttons. The steps follow one another through callbacks:
 * polling leads to holdButtons(), and the end of the process leads to buttonsHeld(). The charger's
 * state is looked up anew at each check.
 */
#include "DisconnectAndHoldButtons.h"

#include "ChargerState.h"
#include "MainWindow.h"
#include "Polling.h"
#include "SimulatorEnvironment.h"
#include "ToolBarActions.h"

#include <QAction>

namespace {

ChargerState demoCharger()
{
    return ChargerState(qEnvironmentVariable(SimulatorEnvironment::STATE_VARIABLE));
}

} // namespace

DisconnectAndHoldButtons::DisconnectAndHoldButtons(MainWindow *window, const QString &script)
    : QObject(window)
    , window(window)
    , demoScript(script)
{
    connect(&command, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &DisconnectAndHoldButtons::buttonsHeld);
    connect(&command, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A process that fails to start emits no finished signal, so it is reported here. A crash
        // emits both signals and is left to buttonsHeld(), which avoids a second report.
        if (error == QProcess::FailedToStart)
            emit finished(QStringLiteral("\"%1 --hold-buttons\" could not be started.").arg(demoScript));
    });
}

void DisconnectAndHoldButtons::start()
{
    QAction *disconnectButton = ToolBarActions::find(window, QStringLiteral("Disconnect"));
    if (!disconnectButton || !disconnectButton->isEnabled()) {
        emit finished(QStringLiteral("The tool bar has no enabled Disconnect button."));
        return;
    }
    // Without this check the wait below could end although no reset had taken place.
    if (!demoCharger().bootloaderMode()) {
        emit finished(QStringLiteral("The connected charger is not in bootloader mode."));
        return;
    }
    disconnectButton->trigger();
    Polling::until(this, [this] { return disconnectedAndReset(); }, [this] { holdButtons(); });
}

bool DisconnectAndHoldButtons::disconnectedAndReset() const
{
    const QAction *connectButton = ToolBarActions::find(window, QStringLiteral("Connect"));
    // Both conditions are needed: the window may offer Connect again before the charger has taken
    // the reset.
    return connectButton && connectButton->isEnabled() && !demoCharger().bootloaderMode();
}

void DisconnectAndHoldButtons::holdButtons()
{
    // Set before the start, so the script's output appears in this program's own.
    command.setProcessChannelMode(QProcess::ForwardedChannels);
    command.start(demoScript, {QStringLiteral("--hold-buttons")});
}

void DisconnectAndHoldButtons::buttonsHeld(int exitCode, QProcess::ExitStatus status)
{
    // The exit code means something only after a normal exit, so the status is tested first.
    if (status != QProcess::NormalExit || exitCode != 0)
        emit finished(QStringLiteral("\"%1 --hold-buttons\" failed (exit code %2).").arg(demoScript).arg(exitCode));
    else if (!demoCharger().bootloaderMode())
        emit finished(QStringLiteral("The charger is not in bootloader mode after its buttons were held."));
    else
        emit finished(QString());
}
