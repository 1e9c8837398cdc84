#pragma once

#include "BundleLoaderHooks.h"

class QWidget;

// Fills the bundle loader's hooks with the application's message boxes.
namespace BundleLoaderPrompts {

// The loader's questions, shown over `mainWindow`. The update dialog lives
// above this library: the application sets runUpdateDialog itself, and until
// it does a Yes behaves as if the user closed that dialog at once.
BundleLoaderHooks hooksFor(QWidget *mainWindow);

int askNoBundles(QWidget *parent);
int askOutdatedBundle(QWidget *parent);
// "Incomplete Bundle": the chosen bundle lacks this device description.
int showMissingDeviceDescription(QWidget *parent, const QString &missingFile);

} // namespace BundleLoaderPrompts
