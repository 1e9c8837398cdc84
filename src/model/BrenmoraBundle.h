#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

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

    // What an unpack of this bundle comes to, known before anything is written.
    enum class Fitness {
        unpackable,
        // The file cannot be opened at all.
        unopenable,
        // Not to be used: not a plain file, larger than any download may be,
        // not read whole (a section cut, a line longer than any real one, a
        // failed read), or without a device description within its bound.
        refused,
    };

    // Reads every section into memory, once for this object. False when the
    // bundle is not to be used or cannot be opened (nothing of a file larger
    // than any download, nor of one that is not a plain file, is read).
    bool readSections();
    // Whether the sections read hold one of this name.
    bool hasSection(const QString &name) const;
    // The text the unpack writes for that name (its last section of the name), lines ending in CR LF.
    QByteArray sectionText(const QString &name) const;
    // Reads the sections and checks everything the unpack writes, once for this object.
    Fitness check();
    // Why check() did not find the bundle unpackable.
    QString refusal() const { return m_refusal; }

    // Writes every acceptable section to its file and installs the overwriting
    // device description, all or nothing: false, with nothing written, when
    // the check does not find the bundle unpackable or a file cannot be written.
    bool unpack();

    QString hexFileName() const { return m_hexFile; }
    // What the unpack needs but the bundle does not carry (known once checked):
    // the overwriting device description, whose file from an earlier bundle
    // then stays in use.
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
    Fitness readWhole();
    // The files the unpack writes, each name with its bytes.
    Fitness planFiles();
    Fitness refuse(const QString &why);

    QString m_filePath;
    QString m_hexFile;
    QMap<QString, QString> m_header;
    QStringList m_missingSections;
    // Names and texts in file order, as read by readSections().
    QVector<QPair<QString, QByteArray>> m_sections;
    // Each found once for this object.
    std::optional<Fitness> m_reading;
    std::optional<Fitness> m_fitness;
    QString m_refusal;
    QMap<QString, QByteArray> m_files;
};
