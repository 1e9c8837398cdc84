// Compiling formula texts into trees of FormulaNode objects.

#include "Formula.h"
#include "FormulaNode.h"
#include "GrammarPattern.h"
#include "StructSetting.h"

#include <cstdio>

namespace HParser {
namespace {

// The grammar's patterns, matched by hand where that is exact: these run for every
// formula of every profile. Only texts beyond ASCII go through the Unicode patterns.

bool isAsciiDigit(QChar character)
{
    return character >= QLatin1Char('0') && character <= QLatin1Char('9');
}

bool isAsciiLetter(QChar character)
{
    return (character >= QLatin1Char('a') && character <= QLatin1Char('z'))
           || (character >= QLatin1Char('A') && character <= QLatin1Char('Z'));
}

QString withoutWhiteSpace(const QString &text)
{
    if (!isAscii(text)) {
        static const QRegularExpression whiteSpace = grammarPattern(QStringLiteral("\\s*"));
        return QString(text).remove(whiteSpace);
    }
    QString stripped;
    stripped.reserve(text.size());
    for (const QChar character : text) {
        if (!isAsciiSpace(character))
            stripped += character;
    }
    return stripped;
}

// "^(\+|\-)?\d+(\.\d+)?", digits being ASCII ones.
int numberLength(const QString &text, int position)
{
    int end = position;
    if (end < text.size() && (text.at(end) == QLatin1Char('+') || text.at(end) == QLatin1Char('-')))
        ++end;
    const int digitsStart = end;
    while (end < text.size() && isAsciiDigit(text.at(end)))
        ++end;
    if (end == digitsStart)
        return 0;
    if (end + 1 < text.size() && text.at(end) == QLatin1Char('.') && isAsciiDigit(text.at(end + 1))) {
        end += 2;
        while (end < text.size() && isAsciiDigit(text.at(end)))
            ++end;
    }
    return end - position;
}

// "^[a-zA-Z]+\w*"; \w takes in letters and digits beyond ASCII.
int identifierLength(const QString &text, int position, bool ascii)
{
    if (!ascii) {
        static const QRegularExpression identifier = grammarPattern(QStringLiteral("^[a-zA-Z]+\\w*"));
        const QRegularExpressionMatch match = identifier.match(text.midRef(position));
        return match.hasMatch() ? match.capturedLength() : 0;
    }
    if (position >= text.size() || !isAsciiLetter(text.at(position)))
        return 0;
    int end = position + 1;
    while (end < text.size()
           && (isAsciiLetter(text.at(end)) || isAsciiDigit(text.at(end)) || text.at(end) == QLatin1Char('_')))
        ++end;
    return end - position;
}

// Length of the parenthesised group starting at `position`, up to the parenthesis that
// closes it (or the end of the text when none does); 0 when no group starts there:
// "^\(.*\)", where no line end is left to stop ".*".
int groupLength(const QString &text, int position)
{
    if (position >= text.size() || text.at(position) != QLatin1Char('(')
        || text.indexOf(QLatin1Char(')'), position + 1) < 0)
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

int operandLength(const QString &text, int position, bool ascii)
{
    if (const int length = numberLength(text, position))
        return length;
    if (const int length = groupLength(text, position))
        return length;
    return identifierLength(text, position, ascii);
}

struct Tokens
{
    QStringList operands;
    QList<int> operatorPositions;
};

bool tokenise(const QString &text, bool ascii, Tokens &tokens)
{
    int position = 0;
    while (position < text.size()) {
        const int length = operandLength(text, position, ascii);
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
    if (numberLength(operand, 0) > 0)
        return std::make_unique<FormulaNodeNum>(operand.toDouble());
    for (StructSetting *setting : settings) {
        if (setting->name() == operand)
            return std::make_unique<FormulaNodeVar>(setting);
    }
    return std::make_unique<FormulaNodeVar>();
}

std::unique_ptr<FormulaNode> compile(QString text, bool ascii, const QList<StructSetting *> &settings)
{
    if (text.startsWith(QLatin1Char('(')) && groupLength(text, 0) == text.size())
        text = text.mid(1, text.size() - 2);

    Tokens tokens;
    if (!tokenise(text, ascii, tokens) || tokens.operands.isEmpty())
        return nullptr;
    if (tokens.operatorPositions.isEmpty())
        return leaf(tokens.operands.first(), settings);

    const int split = splitPosition(text, tokens.operatorPositions);
    if (split < 0)
        return nullptr;
    std::unique_ptr<FormulaNode> left = compile(text.left(split), ascii, settings);
    std::unique_ptr<FormulaNode> right = compile(text.mid(split + 1), ascii, settings);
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
    const QString stripped = withoutWhiteSpace(text);
    return compile(stripped, isAscii(stripped), settings);
}

} // namespace HParser
