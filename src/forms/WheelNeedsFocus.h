#pragma once

#include <QObject>

class QWidget;

// A slider, spin box or combo box steps with the wheel only while the user
// works on it (clicked or tabbed to): otherwise the wheel goes on to the pane
// around it, which scrolls, and no value changes under a passing pointer.
class WheelNeedsFocus : public QObject
{
    Q_OBJECT

public:
    // The wheel no longer gives the control focus either.
    static void install(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
