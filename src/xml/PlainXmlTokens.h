#pragma once

#include <QByteArray>
#include <QString>
#include <QStringRef>
#include <QVector>
#include <QXmlStreamReader>

#include <cstring>
#include <vector>

namespace XMLGeneratorParser {

// The tokens QXmlStreamReader gives for a plain XML document, read straight
// from its bytes at a fraction of the cost. Plain means what the profiles
// writer makes and what is close to it: UTF-8 without a declaration, elements
// with ASCII names, attributes, comments, the predefined entities and
// character references. Anything beyond that (a declaration, a document
// type, CDATA, a processing instruction, a name beyond ASCII) and every flaw
// makes it give up: it then reports an error and reads nothing more, and the
// caller reads the document with QXmlStreamReader, which knows the whole of
// XML and says what is wrong.
class PlainXmlTokens
{
public:
    // Attribute values of the current start tag.
    class Attributes
    {
    public:
        // Empty when the tag has no such attribute.
        QStringRef value(QLatin1String name) const;

    private:
        friend class PlainXmlTokens;
        QVector<QLatin1String> names;
        QVector<QString> values;
    };

    // The document must stay alive while it is read.
    explicit PlainXmlTokens(const QByteArray &document);

    QXmlStreamReader::TokenType readNext();
    // As QXmlStreamReader: on to the next start tag, false at an end tag.
    bool readNextStartElement();
    bool atEnd() const { return m_type == QXmlStreamReader::EndDocument || gaveUp(); }
    // A plain document gives no errors: an error means it was given up.
    bool hasError() const { return gaveUp(); }
    // The reader of the tokens found the document wanting: given up too.
    void raiseError(const QString &) { giveUp(); }
    bool gaveUp() const { return m_type == QXmlStreamReader::Invalid; }

    bool isStartElement() const { return m_type == QXmlStreamReader::StartElement; }
    bool isEndElement() const { return m_type == QXmlStreamReader::EndElement; }
    bool isCharacters() const { return m_type == QXmlStreamReader::Characters; }
    bool isComment() const { return m_type == QXmlStreamReader::Comment; }
    // Only undeclared entities make these, and they give up.
    bool isEntityReference() const { return false; }
    // A document type declaration gives up, so there is never one.
    QXmlStreamEntityDeclarations entityDeclarations() const { return {}; }

    // The element's name at a start or end tag.
    QStringRef name() const { return QStringRef(&m_name); }
    // The characters or the comment's text.
    QStringRef text() const;
    Attributes attributes() const;

private:
    struct Span
    {
        const char *begin;
        int size;
        QLatin1String latin1() const { return QLatin1String(begin, size); }
    };
    // What making the text of the current token takes: most texts are never asked for.
    enum class TextForm { latin1, utf8, withReferences };

    QXmlStreamReader::TokenType giveUp();
    QXmlStreamReader::TokenType produce(QXmlStreamReader::TokenType type);
    // Ends the innermost open element.
    QXmlStreamReader::TokenType closeElement();
    QXmlStreamReader::TokenType readMarkup();
    QXmlStreamReader::TokenType readStartTag();
    QXmlStreamReader::TokenType readEndTag();
    QXmlStreamReader::TokenType readComment();
    QXmlStreamReader::TokenType readCharacters();
    // Past white space and comments outside the root; false at anything else.
    bool atMarkupOutsideRoot();
    bool readName(Span *name);
    // The name as text, shared with the earlier tags of that name.
    QString nameText(const Span &name);
    bool readAttribute();
    void skipWhiteSpace();
    QString decodedText() const;
    template <std::size_t size>
    bool atText(const char (&text)[size]) const
    {
        return std::size_t(m_end - m_at) >= size - 1 && std::memcmp(m_at, text, size - 1) == 0;
    }

    const char *m_at;
    const char *const m_end;
    QXmlStreamReader::TokenType m_type = QXmlStreamReader::NoToken;
    std::vector<Span> m_open;
    bool m_rootClosed = false;
    // An empty-element tag gives its end tag as the next token.
    bool m_endPending = false;
    QString m_name;
    // Names met so far, in order: profiles repeat their elements in the same
    // order, so the next name is mostly the one after the last.
    std::vector<QString> m_names;
    std::size_t m_nextName = 0;
    Span m_textSpan{nullptr, 0};
    TextForm m_textForm = TextForm::latin1;
    mutable bool m_textMade = false;
    mutable QString m_text;
    std::vector<Span> m_attributeNames;
    std::vector<Span> m_attributeValues;
};

} // namespace XMLGeneratorParser
