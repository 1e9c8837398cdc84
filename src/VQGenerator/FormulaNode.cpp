#include "FormulaNode.h"

#include "Formula.h"
#include "StructSetting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace HParser {

SettingCopies::SettingCopies(QList<StructSetting *> sources, QList<StructSetting *> copies)
    : m_sources(std::move(sources))
    , m_copies(std::move(copies))
{
}

StructSetting *SettingCopies::value(const StructSetting *source) const
{
    const auto found = std::find(m_sources.cbegin(), m_sources.cend(), source);
    const int index = int(found - m_sources.cbegin());
    return source && found != m_sources.cend() && index < m_copies.size() ? m_copies.at(index) : nullptr;
}

FormulaNodeNum::FormulaNodeNum(double value)
    : m_value(value)
{
}

double FormulaNodeNum::evaluate() const
{
    return m_value;
}

QString FormulaNodeNum::typeName() const
{
    return QStringLiteral("Num");
}

void FormulaNodeNum::connectTo(Formula *) const
{
}

std::unique_ptr<FormulaNode> FormulaNodeNum::copy(const SettingCopies &) const
{
    return std::make_unique<FormulaNodeNum>(m_value);
}

FormulaNodeMathOp::FormulaNodeMathOp() = default;

FormulaNodeMathOp::~FormulaNodeMathOp() = default;

double FormulaNodeMathOp::evaluate() const
{
    const double l = m_left->evaluate();
    const double r = m_right->evaluate();
    switch (m_operation) {
    case Subtract:
        return l - r;
    case Multiply:
        return l * r;
    case Divide:
        return l / r; // IEEE infinity or not-a-number on division by zero
    default:
        return l + r;
    }
}

QString FormulaNodeMathOp::typeName() const
{
    return QStringLiteral("MathOp");
}

void FormulaNodeMathOp::connectTo(Formula *formula) const
{
    m_left->connectTo(formula);
    m_right->connectTo(formula);
}

std::unique_ptr<FormulaNode> FormulaNodeMathOp::copy(const SettingCopies &settings) const
{
    std::unique_ptr<FormulaNode> left = m_left->copy(settings);
    std::unique_ptr<FormulaNode> right = left ? m_right->copy(settings) : nullptr;
    if (!right)
        return nullptr;
    auto operation = std::make_unique<FormulaNodeMathOp>();
    operation->m_operation = m_operation;
    operation->setLeft(std::move(left));
    operation->setRight(std::move(right));
    return operation;
}

void FormulaNodeMathOp::setOperator(QChar character)
{
    static const QString operators = QStringLiteral("+-*/");
    const int code = operators.indexOf(character);
    if (code >= 0)
        m_operation = code;
}

void FormulaNodeMathOp::setLeft(std::unique_ptr<FormulaNode> node)
{
    m_left = std::move(node);
}

void FormulaNodeMathOp::setRight(std::unique_ptr<FormulaNode> node)
{
    m_right = std::move(node);
}

FormulaNodeVar::FormulaNodeVar(StructSetting *setting)
    : m_setting(setting)
{
}

double FormulaNodeVar::evaluate() const
{
    if (!m_setting)
        return std::numeric_limits<double>::quiet_NaN();
    // A number's text reads back as its value, so the value itself will do.
    if (m_setting->settingType() == StructSetting::numType && std::isfinite(m_setting->value()))
        return m_setting->value();
    // A boolean enters as 0 ("true"/"false" are no numbers), a text as its number.
    return m_setting->valueString().toDouble();
}

QString FormulaNodeVar::typeName() const
{
    return QStringLiteral("NodeVar");
}

void FormulaNodeVar::connectTo(Formula *formula) const
{
    if (m_setting)
        formula->relayChangesOf(m_setting);
}

std::unique_ptr<FormulaNode> FormulaNodeVar::copy(const SettingCopies &settings) const
{
    StructSetting *mapped = settings.value(m_setting);
    return mapped ? std::make_unique<FormulaNodeVar>(mapped) : nullptr;
}

} // namespace HParser
