#pragma once

#include <QList>

class ProfileSettings;

// One profile of the profile list as the data code gets it: the profile (owned
// by the list) with the active and default states its entry shows.
struct ListedProfile
{
    ProfileSettings *profile = nullptr;
    bool active = false;
    bool isDefault = false;
};
