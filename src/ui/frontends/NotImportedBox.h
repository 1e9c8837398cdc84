#pragma once

class QWidget;

namespace ImportProfiles {
class ImportProfilesMain;
}

// The importer's report of the profiles it dropped, shown to the user.
namespace NotImportedBox {

// From now on every profilesNotImported() of the importer shows the
// "Incompatible Profiles" box over the main window, and every
// profilesWithoutFreeId() the "Too Many Profiles" box, while the window lives.
void showOver(QWidget *mainWindow, ImportProfiles::ImportProfilesMain *importer);

} // namespace NotImportedBox
