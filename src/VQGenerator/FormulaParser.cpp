// Compiling formula texts into trees of FormulaNode objects.

#include "Formula.h"
#include "FormulaNode.h"
#include "GrammarPattern.h"
#include "StructSetting.h"

#include <QVarLengthArray>

#include <cstdio>
#include <vector>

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

// "^(\+|\-)?\d+(\.\d+)?", digits being ASCII ones, within [position, end).
int numberLength(const QString &text, int position, int end)
{
    int last = position;
    if (last < end && (text.at(last) == QLatin1Char('+') || text.at(last) == QLatin1Char('-')))
        ++last;
    const int digitsStart = last;
    while (last < end && isAsciiDigit(text.at(last)))
        ++last;
    if (last == digitsStart)
        return 0;
    if (last + 1 < end && text.at(last) == QLatin1Char('.') && isAsciiDigit(text.at(last + 1))) {
        last += 2;
        while (last < end && isAsciiDigit(text.at(last)))
            ++last;
    }
    return last - position;
}

// "^[a-zA-Z]+\w*" within [position, end); \w takes in letters and digits beyond ASCII.
int identifierLength(const QString &text, int position, int end, bool ascii)
{
    if (!ascii) {
        static const QRegularExpression identifier = grammarPattern(QStringLiteral("^[a-zA-Z]+\\w*"));
        const QRegularExpressionMatch match = identifier.match(text.midRef(position, end - position));
        return match.hasMatch() ? match.capturedLength() : 0;
    }
    if (position >= end || !isAsciiLetter(text.at(position)))
        return 0;
    int last = position + 1;
    while (last < end
           && (isAsciiLetter(text.at(last)) || isAsciiDigit(text.at(last)) || text.at(last) == QLatin1Char('_')))
        ++last;
    return last - position;
}

// Where the parenthesised groups of a text end, found once for the whole text
// rather than by counting again at every level of nesting.
class Groups
{
public:
    explicit Groups(const QString &text)
        : m_text(text)
    {
        // Most formulas have no group at all.
        if (!text.contains(QLatin1Char('(')))
            return;
        m_partner.assign(size_t(text.size()), -1);
        m_nextClose.assign(size_t(text.size()) + 1, text.size());
        std::vector<int> open;
        for (int i = 0; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('(')) {
                open.push_back(i);
            } else if (text.at(i) == QLatin1Char(')') && !open.empty()) {
                m_partner[size_t(open.back())] = i;
                open.pop_back();
            }
        }
        for (int i = text.size() - 1; i >= 0; --i)
            m_nextClose[size_t(i)] = text.at(i) == QLatin1Char(')') ? i : m_nextClose[size_t(i) + 1];
    }

    // The end (past its closing parenthesis) of the group "^\(.*\)" starting at `position`
    // within a text that ends at `end`: up to the parenthesis that closes it, or `end`
    // when none before it does; `position` itself when no group starts there.
    int groupEnd(int position, int end) const
    {
        if (position >= end || m_text.at(position) != QLatin1Char('(') || m_nextClose[size_t(position) + 1] >= end)
            return position;
        const int partner = m_partner[size_t(position)];
        return partner >= 0 && partner < end ? partner + 1 : end;
    }

private:
    const QString &m_text;
    std::vector<int> m_partner;
    std::vector<int> m_nextClose;
};

int precedence(QChar operatorCharacter)
{
    return operatorCharacter == QLatin1Char('*') || operatorCharacter == QLatin1Char('/') ? 2 : 1;
}

bool isOperator(QChar character)
{
    return QStringLiteral("+-*/").contains(character);
}

// Compiles one text left to right in a single pass, with stacks of its own for the
// levels of parentheses, the operands and the operators: a text's length, not its
// nesting, decides what compiling it takes. The tree is the one that splitting at the
// last + or - (else the last * or /) and compiling each side again gives.
class Compiler
{
public:
    Compiler(const QString &text, bool ascii, const QList<StructSetting *> &settings)
        : m_text(text)
        , m_ascii(ascii)
        , m_settings(settings)
        , m_groups(text)
    {
    }

    std::unique_ptr<FormulaNode> compile();

private:
    // A text between parentheses (or the whole text): operands and operators of its own.
    struct Level
    {
        int start;
        int end;
        int resume;       // where the enclosing level goes on: past this level's group
        int operators;    // the operators below belong to enclosing levels
    };

