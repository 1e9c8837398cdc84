#pragma once

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class QXmlStreamReader;

namespace ImportProfiles {
class ParsedFSElement;
}

namespace XMLGeneratorParser {

// Reads a profiles XML file into parsed elements: one per profile, ordered by
// the file's ids (a profile whose id is taken, out of range or missing follows
// in file order), and one with the device settings when the file has them.
// The elements belong to the reader and go with it. A file that is not a
// complete, well-formed profiles file is refused as a whole: nothing of it is
// offered for import. A file that declares entities is refused too: a
// profiles file never needs them, and a few declared ones can expand to
// gigabytes.
class ReadFromXML : public QObject
{
    Q_OBJECT

public:
    // More profiles than fit any charger's 2048-byte profile memory, whose
    // smallest struct takes one four-byte word: reading stops there.
    static constexpr int mostProfilesEver = 2048 / 4;

    // Far above any real profiles file (about 12 KB; 255 profiles stay under
    // a megabyte): a larger file is refused before it is read.
    static constexpr qint64 largestProfilesFile = 4 << 20;

    explicit ReadFromXML(QObject *parent = nullptr);

    // False, with no elements, when the file cannot be opened, is larger than
    // largestProfilesFile, is not well-formed XML (truncated, broken) or has
    // no BrenmoraProfiles root.
    bool read(const QString &fileName);
    // Why the last read failed.
    QString errorString() const { return lastError; }

    ImportProfiles::ParsedFSElement *getGlobalSettings() const { return globalSettingsElement; }
    QList<ImportProfiles::ParsedFSElement *> getProfileElements() const { return profileElements; }

private:
    // True when the root was found.
    bool readDocument(QXmlStreamReader &xml);
    bool findRoot(QXmlStreamReader &xml);
    void readElements(QXmlStreamReader &xml);
    void parseGlobalSettings(QXmlStreamReader &xml);
    void parseProfile(QXmlStreamReader &xml);
    // The values of the elements inside the current one, up to its end tag, in
    // `values`; a profile's "name" or "chemistry" also gives its "type".
    void readChildValues(QXmlStreamReader &xml, QMap<QString, QString> &values, bool chemistryGivesType);
    // Keeps the reason for a refusal; false when there is one.
    bool judge(const QXmlStreamReader &xml, bool hasRoot);
    void sortById();
    void discardElements();

    QList<ImportProfiles::ParsedFSElement *> profileElements;
    ImportProfiles::ParsedFSElement *globalSettingsElement = nullptr;
    QString lastError;
};

} // namespace XMLGeneratorParser
