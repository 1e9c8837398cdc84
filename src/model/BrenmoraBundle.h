#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

// One ".brenmora" file: a header of key/value lines between two "..." lines,
// then named sections, each the text of one file that an unpack writes into
// the working directory (the data folder).
class BrenmoraBundle : public QObject
{
public:
    explicit BrenmoraBundle(const QString &filePath);

    // Adds the header's pairs to what was read before; an unreadable file adds nothing.
    void readHeader();
    // Stores one "key = value" line; other lines are ignored.
    void parseKeyValue(const QString &line);
    // Empty when the key is absent.
    QString value(const QString &key) const { return m_header.value(key); }

    // The header's VERSION, else a dotted number in the file name, else "0".
    static QString bundleVersion(const QString &filePath);

    // Longer than any real header line; a bundle with a longer one has no usable header.
    static constexpr int LONGEST_HEADER_LINE = 4096;

    // Every section the file opens is closed by its end marker before the file
    // ends; false for a file that cannot be read. A bundle cut short (a broken
    // download) fails this and is not to be used.
    static bool allSectionsWhole(const QString &filePath) { return wholeSectionCount(filePath) >= 0; }
    // How many sections the file holds, all of them whole; -1 where it is not whole.
    static int wholeSectionCount(const QString &filePath);

    // Writes every acceptable section to its file and installs the overwriting
    // device description. False, with nothing written, when the bundle cannot be
    // read or is not whole; false too when a section file cannot be written or
    // the device description cannot be installed.
    bool unpack();

    QString hexFileName() const { return m_hexFile; }
    // What the last unpack needed but the bundle did not carry: the overwriting
    // device description, whose file from an earlier bundle then stays in use.
    QStringList missingSections() const { return m_missingSections; }
    // The name an opening line gives its section; remembers an acceptable firmware image name.
    QString sectionName(const QString &openingLine);

    // Replaces "device.txt" by a copy of the overwriting or the keeping variant.
    // A missing variant or a failed copy leaves the old "device.txt" in place.
    static bool installDeviceFile(bool overwrite);

    // Renames the firmware image to "v" + VERSION + ".hex".
    bool renameHexToVersion();

    static bool isSectionStart(const QString &line);
    static bool isEndOfFile(const QString &line);

private:
    QString m_filePath;
    QString m_hexFile;
    QMap<QString, QString> m_header;
    QStringList m_missingSections;
};
