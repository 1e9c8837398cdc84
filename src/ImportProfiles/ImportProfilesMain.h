#pragma once

#include "ImportCode.h"
#include "Structure.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

class ChemistryRef;
class ProfileSettings;

namespace HParser {
class Generator;
class StructSettings;
}

namespace ImportProfiles {

class ParsedFSElement;
class ValueTakeOrder;
class ValueTakeOrders;

// Turns parsed elements of a charger image or a profiles XML file into the
// charger's global structs and into profiles with their statistics. It keeps
// the profile and statistics elements of the last charger image, so that the
// profiles last read can be rebuilt when only the device settings are written.
class ImportProfilesMain : public QObject
{
    Q_OBJECT

public:
    explicit ImportProfilesMain(HParser::Generator *generator, QObject *parent = nullptr);
    ~ImportProfilesMain() override;

    void clearParsedElements();

    // Takes ownership of the elements of one image, in image order. Without a
    // page_counter element returns ImportCode::noPageCounter and changes nothing;
    // otherwise fills the global structs, keeps the profile and statistics
    // elements (a later element of the same id replacing an earlier one) and
    // returns ImportCode::success.
    ImportCode importFlashStack(const QList<ParsedFSElement *> &elements);

    QList<ParsedFSElement *> getProfileElements() const { return profileElements; }
    QList<ParsedFSElement *> getStatsElements() const { return statsElements; }

    // Builds the profiles and hands every one not marked for deletion on with
    // profileReadyForImport. The elements stay with the caller.
    void importProfiles(const QList<ParsedFSElement *> &profiles, const QList<ParsedFSElement *> &stats,
                        QList<int> idsInUse);
    // The profiles that fit the loaded limits, each with its statistics and a
    // free id (the ids it takes join idsInUse); the others are dropped and
    // reported with profilesNotImported or profilesWithoutFreeId. The caller
    // owns the result.
    QList<ProfileSettings *> buildProfiles(const QList<ParsedFSElement *> &profiles,
                                           const QList<ParsedFSElement *> &stats, QList<int> &idsInUse);

    // Prepares the struct and gives it the element's non-empty values; -1
    // without an element, else 0.
    static int applyElementValues(const ParsedFSElement *element, HParser::StructSettings *structSettings);
    // True when no setting that is not basic differs from its default.
    static bool advancedSettingsAtDefaults(const HParser::StructSettings *structSettings);

signals:
    void profileReadyForImport(ProfileSettings *settings, bool activeStatus, bool defaultStatus);
    // Built anew for each emission and deleted once it returns: receivers keep none.
    void profilesLastImported(QList<ProfileSettings *> profiles);
    // Profiles dropped by one build because their values do not fit the limits
    // of the loaded model (its voltage in decimal, "0" when no model matches);
    // each named "title - description".
    void profilesNotImported(const QStringList &profileNames, const QString &modelVoltage);
    // Profiles dropped by one build because every id was taken: the charger
    // numbers no more than mostProfiles profiles.
    void profilesWithoutFreeId(const QStringList &profileNames, int mostProfiles);

public slots:
    void sendProfilesToUploader();

private:
    HParser::StructKind kindOf(const ParsedFSElement *element) const;
    void importChemistryElement(ParsedFSElement *element, QHash<int, int> &indexById);
    static void keepById(QList<ParsedFSElement *> &list, QHash<int, int> &indexById, ParsedFSElement *element);

    QList<ChemistryRef *> buildStatistics(const QList<ParsedFSElement *> &stats) const;
    // What one build drops, by cause.
    struct Dropped {
        QStringList incompatible;
        QStringList withoutFreeId;
    };
    class ProfileIds;

    ProfileSettings *buildProfile(const ParsedFSElement *element, QList<ChemistryRef *> &pendingStats,
                                  ProfileIds &ids, Dropped &dropped, ValueTakeOrders &orders) const;
    static bool takeProfileValues(const ParsedFSElement *element, HParser::StructSettings *structSettings,
                                  const ValueTakeOrder &order);
    static bool giveFreeId(ProfileSettings *profile, ProfileIds &ids);
    static QString profileName(const ProfileSettings *profile);
    HParser::Generator *generator;
    QList<ParsedFSElement *> profileElements;
    QList<ParsedFSElement *> statsElements;
};

} // namespace ImportProfiles
