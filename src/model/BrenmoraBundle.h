#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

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
    // The same for this bundle's header as read, were the file saved as `fileName`.
    QString versionUnder(const QString &fileName) const;

    // Longer than any real header line; a bundle with a longer one has no usable header.
    static constexpr int LONGEST_HEADER_LINE = 4096;
    // Far longer than any real section line (HEX records, structure and tooltip
    // lines, device descriptions); a bundle with a longer one is not to be used.
    static constexpr int LONGEST_SECTION_LINE = 64 * 1024;

    // Reads every section into memory, once for this object. False when the
    // file cannot be read, is larger than any download may be (nothing of it
    // is read then), a section is never closed by its end marker (a bundle
    // cut short) or a line is longer than any real one: such a bundle is not
    // to be used.
    bool readSections();
    // Whether the sections read hold one of this name.
    bool hasSection(const QString &name) const;
    // The text the unpack writes for that name (its last section of the name), lines ending in CR LF.
    QByteArray sectionText(const QString &name) const;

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
    // A missing variant, one larger than any device description or a failed
    // copy leaves the old "device.txt" in place.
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
    // Names and texts in file order, as read by readSections().
    QVector<QPair<QString, QByteArray>> m_sections;
    bool m_sectionsRead = false;
    bool m_whole = false;
};
