/*
 * Brings up a main window in a temporary data folder, adds profiles by clicking through its
 * wizard, and takes it all down again.
 */
#include "StartedWindow.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

bool StartedWindow::start()
{
    // Call stop() before a second start(): the old folder's destructor would run after the new
    // one's constructor and move the working directory away.
    folder = std::make_unique<SuiteFolder>();
    if (!folder->isValid() || !folder->chooseUpdateNotices(false))
        return false;
    answerer = std::make_unique<DialogSeam::ScopedAnswerer>();
    window = std::make_unique<MainWindow>();
    window->show();
    return QTest::qWaitForWindowExposed(window.get());
}

bool StartedWindow::addProfileThroughWizard(const QString &chemistry)
{
    auto *list = window->findChild<QListWidget *>(QStringLiteral("profileNamesList"));
    const int before = list->count();
    // Registered before the click below, because it is handed the next dialog shown.
    answerer->answerDialog([chemistry](QDialog &wizard) {
        for (QPushButton *button : wizard.findChild<QWidget *>(QStringLiteral("setChem"))->findChildren<QPushButton *>()) {
            if (button->text() == chemistry)
                button->click();
        }
        wizard.findChild<QPushButton *>(QStringLiteral("finishButton"))->click();
        return DialogSeam::letItRun;
    });
    window->findChild<QPushButton *>(QStringLiteral("addProfileButton"))->click();
    return QTest::qWaitFor([&] { return list->count() == before + 1; }, 10000);
}

void StartedWindow::stop()
{
    window.reset();
    answerer.reset();
    folder.reset();
}
