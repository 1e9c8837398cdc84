#pragma once

#include "FieldLine.h"
#include "Formula.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <memory>

namespace HParser {

// One field of a settings struct: what its field line declares and its current value.
// A number setting keeps its value inside the limits and to the decimals its formulas
// give, and holds its default unless it is basic or in advanced view. A calculated
// setting always holds its default, the value of its formula.
class StructSetting : public QObject
{
    Q_OBJECT
public:
    enum SettingType { numType = 0, boolType = 1, stringType = 2, listType = 3 };

    // Parses one field line; a line that breaks the grammar is fatal.
    // Formulas are created from their texts but not compiled.
    explicit StructSetting(const QString &fieldLine, QObject *parent = nullptr);
    ~StructSetting() override;

    // What the field line declares.
    QString name() const { return m_field.name; }
    QString dataType() const { return m_field.dataType; }
    bool isArray() const { return m_field.isArray; }
    int arraySize() const { return m_field.arraySize; } // 0 without brackets
    SettingType settingType() const { return SettingType(m_field.settingType); }
    QString size() const { return m_field.size; } // "auto" or a bit count
    // Number settings only; none for the other kinds.
    Formula *minFormula() const { return numberFormula(m_declaredMin); }
    Formula *maxFormula() const { return m_setMax ? m_setMax.get() : numberFormula(m_declaredMax); }
    Formula *multiplierFormula() const { return numberFormula(m_declaredMultiplier); }
    Formula *decimalsFormula() const { return numberFormula(m_declaredDecimals); }
    Formula *defaultFormula() const { return numberFormula(m_declaredDefault); }
    QString units() const { return m_field.units; }
    QString displayName() const { return m_field.displayName; }
    QString exportName() const { return m_field.exportName; }
    // Roles in the profile image: a calculated field is not stored, the checksum
    // byte closes its struct, and a bit field packs into `size` bits.
    bool isCalculated() const { return m_field.exportName == QLatin1String("calculated"); }
    bool isChecksum() const { return m_field.exportName == QLatin1String("checksum"); }
    bool isBitField() const { return m_field.size != QLatin1String("auto"); }
    bool defaultBoolValue() const { return m_field.defaultFlag; }
    QString defaultStringValue() const { return m_field.defaultText; }
    Formula *orderFormula() const { return &m_declaredOrder; } // every kind
    bool isBasic() const { return m_field.isBasic; }
    QStringList listOptions() const { return m_field.listOptions; }

    // Current state.
    double value() const { return m_value; }
    bool boolValue() const { return m_boolValue; }
    QString stringValue() const { return m_stringValue; }
    bool advancedView() const { return m_advancedView; }

    // The value as text; a number gives the shortest text that reads back to the same double.
    QString valueString() const;
    // A number as valueString() writes it.
    static QString numberText(double value);
    // Number settings: limits, rounds and stores; false when an accepted value had to be
    // pulled into the limits. A not-a-number request stands for the default.
    bool setValue(double value);
    void setBoolValue(bool value);
    // Text and list settings: kept as the image's field holds it (FieldText::held).
    void setStringValue(const QString &value);
    // Stores the text as the field holds it, without valueChanged() (image and XML import).
    void storeStringValue(const QString &value);
    // Takes the value of a setting of the same kind exactly as it is there: no limits,
    // rounding, cut or default. Announces valueChanged() when the value changes.
    void takeValueOf(const StructSetting *source);
    void resetToDefault();
    // Ignored by a basic setting; leaving advanced view resets the value to its default.
    void setAdvancedView(bool on);
    // Sets the flag alone, without resetting the value and without enableView().
    void setAdvancedViewFlag(bool on);
    void refreshValue();
    // A number outside its limits as they are now is pulled to the nearer one; no
    // default is applied, so a value taken exactly stays as it is within them.
    void holdWithinLimits();

    double clampToLimits(double value) const;
    // To the nearest integer, halves up; exact also beyond 2^52, where adding 0.5 would round again.
    static double roundHalfUp(double value);
    double roundToDecimals(double value) const;

    // Preparing, in this order for every setting of a struct (StructSettings::initialize).
    // A formula that does not compile or names no setting of `settings` is fatal.
    void parseFormulas(const QList<StructSetting *> &settings);
    void connectFormulaNodes();
    void connectFormulas();

    // Display names of the settings the limit, default, scale and decimals formulas name.
    QStringList getFormulaMembers() const;
    // Whether every one of them is among these display names.
    bool formulaMembersAmong(const QStringList &displayNames) const;
    // Takes over the source's default, limit, scale and decimals formula texts and
    // re-applies the value; the result is that of setValue.
    bool applyFormulaTextsFrom(const StructSetting *source, const QList<StructSetting *> &settings);
    // A new maximum formula compiled against no settings (a constant limit), or against `settings`.
    void setMaxFormula(const QString &text);
    void setMaxFormula(const QString &text, const QList<StructSetting *> &settings);

    // A copy of the declaration without value, not in advanced view, formulas not compiled.
    StructSetting *clone() const;
    // Keeps for this clone of `source` copies of the source's compiled formulas over the
    // mapped settings; false when one cannot be copied.
    bool copyCompiledFormulas(const StructSetting *source, const SettingCopies &settings);
    // In place of parseFormulas against the mapped settings, after copyCompiledFormulas succeeded.
    void compileFormulasFromCopies();

signals:
    void valueChanged();
    void enableView(bool on);

public slots:
    void on_formulasMemberSettingChanged();

private:
    explicit StructSetting(const FieldDeclaration &field);
    // A calculated setting always follows its formula: no image or charger stores what it would take.
    bool acceptsValues() const { return (m_field.isBasic || m_advancedView) && !isCalculated(); }
    // Only a number has limits, scale, decimals and a default.
    Formula *numberFormula(Formula &formula) const { return settingType() == numType ? &formula : nullptr; }
    // On the stack: every profile built walks them several times per setting.
    using EvaluatedFormulas = QVarLengthArray<Formula *, 5>;
    EvaluatedFormulas evaluatedFormulas() const;
    void requireCompiled(const Formula *formula) const;

    // Formula texts in m_field are those of the line; the formulas may have changed since.
    FieldDeclaration m_field;
    // The formulas come with the setting: every profile holds about a hundred of them.
    // Only a maximum set later is made apart (setMaxFormula).
    // Mutable as a pointer member would be: the accessors hand them out from const functions.
    mutable Formula m_declaredMin;
    mutable Formula m_declaredMax;
    mutable Formula m_declaredMultiplier;
    mutable Formula m_declaredDecimals;
    mutable Formula m_declaredDefault;
    mutable Formula m_declaredOrder;
    std::unique_ptr<Formula> m_setMax;
    double m_value = 0.0;
    bool m_boolValue = false;
    QString m_stringValue;
    bool m_advancedView = false;
};

} // namespace HParser
