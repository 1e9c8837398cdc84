#pragma once

#include "DialogSeam.h"
#include "MainWindow.h"
#include "SuiteFolder.h"

#include <memory>

// One started main window as the window tests use it: a fresh suite folder with
// manual update notices (no first-run question, no network), every box going to
// the answerer, the window shown.
struct StartedWindow
{
    std::unique_ptr<SuiteFolder> folder;
    std::unique_ptr<DialogSeam::ScopedAnswerer> answerer;
    std::unique_ptr<MainWindow> window;

    bool start();
    // A profile of that chemistry made with New Profile and the wizard; true once it is in the list.
    bool addProfileThroughWizard(const QString &chemistry);
    // The window first, then the answerer, then the folder it ran in.
    void stop();
};
