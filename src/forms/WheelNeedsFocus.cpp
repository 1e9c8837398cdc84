#include "WheelNeedsFocus.h"

#include <QAbstractSlider>
#include <QWheelEvent>
#include <QWidget>

namespace {

// Whole notches, up or right counting as a step up, as the slider itself counts them.
int notchesOf(const QWheelEvent *wheel)
{
    const QPoint angle = wheel->angleDelta();
    int delta = qAbs(angle.x()) > qAbs(angle.y()) ? -angle.x() : angle.y();
    if (wheel->inverted())
        delta = -delta;
    return delta / QWheelEvent::DefaultDeltasPerStep;
}

} // namespace

void WheelNeedsFocus::install(QWidget *control)
{
    control->setFocusPolicy(Qt::StrongFocus);
    control->installEventFilter(new WheelNeedsFocus(control));
}

bool WheelNeedsFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto *control = qobject_cast<QWidget *>(watched);
    if (!control)
        return false;
    if (!control->hasFocus()) {
        // Ignored, the event goes on to the parents and reaches the scroll area.
        event->ignore();
        return true;
    }
    // A slider would step by the system's scroll lines per notch; a setting moves one step.
    auto *slider = qobject_cast<QAbstractSlider *>(control);
    const int notches = slider ? notchesOf(static_cast<QWheelEvent *>(event)) : 0;
    if (notches == 0)
        return false;
    const bool up = (notches > 0) != slider->invertedControls();
    for (int step = 0; step < qAbs(notches); ++step)
        slider->triggerAction(up ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
    event->accept();
    return true;
}
