#pragma once

#include <QFlags>

// What the user changed that neither the charger nor a file holds: the profile
// list and the device settings apart, since each is saved or replaced on its
// own. Whatever would drop a part that holds work asks first. The "**" and "*"
// marks say something else: how the list and the settings differ from what the
// charger gave.
class UnsavedWork
{
public:
    enum Part { profileList = 0x1, deviceSettings = 0x2 };
    Q_DECLARE_FLAGS(Parts, Part)
    static constexpr Parts everything() { return Parts(profileList | deviceSettings); }

    bool holds(Parts parts = everything()) const { return bool(changed & parts); }
    void note(Parts parts) { changed |= parts; }
    // Saved, or replaced by what the charger or a file holds.
    void clear(Parts parts) { changed &= ~parts; }

private:
    Parts changed;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(UnsavedWork::Parts)
