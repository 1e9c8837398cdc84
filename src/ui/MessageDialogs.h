#pragma once

#include <QString>
#include <QStringList>

class QMessageBox;
class QWidget;
class VersionString;

// The application's message boxes: each builds one modal box, shows it and
// returns the standard button that closed it (OK 0x400, Yes 0x4000, No 0x10000).
namespace MessageDialogs {

int showNewFirmware(QWidget *parent);
// No is the default; only Yes (0x4000) goes on.
int askDeleteAllProfiles(QWidget *parent);
// Yes (0x4000) for "Add Profiles", otherwise No (0x10000), also when closed.
int askAddOrReplaceProfiles(QWidget *parent);
// Before unsaved work is dropped: Discard (0x800000) goes on; Cancel, the default, keeps it.
int askDiscardUnsavedChanges(QWidget *parent);
// A bundle loaded while connected ended the connection.
int showConnectAgainAfterBundleReload(QWidget *parent);

int showFilesFolderMissing(QWidget *parent);
int showFileMissing(QWidget *parent);
int showExecutableMissing(QWidget *parent);
int showDeviceFileMissing(QWidget *parent);

int showHEXImportError(QWidget *parent);
int showHEXChecksumError(QWidget *parent);
int showHEXTypeError(QWidget *parent);
// The charger's hardware version names no structure file this software has.
int showUnknownHardwareVersion(QWidget *parent);
int showXMLReadError(QWidget *parent);
int showUpdateCheckError(QWidget *parent);
int showUnitNotRecognised(QWidget *parent);

// Fills a box the caller made with the title and the incompatible-profiles text.
void showIncompatibleProfiles(QMessageBox *box, const QString &modelVoltage, const QString &closingSentence,
                              const QStringList &profileNames);
int showProfilesNotImported(QWidget *parent, const QString &modelVoltage, const QStringList &profileNames);
int askRemoveIncompatibleProfiles(QWidget *parent, const QString &modelVoltage, const QStringList &profileNames);
// "Too Many Profiles": the profiles left without a number of their own.
int showProfilesWithoutFreeId(QWidget *parent, int mostProfiles, const QStringList &profileNames);

int showNewSoftware(QWidget *parent);
int showBundleUpdateRequired(QWidget *parent, const VersionString &softwareVersion,
                             const VersionString &requiredBundleVersion);
int showSoftwareUpdateRequired(QWidget *parent, const QString &bundleVersion,
                               const VersionString &requiredSoftwareVersion);

// Makes the box at least `width` pixels wide, for long help lines.
void widen(QMessageBox &box, int width);

int showBasicUsage(QWidget *parent);
int showAbout(QWidget *parent);

} // namespace MessageDialogs
