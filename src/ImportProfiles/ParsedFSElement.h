#pragma once

#include <QMap>
#include <QObject>
#include <QString>

namespace HParser {
class Generator;
class StructSettings;
}

namespace ImportProfiles {

// One struct read from the profile image or from a profiles XML file: its
// values as text, keyed by "name" (the struct's descriptive name), "type" (its
// type number) and the XML-tag form of every stored setting's export name.
// A profile's id and its active, default, modifiable and deletion states travel
// as values in that map; the flags below are only what a producer chose to set.
class ParsedFSElement : public QObject
{
    Q_OBJECT

public:
    // Id of an element that no producer numbered.
    static constexpr int noID = -1;
    // Keys of the struct's descriptive name and of its type number.
    static const QString nameKey;
    static const QString typeKey;

    explicit ParsedFSElement(QObject *parent = nullptr);

    int getID() const;
    void setID(int id);
    bool getIsActive() const;
    void setIsActive(bool active);
    bool getIsDefault() const;
    void setIsDefault(bool isDefaultProfile);
    bool getIsModifiable() const;
    void setIsModifiable(bool modifiable);

    QMap<QString, QString> getValues() const;
    void setValues(const QMap<QString, QString> &newValues);
    // The value text under key, empty when there is none.
    QString value(const QString &key) const;

    // A copy of the generator's struct named by "name", with every non-empty
    // value of this element taken over; none when no such struct is loaded.
    // The caller owns the result.
    HParser::StructSettings *toStructSettings(HParser::Generator *generator) const;

    // Debug dump to standard output.
    void print() const;

private:
    int ID = noID;
    bool isActive = false;
    bool isDefault = false;
    // A new profile is modifiable unless its values say otherwise.
    bool isModifiable = true;
    QMap<QString, QString> values;
};

} // namespace ImportProfiles
