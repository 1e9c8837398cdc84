/*
 * Supplies the image tests with parsed structures and with the bytes of written files. Structs
 * come from a structure file or from field lines put under a generated header, both parsed by the
 * generator. HEX files are decoded into a flash buffer, from which the wanted stretch is cut and
 * brought back into image order.
 */
#include "ImageTestFixtures.h"

#include "Generator.h"
#include "HexUtility.h"
#include "StructSettings.h"
#include "hexfile.h"

#include <QFile>

#include <cstdio>
#include <vector>

namespace ImageTestFixtures {

QString fixturePath(const QString &name)
{
    // The macro has to be a string literal, since it is joined to the text after it at compile
    // time.
    return QStringLiteral(BRENMORA_SOURCE_TESTS_DIR "/HEXGeneratorParser/fixtures/") + name;
}

std::unique_ptr<HParser::Generator> loadGenerator(const QString &vqPath)
{
    auto generator = std::make_unique<HParser::Generator>();
    generator->setFileName(vqPath);
    generator->parseVQFile();
    return generator;
}

std::unique_ptr<HParser::StructSettings> structOf(const QStringList &fieldLines, const QString &name)
{
    const QStringList lines = QStringList{QStringLiteral("struct test { // Settings : \"%1\", chemistry").arg(name)}
                              + fieldLines + QStringList{QStringLiteral("}")};
    // Used without a null check, so the field lines must form a struct the parser accepts.
    std::unique_ptr<HParser::StructSettings> structSettings(HParser::Generator::parseStruct(lines, 0));
    structSettings->initialize();
    return structSettings;
}

// The number before "basic" counts the fields from 0 to 9 in line order. The value 14.5 at a scale
// of x0.1 is 145 tenths.
QStringList workedExampleLines()
{
    return {
        QStringLiteral("unsigned char type; // num, auto, 0, 255, x1, 0, \"Type\", \"\", \"type\", 8, 0, basic"),
        QStringLiteral("unsigned char profile_id; // num, auto, 0, 255, x1, 0, \"Id\", \"\", \"profile_id\", 2, 1, basic"),
        QStringLiteral("unsigned char a; // bool, 1, \"A\", \"a\", 1, 2, basic"),
        QStringLiteral("unsigned char b; // bool, 1, \"B\", \"b\", 0, 3, basic"),
        QStringLiteral("unsigned char c; // bool, 1, \"C\", \"c\", 1, 4, basic"),
        QStringLiteral("unsigned char d; // bool, 1, \"D\", \"d\", 0, 5, basic"),
        QStringLiteral("unsigned char n; // num, 4, 0, 15, x1, 0, \"N\", \"\", \"n\", 5, 6, basic"),
        QStringLiteral("unsigned int v; // num, auto, 0, 100, x0.1, 1, \"V\", \"\", \"v\", 14.5, 7, basic"),
        QStringLiteral("char text[6]; // string, auto, \"Text\", \"text\", \"Li\", 8, basic"),
        QStringLiteral("unsigned char checksum; // num, auto, 0, 255, x1, 0, \"Sum\", \"\", \"checksum\", 0, 9, basic"),
    };
}

QByteArray imageOfHexFile(const QString &path, int startWordAddress, int size)
{
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return QByteArray();
    // Zero-filled, so addresses the file does not mention read as 0.
    std::vector<unsigned char> flash(INTEL_HEX_FLASH_BUFFER_SIZE, 0);
    std::vector<unsigned char> eeprom(INTEL_HEX_EEPROM_BUFFER_SIZE, 0);
    bool eepromUsed = false;
    std::uint32_t highestEepromOffset = 0;
    const int end = readIntelHexFile(flash.data(), eeprom.data(), file, &eepromUsed, &highestEepromOffset, 0, 0);
    std::fclose(file);
    if (end == 0)
        return QByteArray();
    // A word is two bytes: word address 0x9C00 starts at byte 0x13800. The whole stretch has to
    // lie inside the flash buffer. The bytes are copied, so the swap below leaves the buffer
    // alone.
    QByteArray image(reinterpret_cast<const char *>(flash.data()) + 2 * startWordAddress, size);
    HEXGeneratorParser::HexUtility::swapWordBytes(reinterpret_cast<unsigned char *>(image.data()), size);
    return image;
}

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // An empty result can also mean an empty file, not just one that failed to open.
    return file.readAll();
}

} // namespace ImageTestFixtures
