#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class ProfileSettings;

namespace HParser {
class Generator;
class StructSettings;
}

namespace HEXGeneratorParser {

class HEXBuffer;

// Turns settings into image bytes, assembles the charger's profile image and
// writes it as the Intel HEX file that the flasher sends to the charger.
class WriteToHEX : public QObject
{
    Q_OBJECT

public:
    explicit WriteToHEX(QObject *parent = nullptr);

    // value / scale rounded (halves up) in the declared type's width, little-endian,
    // two's complement for negative values; empty when the type cannot hold it.
    static QByteArray numberToBytes(const QString &dataType, double value, double scale);
    // Exactly `length` bytes: the UTF-8 text cut at a character boundary so that
    // at least one 0x00 follows, then 0x00 bytes.
    static QByteArray stringToBytes(const QString &text, int length);
    static QByteArray boolToBytes(bool value);

    // Appends one struct in declaration order; the type byte is always the
    // structure's own type number, whatever value the type setting holds.
    // False, with `error` naming the setting, at a number its field cannot hold.
    static bool writeStruct(HEXBuffer *buffer, const HParser::StructSettings *structSettings,
                            QString *error = nullptr);

    // The structs of the image in their order: page counter, version, device
    // settings, the statistics structs, the chemistry structs, global statistics
    // when read from the charger, hardware version and barcode when defined.
    static QList<HParser::StructSettings *> imageStructs(HParser::Generator *generator,
                                                         const QList<HParser::StructSettings *> &chemistryStructs,
                                                         const QList<HParser::StructSettings *> &statsStructs);

    // Packs the structs and writes the HEX file. An image beyond the charger's
    // 2048 bytes, or a number its field cannot hold, is refused: false, `error`
    // says why, no file is touched.
    static bool writeImage(const QString &fileName, const QList<HParser::StructSettings *> &structs,
                           int startWordAddress, QString *error = nullptr);

    // The whole image for the generator's structure with these profiles' structs;
    // false (with `error` when given) when it is too large or cannot be written.
    bool writeToHEX(const QString &fileName, const QList<HParser::StructSettings *> &chemistryStructs,
                    const QList<HParser::StructSettings *> &statsStructs, HParser::Generator *generator,
                    QString *error = nullptr);

    // The same for profiles in their order: each one's chemistry struct, and its
    // statistics struct when it has one. Ids and flags are written as the profiles hold them.
    bool writeProfilesToHEX(const QString &fileName, const QList<ProfileSettings *> &profiles,
                            HParser::Generator *generator, QString *error = nullptr);
};

} // namespace HEXGeneratorParser
