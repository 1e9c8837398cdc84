#include "StructLayout.h"

#include "AsciiDigits.h"
#include "CTypes.h"
#include "Fatal.h"
#include "Formula.h"
#include "StructSetting.h"
#include "StructSettings.h"

#include <QMap>

namespace HParser {
namespace StructLayout {

namespace {

const QString source = QStringLiteral("VQGenerator/StructLayout.cpp");

// Walks the settings in declaration order, as the writer packs them and the reader
// unpacks them. Calculated settings are not stored, but the image size of a struct
// counts them too.
class LayoutWalk
{
public:
    explicit LayoutWalk(const StructSettings *structSettings) : m_struct(structSettings) {}
    void run();

private:
    void checkTypeField();
    void checkCalculated(const StructSetting *setting);
    void checkStored(const StructSetting *setting);
    void checkStructEnd() const;
    void require(bool condition, const StructSetting *setting, const QString &rule) const;
    [[noreturn]] void fail(const StructSetting *setting, const QString &rule) const;

    const StructSettings *m_struct;
    // Bits of stored bit fields so far; whole bytes may only follow a full byte.
    qint64 m_storedBits = 0;
    qint64 m_calculatedBits = 0;
    const StructSetting *m_lastStored = nullptr;
    const StructSetting *m_lastCalculatedBitField = nullptr;
    const StructSetting *m_checksum = nullptr;
};

// Where the image takes a width from the declared type: a whole-byte setting that is no
// array counts its type's bytes in the struct size, every stored number is encoded in
// them, and a whole-byte boolean is read back as a number of its type.
bool takesWidthFromType(const StructSetting *setting)
{
    if (!setting->isBitField() && !setting->isArray())
        return true;
    if (setting->isCalculated())
        return false;
    return setting->settingType() == StructSetting::numType
           || (setting->settingType() == StructSetting::boolType && !setting->isBitField());
}

void LayoutWalk::run()
{
    checkTypeField();
    for (const StructSetting *setting : m_struct->getSettingsList()) {
        if (takesWidthFromType(setting) && !CTypes::hasByteWidth(setting->dataType()))
            fail(setting, QStringLiteral("C type \"%1\" has a width in the profile image").arg(setting->dataType()));
        if (setting->isCalculated())
            checkCalculated(setting);
        else
            checkStored(setting);
    }
    checkStructEnd();
}

// The writer stores the type number as the struct's first byte, the reader
// recognises the struct by that byte alone and takes none of the type field's
// own bytes; both hold only while the type field is this plain.
void LayoutWalk::checkTypeField()
{
    const StructSetting *type = m_struct->typeSetting();
    if (!type)
        return;
    const QString typeName = QStringLiteral("type");
    require(type->name() == typeName, type, QStringLiteral("the first field is the type number, named \"type\""));
    require(type->exportName() == typeName, type, QStringLiteral("the type number is exported as \"type\""));
    require(type->settingType() == StructSetting::numType, type, QStringLiteral("the type number is a number"));
    require(type->isBitField() ? type->size() == QLatin1String("8") : CTypes::byteWidth(type->dataType()) == 1, type,
            QStringLiteral("the type number takes one byte"));
    bool isNumber = false;
    const double scale = type->multiplierFormula()->getText().toDouble(&isNumber);
    require(isNumber && scale == 1.0, type, QStringLiteral("the type number has the scale factor 1"));
    // 0, 1 and 2 mark an image of an outdated layout, 0xFF the end of an image.
    bool isInteger = false;
    const int number = type->defaultFormula()->getText().toInt(&isInteger);
    require(isInteger && number >= 3 && number <= 254, type,
            QStringLiteral("the type number is a whole number from 3 to 254"));
    for (const StructSetting *setting : m_struct->getSettingsList()) {
        if (setting != type)
            require(setting->exportName() != typeName, setting,
                    QStringLiteral("only the first field is exported as \"type\""));
    }
}

void LayoutWalk::checkCalculated(const StructSetting *setting)
{
    if (!setting->isBitField())
        return;
    // The struct size reads the size text as a number, 0 when it is none.
    m_calculatedBits += setting->size().toInt();
    m_lastCalculatedBitField = setting;
}

void LayoutWalk::checkStored(const StructSetting *setting)
{
    const bool bitField = setting->isBitField();
    if (bitField && !AsciiDigits::isNumber(setting->size()))
        fail(setting, QStringLiteral("size \"%1\" is auto or a number of bits").arg(setting->size()));
    const int bits = bitField ? setting->size().toInt() : 0;
    // The writer stops at the checksum; the reader would take later fields from the next struct.
    require(!m_checksum, setting, QStringLiteral("no stored field follows the checksum"));
    if (setting->isChecksum())
        m_checksum = setting;
    if (bitField && setting->settingType() == StructSetting::boolType)
        require(bits > 0, setting, QStringLiteral("a boolean takes at least one bit"));
    // The writer stores a whole boolean in one byte, the reader takes its type's width.
    if (!bitField && setting->settingType() == StructSetting::boolType)
        require(CTypes::byteWidth(setting->dataType()) == 1, setting,
                QStringLiteral("a boolean stored whole is declared one byte wide"));
    // The checksum is always one whole byte when written.
    if (!bitField || setting->isChecksum())
        require(m_storedBits % 8 == 0, setting, QStringLiteral("the bit fields before it fill whole bytes"));
    m_storedBits += bits;
    m_lastStored = setting;
}

void LayoutWalk::checkStructEnd() const
{
    // The next struct's type byte must start on a whole byte.
    if (m_lastStored)
        require(m_storedBits % 8 == 0, m_lastStored,
                QStringLiteral("the bit fields at the end of the struct fill whole bytes"));
    if (m_lastCalculatedBitField)
        require((m_storedBits + m_calculatedBits) % 8 == 0, m_lastCalculatedBitField,
                QStringLiteral("the bit fields of the struct, calculated ones too, fill whole bytes"));
}

void LayoutWalk::require(bool condition, const StructSetting *setting, const QString &rule) const
{
    if (!condition)
        fail(setting, rule);
}

void LayoutWalk::fail(const StructSetting *setting, const QString &rule) const
{
    Fatal::fail(QStringLiteral("\"%1\" setting %2: %3").arg(m_struct->getDescriptiveName(), setting->name(), rule),
                source);
}

} // namespace

void check(const StructSettings *structSettings)
{
    LayoutWalk(structSettings).run();
}

void checkTypeNumbers(const QList<const StructSettings *> &structs)
{
    QMap<int, const StructSettings *> owners;
    for (const StructSettings *structSettings : structs) {
        const int number = structSettings->typeNumber();
        if (const StructSettings *owner = owners.value(number))
            Fatal::fail(QStringLiteral("\"%1\" setting type: type number %2 is not also that of \"%3\"")
                            .arg(structSettings->getDescriptiveName())
                            .arg(number)
                            .arg(owner->getDescriptiveName()),
                        source);
        owners.insert(number, structSettings);
    }
}

} // namespace StructLayout
} // namespace HParser
