#pragma once

#include "FlasherOutputFollower.h"

class Ui_BrenmoraFirmwareToolWindow;

namespace FirmwareTool {

// The run's picture on the firmware tool window: four progress bars, their
// check marks and the two buttons the window disables while a run is on.
class FlashProgressDisplay
{
public:
    static const QString CHECK_MARK;
    static const QString FAILED_MARK;

    explicit FlashProgressDisplay(Ui_BrenmoraFirmwareToolWindow *form);

    // Empty bars before a run.
    void resetProgress();
    // Shows the stage just entered: the previous stage checked, and a busy bar
    // while erasing or loading, which print no percentages.
    void advanceStage(FlasherStage entered);
    // A percentage of the upload or of the verify.
    void showProgress(FlasherStage stage, int percent);
    // The run ended in `stage` for a reason no phrase named: its mark shows
    // "!" and its bar stops being busy.
    void markStageFailed(FlasherStage stage);
    void enableButtons();

private:
    Ui_BrenmoraFirmwareToolWindow *m_form;
};

} // namespace FirmwareTool
