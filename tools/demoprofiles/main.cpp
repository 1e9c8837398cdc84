// Writes the profile image that the demo's simulated charger starts with: the
// sample structure's device settings and a few profiles, as an Intel HEX file
// that the flasher stand-in writes into the charger like any other.
//
//   demoprofiles <master structure file> <output HEX file>
#include "DemoProfiles.h"
#include "Generator.h"
#include "ProfileSettings.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "WriteToHEX.h"

#include <QCoreApplication>
#include <QTextStream>

#include <memory>
#include <vector>

namespace {

void set(HParser::StructSettings *structSettings, const char *name, double value)
{
    structSettings->getSetting(QString::fromLatin1(name))->setValue(value);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3 && arguments.size() != 4) {
        err << "usage: demoprofiles <master.vq> <output.hex> [serial]\n";
        return 2;
    }
    // Another serial makes another charger, as a swapped one.
    const QString serial = arguments.value(3, QStringLiteral("DEMO-0001"));

    HParser::Generator generator;
    generator.setFileName(arguments.at(1));
    generator.parseVQFile();
    generator.getBarcodeStruct()->getSetting(QStringLiteral("serial"))->setStringValue(serial);

    std::vector<std::unique_ptr<ProfileSettings>> profiles;
    QList<ProfileSettings *> written;
    int id = 0;
    for (const DemoProfiles::DemoProfile &demo : DemoProfiles::PROFILES) {
        auto profile = std::make_unique<ProfileSettings>();
        if (!profile->createFromChemistry(QString::fromLatin1(demo.chemistry), &generator)) {
            err << "no chemistry " << demo.chemistry << " in " << arguments.at(1) << "\n";
            return 1;
        }
        HParser::StructSettings *settings = profile->structSettings;
        settings->getSetting(QStringLiteral("title"))->setStringValue(QString::fromUtf8(demo.title));
        settings->getSetting(QStringLiteral("description"))->setStringValue(QString::fromUtf8(demo.description));
        set(settings, DemoProfiles::NOMINAL_VOLTAGE_SETTING, demo.nominalVoltage);
        set(settings, DemoProfiles::CHARGE_CURRENT_SETTING, demo.chargeCurrent);
        settings->getSetting(QStringLiteral("defaultprofile"))->setBoolValue(demo.isDefault);
        profile->setProfileId(id++);
        written << profile.get();
        profiles.push_back(std::move(profile));
    }

    QString error;
    HEXGeneratorParser::WriteToHEX writer;
    if (!writer.writeProfilesToHEX(arguments.at(2), written, &generator, &error)) {
        err << "could not write " << arguments.at(2) << ": " << error << "\n";
        return 1;
    }
    return 0;
}
