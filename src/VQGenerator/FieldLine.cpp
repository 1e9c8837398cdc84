/*
 * Turns one field line into a FieldDeclaration. The first semicolon cuts the line: the left side
 * gives type, name and array length, the right side is split at commas into items, the first of
 * which names the kind. The kind then picks the reader that takes the other items by position,
 * after their number has been checked. Results are remembered under the exact line text, so a
 * repeated line is not parsed again.
 */
#include "FieldLine.h"

#include "Fatal.h"
#include "GrammarPattern.h"
#include "StructSetting.h"

#include <QHash>

namespace HParser {
namespace {

const QString source = QStringLiteral("FieldLine.cpp");
// Several structure files' worth; a file of more distinct lines just starts over.
const int maxRememberedLines = 4096;

// The text cut at runs of ASCII white space, empty pieces dropped.
QStringList asciiWords(const QString &text)
{
    QStringList words;
    int start = 0;
    // The index runs one step past the last character so that a word ending the text is cut off
    // too. The size test has to come first, as there is no character to look at there.
    for (int index = 0; index <= text.size(); ++index) {
        if (index == text.size() || isAsciiSpace(text.at(index))) {
            if (index > start)
                words << text.mid(start, index - start);
            start = index + 1;
        }
    }
    return words;
}

// Serves a single line: items and list options are only ever appended, so a second read() on the
// same object would mix both runs.
class FieldLineReader
{
public:
    explicit FieldLineReader(const QString &line) : m_line(line) {}
    FieldDeclaration read();

private:
    [[noreturn]] void fail(const QString &condition) const;
    void readDeclarationPart(const QString &part);
    void readItems(const QString &part);
    int readKind();
    void requireItems(int count) const;
    QString quoted(int index) const;
    QString firstQuotedRun(int index) const;
    void readNumber();
    void readFlagOrText(int kind);
    void readList();

