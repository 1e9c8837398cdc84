#pragma once

#include "HardwareDropdown.h"
#include "MainWindowForm.h"
#include "ProfileNamesListManager.h"
#include "SettingsPaneManager.h"
#include "UnsavedWork.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <vector>

class ProfileSettings;
class ProfileName;
class ProfileNameListWidget;

namespace HParser {
class Generator;
class StructSettings;
}

// The main window's form with the list and pane managers and the model
// selector, wired as the main window wires them, over the sample master file.
class PaneHarness
{
public:
    PaneHarness();
    ~PaneHarness();

    // A Lithium profile with this title and description, owned by the harness.
    ProfileSettings *newProfile(const QString &title, const QString &description = QString(),
                                const QString &chemistry = QStringLiteral("Lithium"));
    // Gives up a profile it made, for the list to own.
    ProfileSettings *handOver(ProfileSettings *profile);
    // Imports it into the list as a charger read or an XML file would.
    ProfileNameListWidget *import(const QString &title, bool active = true, bool isDefault = false);
    ProfileNameListWidget *entry(int row) const;
    QStringList titlesShown() const;
    void click(int row);

private:
    // Declared first: the profiles not handed to the list outlive every widget.
    std::vector<std::unique_ptr<ProfileSettings>> profiles;

public:
    std::unique_ptr<HParser::Generator> generator;
    UnsavedWork unsavedWork;
    QMainWindow window;
    Ui::MainWindow ui;
    std::unique_ptr<SettingsPaneManager> pane;
    std::unique_ptr<ProfileNamesListManager> list;
    std::unique_ptr<HardwareDropdown> dropdown;
};
