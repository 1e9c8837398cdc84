#pragma once

// The firmware tool window's form, generated from brenmorafirmwaretoolwindow.ui:
// include this to get Ui::BrenmoraFirmwareToolWindow (Ui_BrenmoraFirmwareToolWindow).
#include "ui_brenmorafirmwaretoolwindow.h"