    // False when no operand pattern matches at the position.
    bool takeOperand(const Level &level);
    void takeOperator(const Level &level);
    void endLevel(const Level &level);
    void reduce();
    std::unique_ptr<FormulaNode> leaf(int position, int length) const;

    const QString &m_text;
    const bool m_ascii;
    const QList<StructSetting *> &m_settings;
    const Groups m_groups;
    // Most formulas are a term or two, kept without an allocation.
    QVarLengthArray<Level, 8> m_levels;
    QVarLengthArray<std::unique_ptr<FormulaNode>, 8> m_operands;
    QVarLengthArray<QChar, 8> m_operators;
    int m_position = 0;
    bool m_operandExpected = true;
    // An empty text between parentheses, a text ending with an operator or a character
    // between two operands that is no operator: no tree, and no message.
    bool m_broken = false;
};

std::unique_ptr<FormulaNode> Compiler::compile()
{
    // One pair of parentheses around the whole text is dropped.
    const int size = m_text.size();
    const bool wrapped = size > 0 && m_groups.groupEnd(0, size) == size;
    m_levels.append({wrapped ? 1 : 0, wrapped ? size - 1 : size, size, 0});
    m_position = m_levels.last().start;
    while (!m_levels.isEmpty()) {
        const Level level = m_levels.last();
        if (m_operandExpected && !takeOperand(level)) {
            std::fputs("Failed to match!\n", stdout);
            std::fflush(stdout);
            return nullptr;
        }
        if (m_operandExpected)
            continue; // a new level opened
        if (m_position < level.end)
            takeOperator(level);
        else
            endLevel(level);
    }
    return m_broken ? nullptr : std::move(m_operands.last());
}

bool Compiler::takeOperand(const Level &level)
{
    if (m_position >= level.end) {
        m_broken = true;
        m_operands.append(nullptr); // stands in for the missing operand
        m_operandExpected = false;
        return true;
    }
    int length = numberLength(m_text, m_position, level.end);
    if (length > 0) {
        m_operands.append(std::make_unique<FormulaNodeNum>(m_text.midRef(m_position, length).toDouble()));
    } else if (const int groupEnd = m_groups.groupEnd(m_position, level.end); groupEnd > m_position) {
        length = groupEnd - m_position;
        // A group that is all of a text already stripped of one pair stays a name.
        if (m_position != level.start || groupEnd != level.end) {
            m_levels.append({m_position + 1, groupEnd - 1, groupEnd, m_operators.size()});
            m_position += 1;
            return true;
        }
        m_operands.append(leaf(m_position, length));
    } else if ((length = identifierLength(m_text, m_position, level.end, m_ascii)) > 0) {
        m_operands.append(leaf(m_position, length));
    } else {
        return false;
    }
    m_position += length;
    m_operandExpected = false;
    return true;
}

void Compiler::takeOperator(const Level &level)
{
    QChar operatorCharacter = m_text.at(m_position++);
    if (!isOperator(operatorCharacter)) {
        m_broken = true;
        operatorCharacter = QLatin1Char('+');
    }
    while (m_operators.size() > level.operators && precedence(m_operators.last()) >= precedence(operatorCharacter))
        reduce();
    m_operators.append(operatorCharacter);
    m_operandExpected = true;
}

// The level's operations close; what it compiled is one operand of the enclosing level.
void Compiler::endLevel(const Level &level)
{
    while (m_operators.size() > level.operators)
        reduce();
    m_position = level.resume;
    m_levels.removeLast();
}

void Compiler::reduce()
{
    auto operation = std::make_unique<FormulaNodeMathOp>();
    operation->setOperator(m_operators.last());
    m_operators.removeLast();
    operation->setRight(std::move(m_operands.last()));
    m_operands.removeLast();
    operation->setLeft(std::move(m_operands.last()));
    m_operands.last() = std::move(operation);
}

// A name: the first setting of that name, or none.
std::unique_ptr<FormulaNode> Compiler::leaf(int position, int length) const
{
    const QStringRef name = m_text.midRef(position, length);
    for (StructSetting *setting : m_settings) {
        if (setting->name() == name)
            return std::make_unique<FormulaNodeVar>(setting);
    }
    return std::make_unique<FormulaNodeVar>();
}

} // namespace

std::unique_ptr<FormulaNode> Formula::parseExpression(const QString &text,
                                                      const QList<StructSetting *> &settings)
{
    const QString stripped = withoutWhiteSpace(text);
    return Compiler(stripped, isAscii(stripped), settings).compile();
}

} // namespace HParser
