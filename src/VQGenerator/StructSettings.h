#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace HParser {

class StructSetting;

// One struct of a settings-structure file: its settings in declaration order
// (the profile image) and in display order (editors and XML file).
class StructSettings : public QObject
{
    Q_OBJECT
public:
    explicit StructSettings(QObject *parent = nullptr);

    QString getDescriptiveName() const { return m_descriptiveName; }
    void setDescriptiveName(const QString &name) { m_descriptiveName = name; }
    QString getStructType() const { return m_structType; }
    void setStructType(const QString &type) { m_structType = type; }

    QList<StructSetting *> getSettingsList() const { return m_settingsList; }
    // The struct takes ownership of settings that have no parent yet.
    void setSettingsList(const QList<StructSetting *> &settings);
    QList<StructSetting *> getSortedSettingsList() const { return m_sortedSettingsList; }
    void setSortedSettingsList(const QList<StructSetting *> &settings) { m_sortedSettingsList = settings; }

    bool isAdvancedEdited() const { return m_advancedEdited; }
    // Announces the flag also when it did not change.
    void setAdvancedEdited(bool on);

    // Compiles and connects every formula, then puts every setting at its default.
    // A formula that does not compile or names no setting of this struct is fatal.
    void initialize();

    StructSetting *getSetting(const QString &name) const;
    // The type field: the first setting in declaration order, whose declared default
    // is the struct's type number in the profile image. Loading a structure file
    // makes sure it is a one-byte, unscaled number named and exported "type".
    StructSetting *typeSetting() const;
    // The declared default of the type field as a decimal number; 0 without one.
    int typeNumber() const;
    StructSetting *getSettingByDisplayName(const QString &displayName) const;

    // Same names and kind, and every setting's text value equals that of the same-named setting of other.
    bool equals(const StructSettings *other) const;
    // A copy without values; it must be initialized before use. It keeps copies of the
    // compiled formulas, so its first initialize() need not compile them again.
    StructSettings *clone() const;
    // An initialized copy holding this struct's values, every setting in advanced view.
    StructSettings *cloneWithValues() const;
    // As cloneWithValues, but every value is copied exactly as it is here, whatever
    // the order of declaration and the limits: a backup that can be put back as it was.
    StructSettings *cloneWithExactValues() const;
    // Every setting takes the value of its same-named setting in source exactly
    // (StructSetting::takeValueOf). Formulas do not re-apply values on the way, so a
    // limit met before the setting it names is restored cannot pull a value in.
    void takeExactValuesFrom(const StructSettings *source);

    // Settings whose formula members come earlier first, in one pass; the rest after them.
    QList<StructSetting *> getSettingsInDependencyOrder() const;
    // Takes over the source's formulas setting by setting; stops with false at the first
    // setting whose value had to be pulled into the new limits.
    bool applyLimitsFrom(const StructSettings *source);

    // Display order: for position k = 0..n-1 the first setting whose order text reads as k.
    static QList<StructSetting *> sortByOrder(const QList<StructSetting *> &settings);

signals:
    void advancedEditedChanged(bool on);

private:
    QString m_descriptiveName;
    QString m_structType;
    QList<StructSetting *> m_sortedSettingsList;
    QList<StructSetting *> m_settingsList;
    bool m_advancedEdited = false;
    // Formulas copied compiled from the template; the next initialize() keeps them.
    bool m_formulasCopied = false;
};

} // namespace HParser
