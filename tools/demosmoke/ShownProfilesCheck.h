#pragma once

#include <QStringList>

class MainWindow;
class ProfileName;
class QListWidget;

namespace DemoProfiles {
struct DemoProfile;
}

// Holds what the main window shows after a read against the demo charger's
// profiles: the list's entries (title, description, default mark) and, for
// each entry clicked in turn, the name, description and values in the
// settings pane.
class ShownProfilesCheck
{
public:
    explicit ShownProfilesCheck(MainWindow *window);

    // What did not match, empty when everything did.
    QStringList problems();
    // One line per profile as the pane showed it, for the report.
    QStringList shown() const { return shownLines; }

    // Clicks the entry of that title in the list, as a user would.
    bool select(const QString &title);

private:
    ProfileName *entryTitled(const QString &title) const;
    void checkEntry(const DemoProfiles::DemoProfile &expected);
    // The pane's field of that setting, as a number; false when it shows none.
    bool paneValue(const char *settingName, double *value) const;

    MainWindow *window;
    QListWidget *list;
    QStringList found;
    QStringList shownLines;
};
