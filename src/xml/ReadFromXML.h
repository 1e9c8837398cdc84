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
// the file's ids, and one with the device settings when the file has them.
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

    explicit ReadFromXML(QObject *parent = nullptr);

    // False, with no elements, when the file cannot be opened, is not
    // well-formed XML (truncated, broken) or has no BrenmoraProfiles root.
    bool read(const QString &fileName);
    // Why the last read failed.
    QString errorString() const { return lastError; }

    ImportProfiles::ParsedFSElement *getGlobalSettings() const { return globalSettingsElement; }
    QList<ImportProfiles::ParsedFSElement *> getProfileElements() const { return profileElements; }

private:
    // A plain file is read from its bytes; one that is not, or that the
    // plain reading gives up on, with QXmlStreamReader.
    bool readPlain(const QByteArray &document);
    bool readAnyXml(QXmlStreamReader &xml);

    // The steps of a read, the same over both kinds of tokens. True when the
    // root was found.
    template <class Tokens>
    bool readDocument(Tokens &xml);
    template <class Tokens>
    bool findRoot(Tokens &xml);
    template <class Tokens>
    void readElements(Tokens &xml);
    template <class Tokens>
    void parseGlobalSettings(Tokens &xml);
    template <class Tokens>
    void parseProfile(Tokens &xml);
    // The values of the elements inside the current one, up to its end tag, in
    // `values`; a profile's "name" or "chemistry" also gives its "type".
    template <class Tokens>
    void readChildValues(Tokens &xml, QMap<QString, QString> &values, bool chemistryGivesType);
    void sortById();
    void discardElements();

    QList<ImportProfiles::ParsedFSElement *> profileElements;
    ImportProfiles::ParsedFSElement *globalSettingsElement = nullptr;
    QString lastError;
};

} // namespace XMLGeneratorParser
