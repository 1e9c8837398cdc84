/*
 * Turns two importer signals into message boxes over the main window, one for profiles left out by
 * an import and one for profiles that got no free id.
 */
#include "NotImportedBox.h"

#include "ImportProfilesMain.h"
#include "MessageDialogs.h"

#include <QWidget>

namespace NotImportedBox {

void showOver(QWidget *mainWindow, ImportProfiles::ImportProfilesMain *importer)
{
    // The window is the context object of both connections, so Qt drops them when it is destroyed
    // and the captured pointer is not used afterwards.
    QObject::connect(importer, &ImportProfiles::ImportProfilesMain::profilesNotImported, mainWindow,
                     [mainWindow](const QStringList &profileNames, const QString &modelVoltage) {
                         MessageDialogs::showProfilesNotImported(mainWindow, modelVoltage, profileNames);
                     });
    QObject::connect(importer, &ImportProfiles::ImportProfilesMain::profilesWithoutFreeId, mainWindow,
                     [mainWindow](const QStringList &profileNames, int mostProfiles) {
                         MessageDialogs::showProfilesWithoutFreeId(mainWindow, mostProfiles, profileNames);
                     });
}

} // namespace NotImportedBox
