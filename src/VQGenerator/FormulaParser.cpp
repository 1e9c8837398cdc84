// Compiling formula texts into trees of FormulaNode objects.

#include "Formula.h"
#include "FormulaNode.h"
#include "GrammarPattern.h"
#include "StructSetting.h"

#include <cstdio>

namespace HParser {
namespace {

const QRegularExpression &numberPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^(\\+|\\-)?\\d+(\\.\\d+)?"));
    return pattern;
}

const QRegularExpression &groupPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^\\(.*\\)"));
    return pattern;
}

const QRegularExpression &identifierPattern()
{
    static const QRegularExpression pattern = grammarPattern(QStringLiteral("^[a-zA-Z]+\\w*"));
    return pattern;
}

int anchoredMatchLength(const QRegularExpression &pattern, const QString &text, int position)
{
    const QRegularExpressionMatch match = pattern.match(text.midRef(position));
    return match.hasMatch() ? match.capturedLength() : 0;
}

// Length of the parenthesised group starting at `position`, up to the parenthesis that
// closes it (or the end of the text when none does); 0 when no group starts there.
int groupLength(const QString &text, int position)
{
    if (anchoredMatchLength(groupPattern(), text, position) == 0)
        return 0;
    int depth = 0;
    for (int i = position; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('('))
            ++depth;
        else if (text.at(i) == QLatin1Char(')') && --depth == 0)
            return i - position + 1;
    }
    return text.size() - position;
}

int operandLength(const QString &text, int position)
{
    if (const int length = anchoredMatchLength(numberPattern(), text, position))
        return length;
    if (const int length = groupLength(text, position))
        return length;
    return anchoredMatchLength(identifierPattern(), text, position);
}

struct Tokens
{
    QStringList operands;
    QList<int> operatorPositions;
};

bool tokenise(const QString &text, Tokens &tokens)
{
    int position = 0;
    while (position < text.size()) {
        const int length = operandLength(text, position);
        if (length == 0) {
            std::fputs("Failed to match!\n", stdout);
            std::fflush(stdout);
            return false;
        }
        tokens.operands << text.mid(position, length);
        position += length;
        if (position >= text.size())
            break;
        tokens.operatorPositions << position; // whatever character stands there
        ++position;
    }
    return true;
}

// The last + or -, else the last * or /; -1 when there is neither.
int splitPosition(const QString &text, const QList<int> &operatorPositions)
{
    for (const QString &level : {QStringLiteral("+-"), QStringLiteral("*/")}) {
        for (int i = operatorPositions.size() - 1; i >= 0; --i) {
            if (level.contains(text.at(operatorPositions.at(i))))
                return operatorPositions.at(i);
        }
    }
    return -1;
}

std::unique_ptr<FormulaNode> leaf(const QString &operand, const QList<StructSetting *> &settings)
{
    if (anchoredMatchLength(numberPattern(), operand, 0) > 0)
        return std::make_unique<FormulaNodeNum>(operand.toDouble());
    for (StructSetting *setting : settings) {
        if (setting->name() == operand)
            return std::make_unique<FormulaNodeVar>(setting);
    }
    return std::make_unique<FormulaNodeVar>();
}

std::unique_ptr<FormulaNode> compile(QString text, const QList<StructSetting *> &settings)
{
    if (text.startsWith(QLatin1Char('(')) && groupLength(text, 0) == text.size())
        text = text.mid(1, text.size() - 2);

    Tokens tokens;
    if (!tokenise(text, tokens) || tokens.operands.isEmpty())
        return nullptr;
    if (tokens.operatorPositions.isEmpty())
        return leaf(tokens.operands.first(), settings);

    const int split = splitPosition(text, tokens.operatorPositions);
    if (split < 0)
        return nullptr;
    std::unique_ptr<FormulaNode> left = compile(text.left(split), settings);
    std::unique_ptr<FormulaNode> right = compile(text.mid(split + 1), settings);
    if (!left || !right)
        return nullptr;
    auto operation = std::make_unique<FormulaNodeMathOp>();
    operation->setOperator(text.at(split));
    operation->setLeft(std::move(left));
    operation->setRight(std::move(right));
    return operation;
}

} // namespace

std::unique_ptr<FormulaNode> Formula::parseExpression(const QString &text,
                                                      const QList<StructSetting *> &settings)
{
    static const QRegularExpression whiteSpace = grammarPattern(QStringLiteral("\\s*"));
    return compile(QString(text).remove(whiteSpace), settings);
}

} // namespace HParser
