#include "FieldText.h"

#include <QVector>

namespace FieldText {

QByteArray bytes(const QString &text, int length)
{
    if (length <= 0)
        return QByteArray();
    // Every character takes a byte at least: those past `length` never reach the field.
    const QString head = text.left(length);
    // Each character as its own UTF-8, half surrogate pairs as U+FFFD.
    QByteArray utf8;
    if (head.isValidUtf16()) {
        utf8 = head.toUtf8();
    } else {
        const QVector<uint> characters = head.toUcs4();
        utf8 = QString::fromUcs4(characters.constData(), characters.size()).toUtf8();
    }
    // The longest run of whole characters that leaves room for one 0x00.
    int cut = qMin(utf8.size(), length - 1);
    while (cut > 0 && cut < utf8.size() && (static_cast<unsigned char>(utf8.at(cut)) & 0xC0) == 0x80)
        --cut;
    QByteArray field = utf8.left(cut);
    field.append(QByteArray(length - cut, '\0'));
    return field;
}

QString held(const QString &text, int length)
{
    if (length <= 0)
        return text;
    // Plain letters are one byte each: the field keeps the first length - 1 of them.
    const QString head = text.left(length - 1);
    bool plain = true;
    for (const QChar c : head)
        plain = plain && c.unicode() > 0 && c.unicode() < 0x80;
    if (plain)
        return head;
    const QByteArray field = bytes(text, length);
    return FieldText::text(field.constData(), field.size());
}

QString text(const char *bytes, int size)
{
    const int length = int(qstrnlen(bytes, uint(qMax(size, 0))));
    // QString::fromUtf8 takes a leading EF BB BF for a byte-order mark and drops it; in a field it is a character.
    if (length >= 3 && qstrncmp(bytes, "\xEF\xBB\xBF", 3) == 0)
        return QChar(0xFEFF) + text(bytes + 3, length - 3);
    return QString::fromUtf8(bytes, length);
}

} // namespace FieldText