    QString m_line;
    QStringList m_items;
    FieldDeclaration m_field;
};

FieldDeclaration FieldLineReader::read()
{
    // Later semicolons stay in the descriptor. Without any, both parts are the whole line and the
    // checks on the items decide.
    const int cut = m_line.indexOf(QLatin1Char(';'));
    const QString declarationPart = cut < 0 ? m_line : m_line.left(cut);
    const QString descriptorPart = cut < 0 ? m_line : m_line.mid(cut + 1);
    if (declarationPart.isEmpty())
        Fatal::fail(QStringLiteral("variableDeclarationPart.size() != 0"), source);
    if (descriptorPart.isEmpty())
        Fatal::fail(QStringLiteral("commentDescriptorPart.size() != 0"), source);

    readDeclarationPart(declarationPart);
    readItems(descriptorPart);
    const int kind = readKind();
    m_field.settingType = kind;
    if (kind == StructSetting::numType)
        readNumber();
    else if (kind == StructSetting::listType)
        readList();
    else
        readFlagOrText(kind);

    // A length of 0 stands for no brackets, empty ones, a word in place of digits or a number too
    // large for int, so this one test refuses them all.
    if ((kind == StructSetting::stringType || kind == StructSetting::listType) && m_field.arraySize <= 0)
        fail(QStringLiteral("string or list field line \"%1\" declares its length in brackets"));
    return m_field;
}

// `condition` names the line with %1.
void FieldLineReader::fail(const QString &condition) const
{
    Fatal::fail(condition.arg(m_line.trimmed()), source);
}

void FieldLineReader::readDeclarationPart(const QString &part)
{
    static const QRegularExpression whiteSpace = grammarPattern(QStringLiteral("\\s+"));
    static const QRegularExpression brackets = grammarPattern(QStringLiteral("\\[\\w*\\]"));
    static const QRegularExpression length = grammarPattern(QStringLiteral("\\[\\s*(\\d*)\\s*\\]"));

    QStringList words = isAscii(part) ? asciiWords(part) : part.split(whiteSpace, Qt::SkipEmptyParts);
    if (words.isEmpty())
        fail(QStringLiteral("declaration of field line \"%1\" holds a name"));
    // The last word is the name with its brackets, the words before it are the type: "Unsigned
    // int Foo[4]" gives the name Foo, the length 4 and the type "unsigned int".
    QString name = words.takeLast();
    const QRegularExpressionMatch bracketMatch =
        name.contains(QLatin1Char('[')) ? brackets.match(name) : QRegularExpressionMatch();
    if (bracketMatch.hasMatch()) {
        m_field.isArray = true;
        m_field.arraySize = length.match(name).captured(1).toInt(); // 0 when empty or too large
        name.remove(bracketMatch.capturedStart(), bracketMatch.capturedLength());
    }
    m_field.name = name;
    // Single blanks and lower case bring the type into the form of the keys byteWidth() looks up,
    // which match only as a whole.
    m_field.dataType = words.join(QLatin1Char(' ')).toLower();
}

void FieldLineReader::readItems(const QString &part)
{
    // Each "//" is removed, wherever it stands, and the loop below cuts at each comma, also
    // between quotes, so a quoted text can hold neither.
    const QString text = QString(part).remove(QStringLiteral("//"));
    int start = 0;
    while (start <= text.size()) {
        int end = text.indexOf(QLatin1Char(','), start);
        if (end < 0)
            end = text.size();
        // Adjacent commas leave no item and move the later ones down: "a,,b" gives two items, but
        // "a, ,b" gives three with an empty one in the middle.
        if (end > start)
            m_items << text.mid(start, end - start).simplified(); // white space only survives as an empty item
        start = end + 1;
    }
    if (m_items.isEmpty())
        fail(QStringLiteral("field line \"%1\" has descriptor items"));
}

int FieldLineReader::readKind()
{
    static const QStringList kinds = {QStringLiteral("num"), QStringLiteral("bool"),
                                      QStringLiteral("string"), QStringLiteral("list")};
    // The position in this list serves both as the setting type and as the index into leastItems,
    // so the order must agree with the StructSetting values and with that array.
    const int kind = kinds.indexOf(m_items.first());
    if (kind < 0)
        fail(QStringLiteral("kind of field line \"%1\" is num, bool, string or list"));
    // Each count is the highest position the kind's reader uses plus one: a number reads up to
    // item 11, a flag or text up to item 6. A list needs six leading items, one option and the
    // closing mark.
    static const int leastItems[] = {12, 7, 7, 8};
    requireItems(leastItems[kind]);
    return kind;
}

void FieldLineReader::requireItems(int count) const
{
    if (m_items.size() < count)
        fail(QStringLiteral("field line \"%1\" has at least ") + QString::number(count)
             + QStringLiteral(" items"));
}

QString FieldLineReader::quoted(int index) const
{
    const QString &string = m_items.at(index);
    if (string.isEmpty())
        fail(QStringLiteral("quoted item ") + QString::number(index)
             + QStringLiteral(" of field line \"%1\" is not empty"));
    if (string.at(0) != QLatin1Char('"'))
        Fatal::fail(QStringLiteral("string.at(0) == '\"'"), source);
    if (string.at(string.length() - 1) != QLatin1Char('"'))
        Fatal::fail(QStringLiteral("string.at(string.length()-1) == '\"'"), source);
    // A lone quote character is first and last at once and passes both tests above, so the length
    // is tested before one character is cut from each end.
    if (string.length() < 2)
        fail(QStringLiteral("quoted item ") + QString::number(index)
             + QStringLiteral(" of field line \"%1\" has two quotes"));
    return string.mid(1, string.length() - 2);
}

// The first and the last list option may carry other characters around their quotes.
QString FieldLineReader::firstQuotedRun(int index) const
{
    // An item such as {"Off" gives Off. One without a matching run gives an empty option and is
    // not fatal, unlike in quoted().
    static const QRegularExpression run = grammarPattern(QStringLiteral("\"([\\w\\s]*)\""));
    return run.match(m_items.at(index)).captured(1);
}

void FieldLineReader::readNumber()
{
    m_field.size = m_items.at(1);
    m_field.minText = m_items.at(2);
    m_field.maxText = m_items.at(3);
    m_field.multiplierText = m_items.at(4).mid(1); // "x0.1": the leading character is no part of it
    m_field.decimalsText = m_items.at(5);
    m_field.displayName = quoted(6);
    m_field.units = quoted(7);
    m_field.exportName = quoted(8);
    m_field.defaultText = m_items.at(9);
    m_field.orderText = m_items.at(10);
    m_field.isBasic = m_items.at(11) == QLatin1String("basic");
}

void FieldLineReader::readFlagOrText(int kind)
{
    m_field.size = m_items.at(1);
    m_field.displayName = quoted(2);
    m_field.exportName = quoted(3);
    if (kind == StructSetting::boolType)
        m_field.defaultFlag = m_items.at(4) == QLatin1String("1");
    else
        m_field.defaultText = quoted(4);
    m_field.orderText = m_items.at(5);
    m_field.isBasic = m_items.at(6) == QLatin1String("basic");
}

void FieldLineReader::readList()
{
    // A list shares its first six items with the other two kinds. The isBasic set here comes from
    // item 6, which is the first option, and is replaced at the end from the last item.
    readFlagOrText(StructSetting::listType);
    // The last item is the basic mark, so the options end one before it: with 9 items they are
    // items 6 and 7, both of them outer ones.
    const int last = m_items.size() - 2;
    for (int index = 6; index <= last; ++index) {
        const bool outer = index == 6 || index == last;
        m_field.listOptions << (outer ? firstQuotedRun(index) : quoted(index));
    }
    m_field.isBasic = m_items.last() == QLatin1String("basic");
}

} // namespace

FieldDeclaration parseFieldLine(const QString &line)
{
    // Every charger read loads the master and the model structure again, whose lines
    // repeat; a line that breaks the grammar never gets here, it is fatal.
    static QHash<QString, FieldDeclaration> readBefore;
    // The table is shared by all callers without a lock, so calls must not overlap across threads.
    const auto known = readBefore.constFind(line);
    if (known != readBefore.constEnd())
        return known.value();
    const FieldDeclaration field = FieldLineReader(line).read();
    if (readBefore.size() >= maxRememberedLines)
        readBefore.clear();
    readBefore.insert(line, field);
    return field;
}

} // namespace HParser
