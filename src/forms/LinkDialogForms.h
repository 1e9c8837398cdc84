#pragma once

// The forms of the connect dialog and the communication dialog, generated from
// connectdialog.ui and communicationdialog.ui (Ui_ConnectDialog, Ui_CommunicationDialog).
#include "ui_communicationdialog.h"
#include "ui_connectdialog.h"
