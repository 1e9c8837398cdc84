#pragma once

#include "ProfileImageBench.h"
#include "ProfileSettings.h"
#include "StructSetting.h"
#include "StructSettings.h"

// The charger's profile memory, read through the flasher and imported by the
// program's own image reader under a generator of its own.
class ChargerImage : public ProfileImageBench::Bench
{
public:
    // Read under the sample structure, or under it with these edits.
    explicit ChargerImage(const QString &hexFile, const QList<ProfileImageBench::VqEdit> &edits = {})
        : Bench(edits)
    {
        code = files.importImage(hexFile, true);
    }

    static QString valueOf(const ProfileSettings *profile, const QString &name)
    {
        return profile->structSettings->getSetting(name)->valueString();
    }

    ProfileSettings *profileTitled(const QString &title) const
    {
        for (const ListedProfile &listed : list) {
            if (valueOf(listed.profile, QStringLiteral("title")) == title)
                return listed.profile;
        }
        return nullptr;
    }

    QString deviceSetting(const QString &name) const
    {
        return generator.getGlobalSettings()->getSetting(name)->valueString();
    }

    // Every value of the version, hardware-version and barcode structs, by name.
    QStringList identity() const
    {
        QStringList values;
        for (const HParser::StructSettings *identity :
             {generator.getVersionInfo(), generator.getHardwareVersion(), generator.getBarcodeStruct()}) {
            for (const HParser::StructSetting *setting : identity->getSettingsList())
                values << identity->getDescriptiveName() + '.' + setting->name() + '=' + setting->valueString();
        }
        return values;
    }

    ImportProfiles::ImportCode code;
};
