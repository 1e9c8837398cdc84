#include "StructSetting.h"

#include "Fatal.h"
#include "FieldText.h"
#include "Formula.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

namespace HParser {

namespace {

// Significant digits of the shortest text that reads back to the value; 1 for none.
int shortestDigits(double value)
{
    char text[64];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    int digits = 0;
    for (const char *at = text; at != result.ptr && *at != 'e'; ++at)
        digits += *at >= '0' && *at <= '9' ? 1 : 0;
    return qMax(digits, 1);
}

// Whether the value rounded to that many significant digits reads back as itself. Both
// conversions round correctly, as QString::number and QString::toDouble do, but build no string.
bool readsBack(double value, int digits)
{
    char text[64];
    const std::to_chars_result printed =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits - 1);
    double read = 0.0;
    std::from_chars(text, printed.ptr, read);
    return read == value;
}

// A formula replaced while something may still hold it, freed with this holder.
class RetiredFormula : public QObject
{
public:
    RetiredFormula(Formula *formula, QObject *parent)
        : QObject(parent)
        , m_formula(formula)
    {
    }

private:
    std::unique_ptr<Formula> m_formula;
};

} // namespace

// The shortest text that reads back to the same double, so values survive every
// trip through text (copies, comparisons, image, XML) unchanged.
QString StructSetting::numberText(double value)
{
    // At least as many digits as the integer part has, so that 50 reads "50", not "5e+01".
    const int integerDigits = std::isfinite(value) && std::fabs(value) >= 1.0
                                  ? int(std::floor(std::log10(std::fabs(value)))) + 1
                                  : 1;
    // No fewer digits than the shortest text that reads back can do: start there.
    for (int precision = shortestDigits(value); precision < 17; ++precision) {
        if (readsBack(value, precision))
            return QString::number(value, 'g', qBound(precision, integerDigits, 17));
    }
    return QString::number(value, 'g', 17);
}

StructSetting::StructSetting(const QString &fieldLine, QObject *parent)
    : StructSetting(parseFieldLine(fieldLine))
{
    setParent(parent);
}

StructSetting::StructSetting(const FieldDeclaration &field)
    : m_field(field)
    , m_declaredMin(field.minText)
    , m_declaredMax(field.maxText)
    , m_declaredMultiplier(field.multiplierText)
    , m_declaredDecimals(field.decimalsText)
    , m_declaredDefault(field.defaultText)
    , m_declaredOrder(field.orderText)
{
}

StructSetting::~StructSetting() = default;

StructSetting::EvaluatedFormulas StructSetting::evaluatedFormulas() const
{
    if (settingType() != numType)
        return {};
    return {minFormula(), maxFormula(), multiplierFormula(), decimalsFormula(), defaultFormula()};
}

QString StructSetting::valueString() const
{
    switch (settingType()) {
    case numType:
        return numberText(m_value);
    case boolType:
        return m_boolValue ? QStringLiteral("true") : QStringLiteral("false");
    case stringType:
    case listType:
        return m_stringValue;
    }
    return QStringLiteral("ERROR");
}

bool StructSetting::setValue(double value)
{
    if (settingType() != numType)
        return true;
    const bool accepts = acceptsValues();
    double requested = accepts ? value : defaultFormula()->evaluate();
    if (std::isnan(requested))
        requested = defaultFormula()->evaluate();
    const double limited = clampToLimits(requested);
    const double rounded = roundToDecimals(limited);
    // A default formula that gives no number leaves the value as it is.
    if (std::isnan(rounded) || rounded == m_value)
        return true;
    m_value = rounded;
    emit valueChanged();
    return limited == requested || !accepts;
}

void StructSetting::setBoolValue(bool value)
{
    if (value == m_boolValue)
        return;
    m_boolValue = value;
    emit valueChanged();
}

void StructSetting::setStringValue(const QString &value)
{
    const QString held = FieldText::held(value, m_field.arraySize);
    if (held == m_stringValue)
        return;
    m_stringValue = held;
    emit valueChanged();
}

void StructSetting::storeStringValue(const QString &value)
{
    m_stringValue = FieldText::held(value, m_field.arraySize);
}

void StructSetting::takeValueOf(const StructSetting *source)
{
    if (!source || source->settingType() != settingType())
        return;
    if (m_value == source->m_value && m_boolValue == source->m_boolValue && m_stringValue == source->m_stringValue)
        return;
    m_value = source->m_value;
    m_boolValue = source->m_boolValue;
    m_stringValue = source->m_stringValue;
    emit valueChanged();
}

void StructSetting::resetToDefault()
{
    switch (settingType()) {
    case numType: {
        const double value = roundToDecimals(defaultFormula()->evaluate());
        if (value != m_value)
            setValue(value);
        break;
    }
    case boolType:
        setBoolValue(m_field.defaultFlag);
        break;
    case stringType:
    case listType:
        setStringValue(m_field.defaultText);
        break;
    }
}

void StructSetting::setAdvancedView(bool on)
{
    if (m_field.isBasic)
        return;
    m_advancedView = on;
    if (!on)
        resetToDefault();
    emit enableView(on);
}

void StructSetting::setAdvancedViewFlag(bool on)
{
    m_advancedView = on;
}

void StructSetting::refreshValue()
{
    if (settingType() == numType)
        setValue(m_value);
}

void StructSetting::holdWithinLimits()
{
    if (settingType() != numType || std::isnan(m_value))
        return;
    const double limited = clampToLimits(m_value);
    if (std::isnan(limited) || limited == m_value)
        return;
    const double rounded = roundToDecimals(limited);
    if (std::isnan(rounded) || rounded == m_value)
        return;
    m_value = rounded;
    emit valueChanged();
}

