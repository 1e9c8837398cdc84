#pragma once

// The main window's form, generated from mainwindow.ui: include this to get
// Ui::MainWindow (Ui_MainWindow) with every widget, menu and action.
#include "ui_mainwindow.h"
