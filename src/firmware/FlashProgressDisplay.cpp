#include "FlashProgressDisplay.h"

#include "FirmwareToolWindowForm.h"

namespace FirmwareTool {
namespace {

constexpr int FULL = 100;
// The column of the form's grid that holds each stage's mark.
constexpr int MARK_COLUMN = 4;

void mark(QLabel *label, const QString &text)
{
    label->setText(text);
    label->show();
}

// Minimum and maximum 0 show the platform's busy animation.
void showBusy(QProgressBar *bar)
{
    bar->setRange(0, 0);
    bar->setValue(FULL);
}

} // namespace

const QString FlashProgressDisplay::CHECK_MARK = QString(QChar(0x221A));
const QString FlashProgressDisplay::FAILED_MARK = QStringLiteral("!");

FlashProgressDisplay::FlashProgressDisplay(Ui_BrenmoraFirmwareToolWindow *form)
    : m_form(form)
{
}

QProgressBar *FlashProgressDisplay::barOf(FlasherStage stage) const
{
    switch (stage) {
    case Erasing:
        return m_form->eraseFlashPB;
    case Loading:
        return m_form->loadFilePB;
    case Uploading:
        return m_form->uploadPB;
    default:
        return m_form->verifyPB;
    }
}

QLabel *FlashProgressDisplay::markOf(FlasherStage stage) const
{
    // The marks' names do not match their rows: the label beside the bar is the one the user reads.
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    m_form->gridLayout->getItemPosition(m_form->gridLayout->indexOf(barOf(stage)), &row, &column, &rowSpan,
                                        &columnSpan);
    return qobject_cast<QLabel *>(m_form->gridLayout->itemAtPosition(row, MARK_COLUMN)->widget());
}

void FlashProgressDisplay::resetProgress()
{
    for (FlasherStage stage : {Erasing, Loading, Uploading, Verifying}) {
        barOf(stage)->setMaximum(FULL);
        barOf(stage)->setValue(0);
        // No stage of the new run is done yet.
        markOf(stage)->clear();
    }
}

void FlashProgressDisplay::advanceStage(FlasherStage entered)
{
    if (entered == Erasing) {
        showBusy(m_form->eraseFlashPB);
        return;
    }
    if (entered > Done)
        return;
    const FlasherStage finished = FlasherStage(entered - 1);
    mark(markOf(finished), CHECK_MARK);
    switch (entered) {
    case Loading:
        // The stored value shows as a full bar once the range is back.
        m_form->eraseFlashPB->setMaximum(FULL);
        showBusy(m_form->loadFilePB);
        break;
    case Uploading:
        m_form->loadFilePB->setMaximum(FULL);
        break;
    default:
        barOf(finished)->setValue(FULL);
        break;
    }
}

void FlashProgressDisplay::showProgress(FlasherStage stage, int percent)
{
    // A bar refuses a value outside its range.
    if (stage == Uploading || stage == Verifying)
        barOf(stage)->setValue(percent);
}

void FlashProgressDisplay::markStageFailed(FlasherStage stage)
{
    mark(markOf(stage), FAILED_MARK);
    QProgressBar *bar = barOf(stage);
    if (bar->maximum() == 0) {
        bar->setRange(0, FULL);
        bar->setValue(0);
    }
}

void FlashProgressDisplay::enableButtons()
{
    m_form->submitButton->setEnabled(true);
    m_form->closeButton->setEnabled(true);
}

} // namespace FirmwareTool
