#pragma once

#include "FlasherOutputFollower.h"

class QLabel;
class QProgressBar;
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

    // The stage's bar, and the mark that stands in its row.
    QProgressBar *barOf(FlasherStage stage) const;
    QLabel *markOf(FlasherStage stage) const;

    // Empty bars and no marks before a run.
    void resetProgress();
    // Shows the stage just entered: the previous stage checked, and a busy bar
    // while erasing or loading, which print no percentages.
    void advanceStage(FlasherStage entered);
    // A percentage of the upload or of the verify.
    void showProgress(FlasherStage stage, int percent);
    // The run ended in `stage`: its mark shows "!" and its bar stops being busy.
    void markStageFailed(FlasherStage stage);
    void enableButtons();

private:
    Ui_BrenmoraFirmwareToolWindow *m_form;
};

} // namespace FirmwareTool
