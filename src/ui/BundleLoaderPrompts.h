#pragma once

#include "BundleLoaderHooks.h"

#include <functional>

class QWidget;

// Fills the bundle loader's hooks with the application's message boxes.
namespace BundleLoaderPrompts {

// Opens the update dialog in firmware mode over `parent` and returns once it is closed.
using UpdateDialogRunner = std::function<void(QWidget *parent)>;

// The loader's questions, shown over `mainWindow`. Without a runner a Yes
// behaves as if the user closed the update dialog at once.
BundleLoaderHooks hooksFor(QWidget *mainWindow, UpdateDialogRunner runUpdateDialog = {});

int askNoBundles(QWidget *parent);
int askOutdatedBundle(QWidget *parent);

} // namespace BundleLoaderPrompts
