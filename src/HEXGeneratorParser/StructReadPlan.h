#pragma once

#include <QString>
#include <QVector>

#include <memory>
#include <unordered_map>

namespace HParser {
class Generator;
class StructSetting;
class StructSettings;
}

namespace HEXGeneratorParser {

// How each setting of a struct is read from the profile image: what its
// declaration says, worked out once for all structs of that kind in a walk
// instead of from the declaration's texts for every value read.
class StructReadPlan
{
public:
    enum class Role {
        typeNumber, // read before the struct, with its type byte
        notStored,  // calculated: not in the image
        checksum,   // the struct's checksum byte, read as a value
        value
    };

    struct Setting
    {
        const HParser::StructSetting *setting;
        Role role;
        // The tag form of the export name: the key of the value read.
        QString key;
        int kind;
        bool isBitField;
        // A bit field's size.
        int bits;
        // Whole-byte numbers and booleans: the declared type's width and sign.
        int width;
        bool isSigned;
        // Numbers: the factor of the setting's scale item.
        double scale;
    };

    explicit StructReadPlan(const HParser::StructSettings *structSettings);

    const QVector<Setting> &settings() const { return m_settings; }
    const QString &descriptiveName() const { return m_descriptiveName; }

private:
    QVector<Setting> m_settings;
    QString m_descriptiveName;
};

// The plans of one walk under one loaded structure, by type number.
class StructReadPlans
{
public:
    explicit StructReadPlans(HParser::Generator *generator);

    // The plan of the struct that carries the type number (ReadFromHEX::findStructByType);
    // none when no struct does.
    const StructReadPlan *planForType(int typeNumber);

private:
    HParser::Generator *m_generator;
    std::unordered_map<int, std::unique_ptr<StructReadPlan>> m_plans;
};

} // namespace HEXGeneratorParser
