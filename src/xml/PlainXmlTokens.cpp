/*
 * Splits a document into tokens by moving m_at towards m_end and checking each byte on the way.
 * readNext picks the reader for the next token by position, by whether an element is open and by
 * whether the root has closed. Names, values and texts are first noted as spans into the
 * document's own bytes; element names become strings at their tags, texts and attribute values
 * only when asked for. m_open holds the open elements, against which end tags are matched.
 * Whatever a reader cannot take ends in giveUp, and the Invalid type it sets stays.
 */
#include "PlainXmlTokens.h"

#include <cstring>

namespace XMLGeneratorParser {

namespace {

// Beyond these the document is no longer plain; QXmlStreamReader reads it.
constexpr int longestName = 256;
constexpr int longestAttributeValue = 4096;
// Reaching this depth makes readStartTag give up, which bounds the stack of open names.
constexpr std::size_t deepestNesting = 256;
// Eight digits fit into 32 bits in either base, the largest being FFFFFFFF.
constexpr int mostReferenceDigits = 8;
// This bounds both the memory for names and the linear search in nameText.
constexpr std::size_t mostKeptNames = 128;

bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A colon is no name character here, so a name with a namespace prefix makes the reader give up.
bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isNameCharacter(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Printable ASCII, tab and line feed: taken as they are.
bool isPlainAscii(char c)
{
    // Bytes of longer UTF-8 characters fail this test on every platform: they are negative where
    // char is signed and above 0x7F where it is not.
    return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n';
}

// XML characters, less the controls and non-characters some decoders refuse,
// and less the byte-order mark, which QString::fromUtf8 drops where a text begins.
bool isPlainCharacter(uint c)
{
    // A carriage return passes for the sake of references such as &#13;. skipCharacter refuses a
    // raw one itself.
    if (c < 0x80)
        return isPlainAscii(char(c)) || c == '\r';
    // The mask catches the last two code points of every plane: 0x1FFFF & 0xFFFE is 0xFFFE, just
    // as for 0xFFFF.
    if (c < 0xA0 || (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE ||
        c == 0xFEFF)
        return false;
    return c <= 0x10FFFF;
}

int digitValue(char c, int base)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Past one UTF-8 character of text; false for bytes that are not one, or for
// a character QXmlStreamReader might refuse.
bool skipCharacter(const char *&at, const char *end)
{
    // Unsigned, so that the range tests work where char is signed. C0 and C1 could only begin
    // overlong forms, and F5 upwards would exceed 0x10FFFF; both end in the last branch, as do
    // stray continuation bytes.
    const auto lead = static_cast<unsigned char>(*at);
    int length = 0;
    uint c = 0;
    if (lead < 0x80) {
        length = 1;
        c = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        return false;
    }
    // This must precede the loop, which reads the following bytes without looking at the end.
    if (end - at < length)
        return false;
    for (int index = 1; index < length; ++index) {
        const auto next = static_cast<unsigned char>(at[index]);
        if ((next & 0xC0) != 0x80)
            return false;
        // Each following byte adds six bits: E2 82 AC starts as 2, becomes 0x82 and then 0x20AC,
        // the euro sign.
        c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms.
    if ((length == 3 && c < 0x800) || (length == 4 && c < 0x10000))
        return false;
    if (!isPlainCharacter(c) || c == '\r')
        return false;
    // The position moves only on success; on failure it still points at the refused character.
    at += length;
    return true;
}

// Past one entity or character reference, its character appended to `to`
// when given; false for any other reference.
bool readReference(const char *&at, const char *end, QByteArray *to)
{
    static const struct
    {
        QLatin1String text;
        char character;
    } predefined[] = {{QLatin1String("&amp;"), '&'},   {QLatin1String("&lt;"), '<'}, {QLatin1String("&gt;"), '>'},
                      {QLatin1String("&apos;"), '\''}, {QLatin1String("&quot;"), '"'}};
    for (const auto &entity : predefined) {
        if (end - at >= entity.text.size() && std::memcmp(at, entity.text.data(), std::size_t(entity.text.size())) == 0) {
            if (to)
                to->append(entity.character);
            at += entity.text.size();
            return true;
        }
    }
    if (end - at < 2 || at[1] != '#')
        return false;
    at += 2;
    int base = 10;
    if (at != end && *at == 'x') {
        base = 16;
        ++at;
    }
    uint c = 0;
    int digits = 0;
    // &#x41; gives 4, then 4 * 16 + 1 = 65, the letter A. A longer number may wrap around, but its
    // digit count gets it refused below.
    for (; at != end && digitValue(*at, base) >= 0; ++at, ++digits)
        c = c * uint(base) + uint(digitValue(*at, base));
    if (digits == 0 || digits > mostReferenceDigits || at == end || *at != ';' || !isPlainCharacter(c))
        return false;
    ++at;
    // The target holds UTF-8, so a character beyond ASCII is appended as several bytes.
    if (to)
        to->append(QString::fromUcs4(&c, 1).toUtf8());
    return true;
}

} // namespace

// The result points into this object's values, so it is valid only while the object lives.
QStringRef PlainXmlTokens::Attributes::value(QLatin1String name) const
{
    for (int index = 0; index < names.size(); ++index) {
        if (names.at(index) == name)
            return QStringRef(&values.at(index));
    }
    return QStringRef();
}

// Only pointers are kept, so the array must not be changed while it is read either.
PlainXmlTokens::PlainXmlTokens(const QByteArray &document)
    : m_at(document.constData())
    , m_end(document.constData() + document.size())
{
}

QXmlStreamReader::TokenType PlainXmlTokens::giveUp()
{
    m_type = QXmlStreamReader::Invalid;
    return m_type;
}

QXmlStreamReader::TokenType PlainXmlTokens::produce(QXmlStreamReader::TokenType type)
{
    m_type = type;
    return m_type;
}

// Needs an open element. The root counts as closed once the stack is empty, after which only white
// space, comments and the end are accepted.
QXmlStreamReader::TokenType PlainXmlTokens::closeElement()
{
    m_open.pop_back();
    m_rootClosed = m_open.empty();
    return produce(QXmlStreamReader::EndElement);
}

QXmlStreamReader::TokenType PlainXmlTokens::readNext()
{
    // A call after EndDocument turns the state into a give-up as well, so callers should stop at
    // atEnd().
    if (atEnd())
        return giveUp();
    // For <a/> the position is already past the tag while the element is still open, so its end
    // must come before anything else is read.
    if (m_endPending) {
        m_endPending = false;
        return closeElement();
    }
    if (m_open.empty()) {
        if (!atMarkupOutsideRoot())
            return giveUp();
        // The end of the input is only good after a closed root; an empty document gives up.
        if (m_at == m_end)
            return m_rootClosed ? produce(QXmlStreamReader::EndDocument) : giveUp();
        if (atText("<!--"))
            return readComment();
        return m_rootClosed ? giveUp() : readStartTag();
    }
    if (m_at == m_end)
        return giveUp();
    return *m_at == '<' ? readMarkup() : readCharacters();
}

// Text and comments are skipped. At the end of the document the next call to readNext returns
// Invalid, which ends the loop.
bool PlainXmlTokens::readNextStartElement()
{
    while (readNext() != QXmlStreamReader::Invalid) {
        if (isEndElement())
            return false;
        if (isStartElement())
            return true;
    }
    return false;
}

bool PlainXmlTokens::atMarkupOutsideRoot()
{
    // Not even white space before the first tag: the writer puts none there,
    // and what comes first decides how QXmlStreamReader takes the encoding.
    if (m_type != QXmlStreamReader::NoToken)
        skipWhiteSpace();
    return m_at == m_end || *m_at == '<';
}

QXmlStreamReader::TokenType PlainXmlTokens::readMarkup()
{
    if (atText("<!--"))
        return readComment();
    if (atText("</"))
        return readEndTag();
    // CDATA sections and processing instructions land here too and fail in readName, because ! and
    // ? start no name.
    return readStartTag();
}

QXmlStreamReader::TokenType PlainXmlTokens::readStartTag()
{
    ++m_at;
    Span name;
    if (!readName(&name) || m_open.size() == deepestNesting)
        return giveUp();
    m_attributeNames.clear();
    m_attributeValues.clear();
    for (;;) {
        const char *before = m_at;
        skipWhiteSpace();
        if (m_at == m_end)
            return giveUp();
        if (*m_at == '>') {
            ++m_at;
            break;
        }
        if (atText("/>")) {
            m_at += 2;
            m_endPending = true;
            break;
        }
        // Attributes stand apart from the name and from each other.
        if (m_at == before || !readAttribute())
            return giveUp();
    }
    // Empty-element tags are pushed as well, so closeElement can pop both kinds alike.
    m_open.push_back(name);
    m_name = nameText(name);
    return produce(QXmlStreamReader::StartElement);
}

QXmlStreamReader::TokenType PlainXmlTokens::readEndTag()
{
    m_at += 2;
    Span name;
    if (!readName(&name))
        return giveUp();
    skipWhiteSpace();
    if (m_at == m_end || *m_at != '>')
        return giveUp();
    ++m_at;
    // readNext calls readMarkup only with an element open, so back() has something to return.
    if (name.latin1() != m_open.back().latin1())
        return giveUp();
    // Mostly the end of the element just started, whose name is kept already.
    if (m_name != name.latin1())
        m_name = nameText(name);
    return closeElement();
}

QXmlStreamReader::TokenType PlainXmlTokens::readComment()
{
    m_at += 4;
    m_textSpan.begin = m_at;
    m_textForm = TextForm::latin1;
    // The loop stops at the first "--", so <!--a--b--> gives up at the b. Without one it runs to
    // the end of the input and gives up there.
    while (!atText("--")) {
        if (m_at != m_end && isPlainAscii(*m_at)) {
            ++m_at;
            continue;
        }
        if (m_at == m_end || !skipCharacter(m_at, m_end))
            return giveUp();
        m_textForm = TextForm::utf8;
    }
    // "--" only ends a comment.
    if (!atText("-->"))
        return giveUp();
    m_textSpan.size = int(m_at - m_textSpan.begin);
    m_at += 3;
    m_textMade = false;
    return produce(QXmlStreamReader::Comment);
}

// Everything up to the next tag or comment becomes one token, references included. The bytes are
// only checked here; m_textForm records the cheapest conversion that text() may use.
QXmlStreamReader::TokenType PlainXmlTokens::readCharacters()
{
    m_textSpan.begin = m_at;
    m_textForm = TextForm::latin1;
    while (m_at != m_end && *m_at != '<') {
        const char c = *m_at;
        if (isPlainAscii(c) && c != '&' && c != ']') {
            ++m_at;
        } else if (c == '&') {
            if (!readReference(m_at, m_end, nullptr))
                return giveUp();
            m_textForm = TextForm::withReferences;
        } else if (c == '\r') {
            // Line ends read as one line feed, when the text is made.
            ++m_at;
            m_textForm = TextForm::withReferences;
        } else if (c == ']') {
            if (atText("]]>"))
                return giveUp();
            ++m_at;
        } else {
            if (!skipCharacter(m_at, m_end))
                return giveUp();
            // withReferences must not be lowered to utf8, or the references would stay undecoded
            // in the text.
            if (m_textForm == TextForm::latin1)
                m_textForm = TextForm::utf8;
        }
    }
    m_textSpan.size = int(m_at - m_textSpan.begin);
    m_textMade = false;
    return produce(QXmlStreamReader::Characters);
}

// The text is made on the first call and kept for later ones. The result points at m_text, which a
// later token's text overwrites, so copy it before reading on.
QStringRef PlainXmlTokens::text() const
{
    if (!m_textMade && (isCharacters() || isComment())) {
        switch (m_textForm) {
        case TextForm::latin1:
            m_text = QString::fromLatin1(m_textSpan.begin, m_textSpan.size);
            break;
        case TextForm::utf8:
            m_text = QString::fromUtf8(m_textSpan.begin, m_textSpan.size);
            break;
        case TextForm::withReferences:
            m_text = decodedText();
            break;
        }
        m_textMade = true;
    }
    return QStringRef(&m_text);
}

QString PlainXmlTokens::decodedText() const
{
    // Checked while read: only the references and line ends need work.
    const char *at = m_textSpan.begin;
    const char *end = m_textSpan.begin + m_textSpan.size;
    QByteArray decoded;
    // Enough for the whole result, since a reference is longer than the character it stands for.
    decoded.reserve(m_textSpan.size);
    while (at != end) {
        if (*at == '&') {
            readReference(at, end, &decoded);
        } else if (*at == '\r') {
            // A pair of carriage return and line feed, or a lone carriage return, becomes one line
            // feed. A carriage return written as &#13; is kept, because readReference appends it.
            decoded.append('\n');
            ++at;
            if (at != end && *at == '\n')
                ++at;
        } else {
            decoded.append(*at++);
        }
    }
    return QString::fromUtf8(decoded);
}

bool PlainXmlTokens::readName(Span *name)
{
    name->begin = m_at;
    if (m_at == m_end || !isNameStart(*m_at))
        return false;
    while (m_at != m_end && isNameCharacter(*m_at))
        ++m_at;
    name->size = int(m_at - name->begin);
    return name->size <= longestName;
}

// With a, b and c kept, a new record's a is found by the search and sets m_nextName to 1, so b and
// then c match at the first comparison.
QString PlainXmlTokens::nameText(const Span &name)
{
    const QLatin1String text = name.latin1();
    if (m_nextName < m_names.size() && m_names[m_nextName] == text)
        return m_names[m_nextName++];
    for (std::size_t index = 0; index < m_names.size(); ++index) {
        if (m_names[index] == text) {
            m_nextName = index + 1;
            return m_names[index];
        }
    }
    // A file of ever new names is read without keeping them all.
    if (m_names.size() == mostKeptNames)
        return QString(text);
    m_names.push_back(QString(text));
    m_nextName = m_names.size();
    return m_names.back();
}

bool PlainXmlTokens::readAttribute()
{
    Span name;
    if (!readName(&name))
        return false;
    // Namespace declarations are not attributes to QXmlStreamReader.
    if (name.latin1() == QLatin1String("xmlns"))
        return false;
    for (const Span &earlier : m_attributeNames) {
        if (earlier.latin1() == name.latin1())
            return false;
    }
    skipWhiteSpace();
    if (m_at == m_end || *m_at != '=')
        return false;
    ++m_at;
    skipWhiteSpace();
    if (m_at == m_end || (*m_at != '"' && *m_at != '\''))
        return false;
    const char quote = *m_at++;
    Span value{m_at, 0};
    // White space other than blanks would be changed to blanks: not plain.
    while (m_at != m_end && *m_at != quote) {
        // A reference in a value also ends the plain reading, and skipCharacter refuses a carriage
        // return.
        if (*m_at == '<' || *m_at == '&' || *m_at == '\t' || *m_at == '\n' || !skipCharacter(m_at, m_end))
            return false;
    }
    if (m_at == m_end)
        return false;
    value.size = int(m_at - value.begin);
    ++m_at;
    if (value.size > longestAttributeValue)
        return false;
    // Both lists grow together and only after every check, as attributes() pairs them by index.
    m_attributeNames.push_back(name);
    m_attributeValues.push_back(value);
    return true;
}

PlainXmlTokens::Attributes PlainXmlTokens::attributes() const
{
    Attributes attributes;
    // The spans stay until the next start tag, so without this test an end tag or a text would
    // show the attributes of an earlier element.
    if (!isStartElement())
        return attributes;
    for (std::size_t index = 0; index < m_attributeNames.size(); ++index) {
        attributes.names.append(m_attributeNames[index].latin1());
        attributes.values.append(QString::fromUtf8(m_attributeValues[index].begin, m_attributeValues[index].size));
    }
    return attributes;
}

void PlainXmlTokens::skipWhiteSpace()
{
    while (m_at != m_end && isWhiteSpace(*m_at))
        ++m_at;
}

} // namespace XMLGeneratorParser
