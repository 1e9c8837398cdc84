#pragma once

#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

// The update-notice "Setup" dialog's controls, found by their names as a user would work them.
namespace SetupDialog {

inline QRadioButton *choice(const QWidget &dialog, bool automatic)
{
    auto *button = dialog.findChild<QRadioButton *>(automatic ? QStringLiteral("autoRadio")
                                                              : QStringLiteral("manualRadio"));
    Q_ASSERT(button);
    return button;
}

inline void pressDone(const QWidget &dialog)
{
    auto *done = dialog.findChild<QPushButton *>(QStringLiteral("done"));
    Q_ASSERT(done);
    done->click();
}

} // namespace SetupDialog
