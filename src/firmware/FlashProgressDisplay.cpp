#include "FlashProgressDisplay.h"

#include "FirmwareToolWindowForm.h"

namespace FirmwareTool {
namespace {

constexpr int FULL = 100;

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

void FlashProgressDisplay::resetProgress()
{
    for (QProgressBar *bar : {m_form->eraseFlashPB, m_form->loadFilePB, m_form->uploadPB, m_form->verifyPB}) {
        bar->setMaximum(FULL);
        bar->setValue(0);
    }
    m_form->loadFileCM->setText(CHECK_MARK);
}

void FlashProgressDisplay::advanceStage(FlasherStage entered)
{
    switch (entered) {
    case Erasing:
        showBusy(m_form->eraseFlashPB);
        break;
    case Loading:
        mark(m_form->eraseFlashCM, CHECK_MARK);
        // The stored value shows as a full bar once the range is back.
        m_form->eraseFlashPB->setMaximum(FULL);
        showBusy(m_form->loadFilePB);
        break;
    case Uploading:
        mark(m_form->loadFileCM, CHECK_MARK);
        m_form->loadFilePB->setMaximum(FULL);
        break;
    case Verifying:
        mark(m_form->uploadCM, CHECK_MARK);
        m_form->uploadPB->setValue(FULL);
        break;
    case Done:
        mark(m_form->verifyCM, CHECK_MARK);
        m_form->verifyPB->setValue(FULL);
        break;
    case Stopped:
        break;
    }
}

void FlashProgressDisplay::showProgress(FlasherStage stage, int percent)
{
    // A bar refuses a value outside its range.
    if (stage == Uploading)
        m_form->uploadPB->setValue(percent);
    else if (stage == Verifying)
        m_form->verifyPB->setValue(percent);
}

void FlashProgressDisplay::markStageFailed(FlasherStage stage)
{
    struct StageWidgets
    {
        QLabel *mark;
        QProgressBar *bar;
    };
    const StageWidgets widgets = stage == Erasing ? StageWidgets{m_form->eraseFlashCM, m_form->eraseFlashPB}
        : stage == Loading                        ? StageWidgets{m_form->loadFileCM, m_form->loadFilePB}
        : stage == Uploading                      ? StageWidgets{m_form->uploadCM, m_form->uploadPB}
                                                  : StageWidgets{m_form->verifyCM, m_form->verifyPB};
    mark(widgets.mark, FAILED_MARK);
    if (widgets.bar->maximum() == 0) {
        widgets.bar->setRange(0, FULL);
        widgets.bar->setValue(0);
    }
}

void FlashProgressDisplay::enableButtons()
{
    m_form->submitButton->setEnabled(true);
    m_form->closeButton->setEnabled(true);
}

} // namespace FirmwareTool
