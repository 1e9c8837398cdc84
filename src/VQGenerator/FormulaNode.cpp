/*
 * Implements the nodes of a formula tree and the walks over them, which use lists instead of
 * recursion. postOrder() puts operands ahead of their operation; evaluating and copying go through
 * that order with a stack, where a leaf adds one result and an operation folds two into one, until
 * a single result is left. This needs both operands of each operation to be set before a walk
 * starts. Variable nodes point at settings they do not own.
 */
#include "FormulaNode.h"

#include "Formula.h"
#include "StructSetting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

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
    // A null source, an unknown one and a position beyond the end of the copies all give null.
    return source && found != m_sources.cend() && index < m_copies.size() ? m_copies.at(index) : nullptr;
}

FormulaNode::Nodes FormulaNode::postOrder(const FormulaNode *root)
{
    // Taken root first, right before left, then turned around.
    Nodes order;
    // The root must not be null. For a - b the list grows as -, b, a, because the operand added
    // last is taken first; reversed it reads a, b, -.
    Nodes pending{root};
    while (!pending.isEmpty()) {
        const FormulaNode *node = pending.last();
        pending.removeLast();
        order.append(node);
        if (const FormulaNodeMathOp *operation = node->asOperation()) {
            pending.append(operation->left());
            pending.append(operation->right());
        }
    }
    std::reverse(order.begin(), order.end());
    return order;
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

// Taken apart here rather than by each operand's own destructor, which would
// nest as deep as the tree does.
FormulaNodeMathOp::~FormulaNodeMathOp()
{
    const auto isOperation = [](const std::unique_ptr<FormulaNode> &node) { return node && node->asOperation(); };
    // Operands that are leaves or empty cannot nest, so such a node is left to the ordinary member
    // destructors.
    if (!isOperation(m_left) && !isOperation(m_right))
        return;
    std::vector<std::unique_ptr<FormulaNode>> doomed;
    doomed.push_back(std::move(m_left));
    doomed.push_back(std::move(m_right));
    while (!doomed.empty()) {
        std::unique_ptr<FormulaNode> node = std::move(doomed.back());
        doomed.pop_back();
        if (isOperation(node)) {
            // Both operands are moved out before the node dies at the end of this pass, so its own
            // destructor returns at the early test and nesting stays shallow. The cast is there
            // because asOperation() gives a const pointer, which cannot be moved from.
            auto *operation = static_cast<FormulaNodeMathOp *>(node.get());
            doomed.push_back(std::move(operation->m_left));
            doomed.push_back(std::move(operation->m_right));
        }
    }
}

double FormulaNodeMathOp::evaluate() const
{
    // For 8 - 2 * 3 the order is 8, 2, 3, *, -: the stack holds 8, 2, 3, then 8, 6, and finally 2.
    QVarLengthArray<double, 16> values;
    for (const FormulaNode *node : postOrder(this)) {
        if (const FormulaNodeMathOp *operation = node->asOperation()) {
            // The right operand was added last and comes off first; the other way round 8 - 2
            // would become 2 - 8.
            const double right = values.last();
            values.removeLast();
            values.last() = operation->apply(values.last(), right);
        } else {
            values.append(node->evaluate());
        }
    }
    return values.last();
}

double FormulaNodeMathOp::apply(double left, double right) const
{
    switch (m_operation) {
    case Subtract:
        return left - right;
    case Multiply:
        return left * right;
    case Divide:
        return left / right; // IEEE infinity or not-a-number on division by zero
    default:
        return left + right;
    }
}

QString FormulaNodeMathOp::typeName() const
{
    return QStringLiteral("MathOp");
}

void FormulaNodeMathOp::connectTo(Formula *formula) const
{
    forEachVariable(this, [formula](const FormulaNodeVar *variable) { variable->connectTo(formula); });
}

std::unique_ptr<FormulaNode> FormulaNodeMathOp::copy(const SettingCopies &settings) const
{
    QVarLengthArray<std::unique_ptr<FormulaNode>, 16> copies;
    for (const FormulaNode *node : postOrder(this)) {
        const FormulaNodeMathOp *operation = node->asOperation();
        if (!operation) {
            copies.append(node->copy(settings));
            // One setting without a counterpart gives up the whole copy; the parts made so far are
            // freed with the stack.
            if (!copies.last())
                return nullptr;
            continue;
        }
        auto copied = std::make_unique<FormulaNodeMathOp>();
        copied->m_operation = operation->m_operation;
        // Right comes off before left, as in evaluate(). The slot the left operand was moved out
        // of then takes the finished operation.
        copied->setRight(std::move(copies.last()));
        copies.removeLast();
        copied->setLeft(std::move(copies.last()));
        copies.last() = std::move(copied);
    }
    // last() returns a reference, and a unique_ptr can only be moved out of it.
    return std::move(copies.last());
}

void FormulaNodeMathOp::setOperator(QChar character)
{
    static const QString operators = QStringLiteral("+-*/");
    // The position of the character is the Operation value, so '*' at 2 means Multiply; the string
    // and the enum must keep the same order.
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
    // Not-a-number passes through all four operations, so one variable without a setting makes the
    // whole formula not-a-number.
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
    // A node without a setting finds no counterpart either, so a tree with such a variable cannot
    // be copied.
    StructSetting *mapped = settings.value(m_setting);
    return mapped ? std::make_unique<FormulaNodeVar>(mapped) : nullptr;
}

} // namespace HParser
