#pragma once

#include "ImportCode.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace HParser {
class Generator;
class StructSettings;
}

namespace ImportProfiles {
class ParsedFSElement;
}

namespace HEXGeneratorParser {

class HexBufferRead;

// Reads the profile image out of a HEX file from the charger and walks it
// struct by struct into parsed elements, with checksum and type checks.
// Failures come back as ImportProfiles::ImportCode values, never thrown.
class ReadFromHEX : public QObject
{
    Q_OBJECT

public:
    explicit ReadFromHEX(QObject *parent = nullptr);
    ~ReadFromHEX() override;

    // Loads the file and finds the image at 2 x startWordAddress. True when the
    // file was read to its end record and the image lies inside the buffer.
    bool readHEXFile(const QString &fileName, int startWordAddress);

    // The image as read, in image order; empty when no file was read.
    QByteArray image() const;
    // True when every word of the image is unwritten memory: an erased profile area.
    bool imageIsBlank() const;

    // Walks the image under the generator's structure. On success returns
    // ImportCode::success and appends one element per struct to `elements`
    // (the caller owns them); otherwise returns the code, prints why and leaves
    // `elements` untouched.
    ImportProfiles::ImportCode parseFlashStack(HParser::Generator *generator, QList<ImportProfiles::ParsedFSElement *> *elements);

    // The struct of the loaded structure that carries this type number, or none.
    static HParser::StructSettings *findStructByType(HParser::Generator *generator, int typeNumber);

private:
    ImportProfiles::ImportCode walkImage(HParser::Generator *generator, QList<ImportProfiles::ParsedFSElement *> &elements);
    static ImportProfiles::ImportCode readTypeByte(HexBufferRead &cursor, int *typeNumber);
    static void keepLastIdentityStructs(HParser::Generator *generator,
                                        QList<ImportProfiles::ParsedFSElement *> &elements);

    std::unique_ptr<unsigned char[]> fileBuffer;
    unsigned char *imageStart = nullptr;
};

} // namespace HEXGeneratorParser
