#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace HEXGeneratorParser {

// Read cursor over a profile image: undoes the packing of data bytes into
// words (three data bytes, then a pad byte that is stepped over) and of bit
// fields (least significant bit first). It never reads outside the image it
// was given; a read that would, or a number that does not fit 64 bits, marks
// the image as damaged instead.
class HexBufferRead : public QObject
{
    Q_OBJECT

public:
    HexBufferRead(const unsigned char *imageStart, int imageSize, QObject *parent = nullptr);

    unsigned char readByte();
    bool readBit();
    // n bits packed into ceil(n / 8) bytes, the k-th bit read in bit k % 8 of byte k / 8.
    QByteArray readBits(int n);
    // A little-endian number of the declared type's width, with the type's sign.
    qint64 readNumber(const QString &dataType);
    // The same with the type's width and sign known; the type names the number in a damage report.
    qint64 readNumber(int width, bool isSigned, const QString &dataType);
    // An n-byte text field: the UTF-8 text before the first zero byte.
    QString readString(int n);
    // The data byte n data bytes ahead, without moving.
    unsigned char peekByte(int n) const;

    // Moves to the next word boundary and starts a new struct there.
    void alignToWord();
    // Sum of the bytes read since the struct start, pad bytes included.
    int sumBytesStruct() const;

    int getPosition() const { return position; }
    // No further byte of the image is left to read.
    bool atEnd() const { return position >= size; }
    bool isDamaged() const { return damaged; }
    QString damageReason() const { return reason; }

private:
    static int nextDataPosition(int from);
    void markDamaged(const QString &why);

    const unsigned char *data;
    int size;
    int position = 0;
    int bitIndex = 0;
    int structStart = 0;
    bool damaged = false;
    QString reason;
};

} // namespace HEXGeneratorParser
