/*
 * Supplies the callbacks through which the bundle loader asks its questions, each opening one box
 * when called. The boxes built here run modally through DialogSeam, so an installed answerer can
 * reply in place of a user. The question functions return the button code, which the hooks reduce
 * to true for Yes and false for the rest.
 */
#include "BundleLoaderPrompts.h"

#include "DialogSeam.h"
#include "MessageDialogs.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace BundleLoaderPrompts {
namespace {

// Blocks until the box is answered. No is the only button with a refusing role, so Escape or
// closing the window returns No.
int askYesNo(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    return DialogSeam::exec(box);
}

} // namespace

int askNoBundles(QWidget *parent)
{
    return askYesNo(parent, QStringLiteral("No Bundles"),
                    QStringLiteral("No valid bundles were found! Would you like to download the latest?"));
}

int askOutdatedBundle(QWidget *parent)
{
    return askYesNo(parent, QStringLiteral("Outdated Bundle"),
                    QStringLiteral("Your bundle is out-of-date and not compatible with this software. Would you like "
                                   "to download the latest version?"));
}

int showMissingDeviceDescription(QWidget *parent, const QString &missingFile)
{
    // OK is the only button, so the result carries no decision and the hook below ignores it.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Incomplete Bundle"),
                    QStringLiteral("The bundle has no \"%1\". The device description of the bundle used before "
                                   "stays in place, so reading and writing the charger may not suit this bundle. "
                                   "Download the latest bundle to complete it.")
                        .arg(missingFile),
                    QMessageBox::Ok, parent);
    return DialogSeam::exec(box);
}

BundleLoaderHooks hooksFor(QWidget *mainWindow)
{
    // The window may go before a later reload asks; the boxes then have no parent.
    const QPointer<QWidget> window(mainWindow);
    // Each callback holds its own copy of the guarded pointer, so the hooks may outlive the
    // window; a captured plain pointer would dangle.
    BundleLoaderHooks hooks;
    hooks.askDownloadWhenNoBundles = [window] { return askNoBundles(window) == QMessageBox::Yes; };
    hooks.askDownloadWhenOutdated = [window] { return askOutdatedBundle(window) == QMessageBox::Yes; };
    hooks.showSoftwareUpdateRequired = [window](const QString &bundleVersion, const VersionString &required) {
        MessageDialogs::showSoftwareUpdateRequired(window, bundleVersion, required);
    };
    hooks.showMissingDeviceDescription = [window](const QString &missingFile) {
        showMissingDeviceDescription(window, missingFile);
    };
    return hooks;
}

} // namespace BundleLoaderPrompts
