/*
 * Sorts the parsed structs of a charger image by name: values of global structs go straight into
 * the generator, while profile and statistics elements are kept in two lists this object owns.
 * importFlashStack drives this through kindOf, importChemistryElement and keepById. The lists
 * outlive the call, so clearParsedElements has to run before the next image if the old elements
 * are to go. sendProfilesToUploader later builds temporary profiles from the kept lists, whereas
 * importProfiles builds from elements its caller supplies and hands the profiles on by signal.
 */
#include "ImportProfilesMain.h"

#include "ElementValues.h"
#include "Formula.h"
#include "Generator.h"
#include "ParsedFSElement.h"
#include "ProfileSettings.h"
#include "StructSetting.h"
#include "StructSettings.h"

#include <QTextStream>

#include <algorithm>

using HParser::StructSetting;
using HParser::StructSettings;

namespace ImportProfiles {

namespace {
const QString profileIdKey = QStringLiteral("profile_id");

bool isNamed(const StructSettings *structSettings, const QString &name)
{
    // A struct the generator has not loaded is null here and matches no name.
    return structSettings && structSettings->getDescriptiveName() == name;
}
} // namespace

ImportProfilesMain::ImportProfilesMain(HParser::Generator *generator, QObject *parent)
    : QObject(parent)
    , generator(generator)
{
}

ImportProfilesMain::~ImportProfilesMain()
{
    clearParsedElements();
}

// Pointers obtained earlier from getProfileElements or getStatsElements dangle after this call,
// because the getters copy the lists but not the elements.
void ImportProfilesMain::clearParsedElements()
{
    qDeleteAll(profileElements);
    qDeleteAll(statsElements);
    profileElements.clear();
    statsElements.clear();
}

ImportCode ImportProfilesMain::importFlashStack(const QList<ParsedFSElement *> &elements)
{
    // Checked first, so that a failed import leaves the charger's previous structs intact.
    const bool pageCounterCame = std::any_of(elements.cbegin(), elements.cend(), [this](const ParsedFSElement *element) {
        return kindOf(element) == HParser::StructKind::pageCounter;
    });
    if (!pageCounterCame) {
        // Ownership came with the call, so the elements are freed on this exit too.
        qDeleteAll(elements);
        return ImportCode::noPageCounter;
    }

    // These map an id to its position in the kept list. They start empty on each call, so an
    // element replaces only one of the same image.
    QHash<int, int> profileIndexById;
    QHash<int, int> statsIndexById;
    for (ParsedFSElement *element : elements) {
        const HParser::StructKind kind = kindOf(element);
        if (kind == HParser::StructKind::profileStats) {
            keepById(statsElements, statsIndexById, element);
        } else if (kind == HParser::StructKind::chemistry) {
            // Chemistry is also what kindOf answers for a name it does not know, so the callee
            // still has to filter these elements.
            importChemistryElement(element, profileIndexById);
        } else {
            // The struct cannot be null here: kindOf returns a single kind only after matching the
            // name of a loaded struct.
            applyElementValues(element, generator->structOfKind(kind));
            if (kind == HParser::StructKind::globalStats)
                generator->setGlobalStatsLoaded(true);
            delete element;
        }
    }
    return ImportCode::success;
}

HParser::StructKind ImportProfilesMain::kindOf(const ParsedFSElement *element) const
{
    const QString name = element->value(ParsedFSElement::nameKey);
    // The first struct of this order with the element's name decides.
    for (const HParser::SingleStructKind &single : HParser::Structure::singleKinds) {
        if (isNamed(generator->structOfKind(single.kind), name))
            return single.kind;
    }
    return HParser::StructKind::chemistry;
}

void ImportProfilesMain::importChemistryElement(ParsedFSElement *element, QHash<int, int> &indexById)
{
    const int type = element->value(ParsedFSElement::typeKey).toInt();
    // A missing or non-numeric type converts to 0 and is skipped like other types outside these
    // three.
    if (type != 8 && type != 9 && type != 10) {
        QTextStream(stdout) << "Skipped a chemistry struct of type " << type << '\n';
        delete element;
        return;
    }
    // The loaded generator has no chemistry of this name, so the element is dropped without a
    // message.
    if (!generator->findChemistry(element->value(ParsedFSElement::nameKey))) {
        delete element;
        return;
    }
    keepById(profileElements, indexById, element);
}

// Takes ownership of the element. A replacement goes into the earlier element's place, so the
// positions in the hash stay valid: ids 3, 5, 3 leave the second 3 at position 0 and 5 at position
// 1. An element without a readable id counts as id 0.
void ImportProfilesMain::keepById(QList<ParsedFSElement *> &list, QHash<int, int> &indexById,
                                  ParsedFSElement *element)
{
    const int id = element->value(profileIdKey).toInt();
    const auto earlier = indexById.constFind(id);
    if (earlier == indexById.constEnd()) {
        indexById.insert(id, list.size());
        list.append(element);
        return;
    }
    delete list.at(*earlier);
    list[*earlier] = element;
}

// idsInUse is a copy, so the ids that buildProfiles adds to it do not reach the caller's list. An
// emitted profile is not deleted here; it belongs to the receiver.
void ImportProfilesMain::importProfiles(const QList<ParsedFSElement *> &profiles, const QList<ParsedFSElement *> &stats,
                                        QList<int> idsInUse)
{
    const auto isTrue = [](const ProfileSettings *profile, const QString &settingName) {
        const StructSetting *setting = profile->structSettings->getSetting(settingName);
        // A setting the struct does not have counts as false.
        return setting && setting->valueString() == QLatin1String("true");
    };
    for (ProfileSettings *profile : buildProfiles(profiles, stats, idsInUse)) {
        if (isTrue(profile, QStringLiteral("scheduled_for_deletion"))) {
            delete profile;
            continue;
        }
        emit profileReadyForImport(profile, isTrue(profile, QStringLiteral("active")),
                                   isTrue(profile, QStringLiteral("defaultprofile")));
    }
}

void ImportProfilesMain::sendProfilesToUploader()
{
    QList<int> idsInUse;
    const QList<ProfileSettings *> profiles = buildProfiles(profileElements, statsElements, idsInUse);
    // Receivers write them at once and keep none.
    emit profilesLastImported(profiles);
    // The profiles are freed as soon as the emission returns, so receivers must be connected
    // directly; a queued slot would run on deleted profiles.
    qDeleteAll(profiles);
}

int ImportProfilesMain::applyElementValues(const ParsedFSElement *element, StructSettings *structSettings)
{
    // This runs before the null check, so a struct without an element is still initialized
    // although the result is -1.
    structSettings->initialize();
    if (!element)
        return -1;
    ElementValues::takeNonEmpty(element, structSettings);
    return 0;
}

bool ImportProfilesMain::advancedSettingsAtDefaults(const StructSettings *structSettings)
{
    for (const StructSetting *setting : structSettings->getSortedSettingsList()) {
        if (setting->isBasic())
            continue;
        switch (setting->settingType()) {
        case StructSetting::numType: {
            // The default is clamped and rounded before the exact comparison, since the raw
            // formula result may be a value the setting cannot hold: with an upper limit of 10, a
            // formula giving 12 is compared as 10.
            const double defaultValue =
                setting->roundToDecimals(setting->clampToLimits(setting->defaultFormula()->evaluate()));
            if (setting->value() != defaultValue)
                return false;
            break;
        }
        case StructSetting::boolType:
            if (setting->boolValue() != setting->defaultBoolValue())
                return false;
            break;
        case StructSetting::stringType:
        case StructSetting::listType:
            if (setting->stringValue() != setting->defaultStringValue())
                return false;
            break;
        }
    }
    return true;
}

} // namespace ImportProfiles
