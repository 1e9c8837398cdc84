/*
 * Moves profiles and device settings between the program and HEX files, and compares a charger's
 * read-back with what was read or written before. Images are read through a fresh ReadFromHEX;
 * what lasts between calls is the last charger's identity and the last write error. firstPass and
 * carriedDeviceSettings are set only while sortedFSElements() is being emitted, and
 * importFSElements(), run from inside that emission, picks its branch by them. The signal
 * therefore has to be handled before emit returns; a queued connection would find both null.
 */
#include "ProfileImageFiles.h"

#include "Generator.h"
#include "GlobalConstants.h"
#include "HexUtility.h"
#include "ImportProfilesMain.h"
#include "ParsedFSElement.h"
#include "ProfileSettings.h"
#include "ReadFromHEX.h"
#include "StructSettings.h"
#include "WriteToHEX.h"

#include <QScopedValueRollback>
#include <QTextStream>

#include <memory>

using ImportProfiles::ImportCode;
using ImportProfiles::ImportProfilesMain;
using ImportProfiles::ParsedFSElement;

namespace HEXGeneratorParser {

ProfileImageFiles::ProfileImageFiles(HParser::Generator *generator, ImportProfilesMain *importer, QObject *parent)
    : QObject(parent)
    , generator(generator)
    , importer(importer)
{
}

int ProfileImageFiles::profilesAllowed() const
{
    return HexUtility::getNumProfilesAllowed(generator);
}

bool ProfileImageFiles::writeNumbered(const QString &fileName, const QList<ProfileSettings *> &profiles)
{
    if (profiles.size() > profilesAllowed()) {
        lastError = QStringLiteral("%1 profiles do not fit the image, which takes %2")
                        .arg(profiles.size())
                        .arg(profilesAllowed());
        return false;
    }
    for (int position = 0; position < profiles.size(); ++position)
        profiles.at(position)->setProfileId(position);
    return write(fileName, profiles);
}

bool ProfileImageFiles::write(const QString &fileName, const QList<ProfileSettings *> &profiles)
{
    WriteToHEX writer;
    lastError.clear();
    return writer.writeProfilesToHEX(fileName, profiles, generator, &lastError);
}

ImportCode ProfileImageFiles::importFSElements()
{
    // Run by the structure change of a restore: the new structure takes the identity too.
    if (carriedDeviceSettings) {
        lastCharger.applyTo(generator);
        generator->getGlobalSettings()->initialize();
        // The carried values are taken last, so they replace whatever initialize() has set in the
        // new structure's device settings.
        generator->getGlobalSettings()->takeExactValuesFrom(carriedDeviceSettings);
        return ImportCode::success;
    }
    // Run by the structure change of an import under way: continue that import.
    if (firstPass && !firstPass->secondPassRan) {
        // Tells continueUnderModelStructure() that the emission led back here; the code travels in
        // the same struct, as the signal returns nothing.
        firstPass->secondPassRan = true;
        firstPass->secondPassResult = importImage(firstPass->fileName, firstPass->replaceList);
        return firstPass->secondPassResult;
    }
    const ImportCode code = importImage(GlobalConstants::READ_HEX_FILE_NAME, true);
    // For a charger read under the master structure this runs after the nested second pass has
    // returned above, so the identity is remembered once, from the completed import; a failed
    // import leaves the former one known.
    if (code == ImportCode::success)
        lastCharger.remember(generator);
    return code;
}

bool ProfileImageFiles::restoreChargerIdentity()
{
    if (!lastCharger.isKnown())
        return false;
    // Applied before the comparison below, because the model's file name is chosen from the
    // identity in the loaded structure.
    lastCharger.applyTo(generator);
    // Within the model structure already loaded the device settings stay as they are.
    if (generator->getFileName() != generator->modelVQFileName()) {
        // A copy, because the structure change replaces the settings it is taken from. Declared
        // before the rollback, it is destroyed after it, so carriedDeviceSettings never points at
        // a freed struct.
        const std::unique_ptr<HParser::StructSettings> shown(generator->getGlobalSettings()->cloneWithExactValues());
        const QScopedValueRollback<const HParser::StructSettings *> underWay(carriedDeviceSettings, shown.get());
        emit sortedFSElements();
    }
    // The signal reports no result, so success is read off the generator: the model's own
    // structure must now be the loaded one.
    return !generator->isMasterFile() && generator->getFileName() == generator->modelVQFileName();
}

ImportCode ProfileImageFiles::importImage(const QString &fileName, bool replaceList)
{
    QList<ParsedFSElement *> elements;
    const ImportCode readResult = readImage(fileName, &elements);
    if (readResult != ImportCode::success)
        return readResult;

    // Reached only with a parsed image, so an unreadable or damaged one leaves the importer's
    // elements as they were.
    importer->clearParsedElements();
    const ImportCode stackResult = importer->importFlashStack(elements);
    if (stackResult != ImportCode::success)
        return stackResult;

    // Under the master structure this pass stops short of the profile list; the same file is read
    // again from the start under the model's structure.
    if (generator->isMasterFile())
        return continueUnderModelStructure(fileName, replaceList);

    // Only now is the image known to be good: the list is replaced, not lost.
    if (replaceList)
        emit deleteAllProfiles();
    emit unitSettingsRead_hex(true);
    importer->importProfiles(importer->getProfileElements(), importer->getStatsElements(), QList<int>());
    return ImportCode::success;
}

ImportCode ProfileImageFiles::continueUnderModelStructure(const QString &fileName, bool replaceList)
{
    FirstPass pass;
    pass.fileName = fileName;
    pass.replaceList = replaceList;
    {
        // firstPass points at a local, so it has to be put back before this method returns; the
        // inner block does so as soon as the emission ends.
        const QScopedValueRollback<FirstPass *> underWay(firstPass, &pass);
        emit sortedFSElements();
    }
    if (!pass.secondPassRan)
        return ImportCode::unknownHardwareVersion;
    return pass.secondPassResult;
}

ImportCode ProfileImageFiles::readImage(const QString &fileName, QList<ParsedFSElement *> *elements) const
{
    ReadFromHEX reader;
    if (!reader.readHEXFile(fileName, generator->getProfileStartAddress()))
        return ImportCode::unreadableFile;
    return reader.parseFlashStack(generator, elements);
}

bool ProfileImageFiles::chargerIdentityMatches() const
{
    QList<ParsedFSElement *> elements;
    const ImportCode code = readImage(GlobalConstants::READ_HEX_FILE_NAME, &elements);
    if (code != ImportCode::success) {
        if (code != ImportCode::unreadableFile)
            QTextStream(stdout) << "Error parsing flashstack elements #" << int(code) << '\n';
        return false;
    }

    bool same = true;
    for (const ParsedFSElement *element : qAsConst(elements)) {
        const HParser::StructSettings *known = generator->findIdentityStruct(element->value(ParsedFSElement::nameKey));
        if (!known)
            continue;
        // Built from the defaults, as the import filled `known`: a value the charger
        // left empty must not inherit the one read before.
        std::unique_ptr<HParser::StructSettings> read(generator->newStructSettings(known->getDescriptiveName()));
        if (!read)
            continue;
        ImportProfilesMain::applyElementValues(element, read.get());
        if (!known->equals(read.get())) {
            same = false;
            // Leaves the loop rather than the method, so the elements are still freed below.
            break;
        }
    }
    const bool erased = elements.isEmpty();
    qDeleteAll(elements);
    // An erased profile area holds no identity to differ: writing the list back
    // restores it, but only for a charger still known.
    return erased ? lastCharger.isKnown() : same;
}

bool ProfileImageFiles::chargerHoldsWrittenImage() const
{
    ReadFromHEX written;
    ReadFromHEX read;
    // Both images start from the same blank fill, so a word left out of one file equals the same
    // word written as unwritten memory in the other.
    return written.readHEXFile(GlobalConstants::WRITE_HEX_FILE_NAME, generator->getProfileStartAddress())
        && read.readHEXFile(GlobalConstants::READ_HEX_FILE_NAME, generator->getProfileStartAddress())
        && written.image() == read.image();
}

QByteArray ProfileImageFiles::chargerProfileArea() const
{
    ReadFromHEX read;
    // A file that breaks off before its end record still leaves bytes in the reader, so the result
    // of the read decides, not image() alone.
    if (!read.readHEXFile(GlobalConstants::READ_HEX_FILE_NAME, generator->getProfileStartAddress()))
        return QByteArray();
    return read.image();
}

bool ProfileImageFiles::chargerProfileAreaBlank() const
{
    ReadFromHEX read;
    return read.readHEXFile(GlobalConstants::READ_HEX_FILE_NAME, generator->getProfileStartAddress())
        && read.imageIsBlank();
}

} // namespace HEXGeneratorParser