double StructSetting::clampToLimits(double value) const
{
    if (settingType() != numType)
        return value;
    if (value < minFormula()->evaluate() || value > std::numeric_limits<double>::max())
        value = minFormula()->evaluate();
    if (value > maxFormula()->evaluate())
        value = maxFormula()->evaluate();
    return value;
}

double StructSetting::roundHalfUp(double value)
{
    const double below = std::floor(value);
    return value - below >= 0.5 ? below + 1.0 : below;
}

// Rounding stays in double arithmetic, so values whose scaled form leaves the
// 32-bit range keep their magnitude instead of wrapping.
double StructSetting::roundToDecimals(double value) const
{
    if (settingType() != numType)
        return value;
    const double scale = std::pow(10.0, decimalsFormula()->evaluate());
    return roundHalfUp(value * scale) / scale;
}

void StructSetting::requireCompiled(const Formula *formula) const
{
    const auto fail = [&](const QString &rule) {
        Fatal::fail(QStringLiteral("formula \"%1\" of setting %2 ").arg(formula->getText(), m_field.name) + rule,
                    QStringLiteral("StructSetting.cpp"));
    };
    if (!formula->isCompiled())
        fail(QStringLiteral("compiles"));
    if (!formula->namesOnlyKnownSettings())
        fail(QStringLiteral("names only settings of its struct"));
}

void StructSetting::parseFormulas(const QList<StructSetting *> &settings)
{
    if (settingType() != numType)
        return;
    const EvaluatedFormulas formulas = evaluatedFormulas();
    for (Formula *formula : formulas)
        formula->parse(settings);
    // Only the text of the display position is ever used.
    orderFormula()->parse(settings);
    for (Formula *formula : formulas)
        requireCompiled(formula);
}

void StructSetting::connectFormulaNodes()
{
    for (Formula *formula : evaluatedFormulas())
        formula->connectNodes();
}

void StructSetting::connectFormulas()
{
    // Unique: a struct prepared again must not re-apply the value once more per change.
    // Relays come only from connectNodes(), just before: a formula without them stays silent.
    for (Formula *formula : evaluatedFormulas()) {
        if (formula->relaysChanges())
            connect(formula->relay(), &FormulaRelay::memberSettingChanged, this,
                    &StructSetting::on_formulasMemberSettingChanged, Qt::UniqueConnection);
    }
}

void StructSetting::on_formulasMemberSettingChanged()
{
    setValue(m_value);
}

QStringList StructSetting::getFormulaMembers() const
{
    if (settingType() != numType)
        return {};
    QStringList members;
    for (const Formula *formula :
         {minFormula(), maxFormula(), defaultFormula(), multiplierFormula(), decimalsFormula()})
        members << Formula::getMemberDisplayNames(formula->getRoot());
    return members;
}

bool StructSetting::formulaMembersAmong(const QStringList &displayNames) const
{
    for (const Formula *formula : evaluatedFormulas()) {
        if (!Formula::membersAmong(formula->getRoot(), displayNames))
            return false;
    }
    return true;
}

bool StructSetting::applyFormulaTextsFrom(const StructSetting *source,
                                          const QList<StructSetting *> &settings)
{
    if (settingType() != numType)
        return true;
    const double value = m_value;
    // A source without a number setting of this name has no limits to give.
    if (source && source->settingType() == numType) {
        defaultFormula()->setText(source->defaultFormula()->getText(), settings);
        minFormula()->setText(source->minFormula()->getText(), settings);
        maxFormula()->setText(source->maxFormula()->getText(), settings);
        multiplierFormula()->setText(source->multiplierFormula()->getText(), settings);
        decimalsFormula()->setText(source->decimalsFormula()->getText(), settings);
    }
    return setValue(value);
}

void StructSetting::setMaxFormula(const QString &text)
{
    setMaxFormula(text, {});
}

void StructSetting::setMaxFormula(const QString &text, const QList<StructSetting *> &settings)
{
    if (settingType() != numType)
        return;
    // Whoever still holds the old formula may use it until control returns to the event loop.
    if (FormulaRelay *relay = maxFormula()->existingRelay())
        relay->disconnect(this);
    // The declared one lives as long as this setting anyway. A retired one goes as a child
    // with this setting should control never return to the event loop.
    if (m_setMax)
        (new RetiredFormula(m_setMax.release(), this))->deleteLater();
    m_setMax = std::make_unique<Formula>(text);
    m_setMax->parse(settings);
}

bool StructSetting::copyCompiledFormulas(const StructSetting *source, const SettingCopies &settings)
{
    if (settingType() != numType)
        return true;
    const EvaluatedFormulas formulas = evaluatedFormulas();
    const EvaluatedFormulas sourceFormulas = source->evaluatedFormulas();
    for (int index = 0; index < formulas.size(); ++index) {
        if (!formulas[index]->copyTree(sourceFormulas[index], settings))
            return false;
    }
    // A display position that does not compile has no tree in the source either.
    return !source->orderFormula()->isCompiled() || orderFormula()->copyTree(source->orderFormula(), settings);
}

void StructSetting::compileFormulasFromCopies()
{
    if (settingType() != numType)
        return;
    for (Formula *formula : evaluatedFormulas())
        formula->compileFromCopy();
    orderFormula()->compileFromCopy();
}

StructSetting *StructSetting::clone() const
{
    FieldDeclaration field = m_field;
    if (settingType() == numType) {
        field.minText = minFormula()->getText();
        field.maxText = maxFormula()->getText();
        field.multiplierText = multiplierFormula()->getText();
        field.decimalsText = decimalsFormula()->getText();
        field.defaultText = defaultFormula()->getText();
    }
    field.orderText = orderFormula()->getText();
    return new StructSetting(field);
}

} // namespace HParser
