#pragma once

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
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

// A stored choice (automatic or manual) and how the dialog is closed without Done.
inline void addClosedWithoutDoneRows()
{
    QTest::addColumn<bool>("storedAutomatic");
    QTest::addColumn<bool>("byTitleBar"); // else by Escape

    QTest::newRow("automatic, closed by the title bar") << true << true;
    QTest::newRow("automatic, Escape") << true << false;
    QTest::newRow("manual, closed by the title bar") << false << true;
    QTest::newRow("manual, Escape") << false << false;
}

} // namespace SetupDialog
