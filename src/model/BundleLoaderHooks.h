#pragma once

#include "VersionString.h"

#include <QString>

#include <functional>

// What the bundle loader asks of the user. The user interface fills these in;
// an empty hook answers No, shows nothing, or returns at once (for the update
// dialog: as if the user closed it straight away).
struct BundleLoaderHooks
{
    // "No Bundles": true when the user wants to download the latest bundle.
    std::function<bool()> askDownloadWhenNoBundles;
    // "Outdated Bundle": true when the user wants to download the latest bundle.
    std::function<bool()> askDownloadWhenOutdated;
    // "Software Update Required" for a bundle that needs a newer program.
    std::function<void(const QString &bundleVersion, const VersionString &requiredSoftware)>
        showSoftwareUpdateRequired;
    // The unpacked bundle lacks this device description; the one in use before stays.
    std::function<void(const QString &missingFile)> showMissingDeviceDescription;
    // Runs the update dialog in its firmware mode and returns once it is closed.
    std::function<void()> runUpdateDialog;
};
