#pragma once

#include "DialogSeam.h"

#include <QDialog>
#include <QPointer>

// The next dialog the program shows is kept in `shown` and left to run as for a user.
inline void keepNextDialog(DialogSeam::ScopedAnswerer &answerer, QPointer<QDialog> &shown)
{
    answerer.answerDialog([&shown](QDialog &dialog) {
        shown = &dialog;
        return DialogSeam::letItRun;
    });
}
