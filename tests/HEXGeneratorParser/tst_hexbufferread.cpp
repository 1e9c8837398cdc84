// The read cursor: data bytes around pad bytes, bits, numbers, texts and the image end.

#include "HexBufferRead.h"
#include "TestSupport.h"

#include <QTest>

using HEXGeneratorParser::HexBufferRead;

namespace {

// Data bytes laid into image words: a pad byte after every third.
QByteArray inWords(const QByteArray &dataBytes)
{
    // Pads are appended right after a third byte, even if no data follows.
    QByteArray words;
    for (int index = 0; index < dataBytes.size(); ++index) {
        words.append(dataBytes.at(index));
        if (index % 3 == 2)
            words.append('\0');
    }
    // Fills an unfinished word with FF, including its pad position: 04 03 02 01 becomes 04 03 02
    // 00 01 FF FF FF. A test that read too far would meet FF instead of zeros.
    while (words.size() % 4 != 0)
        words.append('\xFF');
    return words;
}

// The pointer refers to the array's own storage, so the array must outlive its use and stay
// unchanged. That is why the tests keep each image in a named local.
const unsigned char *bytesOf(const QByteArray &bytes)
{
    return reinterpret_cast<const unsigned char *>(bytes.constData());
}

} // namespace

class tst_HexBufferRead : public QObject
{
    Q_OBJECT

private slots:
    void readByteStepsOverPadBytes();
    void readNumber_data();
    void readNumber();
    void numbersBeyondSixtyFourBits_data();
    void numbersBeyondSixtyFourBits();
    void readBitsLeastSignificantFirst();
    void readString_data();
    void readString();
    void workedExample();
    void peekDoesNotMove();
    void neverReadsPastTheImage();
    void wholeByteInsideAPartlyReadByteIsFatal();
};

void tst_HexBufferRead::readByteStepsOverPadBytes()
{
    // Data bytes equal their own image position, and the pads are EE, so a pad taken for data
    // shows up at once.
    const QByteArray image = QByteArray::fromHex("000102EE040506EE0809");
    HexBufferRead cursor(bytesOf(image), image.size());
    QList<int> read;
    for (int count = 0; count < 7; ++count)
        read << cursor.readByte();
    QCOMPARE(read, QList<int>({0, 1, 2, 4, 5, 6, 8}));
    // The position counts pad bytes too: seven data bytes and two pads.
    QCOMPARE(cursor.getPosition(), 9);
    QVERIFY(!cursor.isDamaged());
}

void tst_HexBufferRead::readNumber_data()
{
    QTest::addColumn<QString>("dataType");
    QTest::addColumn<QByteArray>("dataBytes");
    QTest::addColumn<qint64>("number");

    // Numbers are stored lowest byte first, and the type name decides width and sign: the same FF
    // FF is 65535 here and -1 as a two-byte int below.
    QTest::newRow("unsigned short FF FF") << "unsigned short" << QByteArray::fromHex("FFFF") << qint64(65535);
    QTest::newRow("int FF FF") << "int" << QByteArray::fromHex("FFFF") << qint64(-1);
    QTest::newRow("signed char 80") << "signed char" << QByteArray::fromHex("80") << qint64(-128);
    QTest::newRow("char is signed") << "char" << QByteArray::fromHex("FE") << qint64(-2);
    QTest::newRow("unsigned char C8") << "unsigned char" << QByteArray::fromHex("C8") << qint64(200);
    // The fourth byte lies behind the pad: 0x01020304 = 16909060.
    QTest::newRow("long across a pad byte") << "long" << QByteArray::fromHex("04030201") << qint64(16909060);
    QTest::newRow("short FE FF") << "short" << QByteArray::fromHex("FEFF") << qint64(-2);
    QTest::newRow("unsigned long 2^31") << "unsigned long" << QByteArray::fromHex("00000080") << qint64(2147483648);
    QTest::newRow("long long -2") << "long long" << QByteArray::fromHex("FEFFFFFFFFFFFFFF") << qint64(-2);
    QTest::newRow("unsigned long long 2^63 - 1")
        << "unsigned long long" << QByteArray::fromHex("FFFFFFFFFFFFFF7F") << std::numeric_limits<qint64>::max();
    // -(2^63 - 1) is the lowest value accepted; one less is treated as damage by the next test.
    QTest::newRow("long long most negative plus one")
        << "long long" << QByteArray::fromHex("0100000000000080") << -std::numeric_limits<qint64>::max();
}

void tst_HexBufferRead::readNumber()
{
    QFETCH(QString, dataType);
    QFETCH(QByteArray, dataBytes);
    QFETCH(qint64, number);

    const QByteArray image = inWords(dataBytes);
    HexBufferRead cursor(bytesOf(image), image.size());
    QCOMPARE(cursor.readNumber(dataType), number);
    QVERIFY(!cursor.isDamaged());
}

void tst_HexBufferRead::numbersBeyondSixtyFourBits_data()
{
    QTest::addColumn<QString>("dataType");
    QTest::addColumn<QByteArray>("dataBytes");

    QTest::newRow("unsigned long long 2^63") << "unsigned long long" << QByteArray::fromHex("0000000000000080");
    QTest::newRow("unsigned long long all ones") << "unsigned long long" << QByteArray::fromHex("FFFFFFFFFFFFFFFF");
    // This value would fit a qint64, yet it is reported like the two that exceed it.
    QTest::newRow("most negative long long") << "signed long long" << QByteArray::fromHex("0000000000000080");
}

void tst_HexBufferRead::numbersBeyondSixtyFourBits()
{
    QFETCH(QString, dataType);
    QFETCH(QByteArray, dataBytes);

    const QByteArray image = inWords(dataBytes);
    HexBufferRead cursor(bytesOf(image), image.size());
    // Zero is also a valid number, so a caller has to ask isDamaged() to tell the two apart.
    QCOMPARE(cursor.readNumber(dataType), qint64(0));
    QVERIFY(cursor.isDamaged());
    QCOMPARE(cursor.damageReason(), QStringLiteral("a %1 value does not fit 64 bits").arg(dataType));
}

void tst_HexBufferRead::readBitsLeastSignificantFirst()
{
    // 0b00001011, then twenty bits 0A 14 0D after a whole byte F4.
    const QByteArray image = inWords(QByteArray::fromHex("0BF40A140D"));
    // The image is 0B F4 0A 00 14 0D FF FF.
    HexBufferRead cursor(bytesOf(image), image.size());
    QCOMPARE(cursor.readBit(), true);
    QCOMPARE(cursor.readBit(), true);
    QCOMPARE(cursor.readBit(), false);
    // The remaining bits of 0B are 1 0 0 0 0 from the lowest up, which gives 01. They also
    // complete the byte, so the whole-byte read that follows is allowed.
    QCOMPARE(cursor.readBits(5), QByteArray::fromHex("01"));
    QCOMPARE(cursor.readNumber(QStringLiteral("unsigned char")), qint64(0xF4));
    // Takes 0A, steps over the pad, then takes 14 and the low half of 0D. The next four bits are
    // its high half, 0.
    QCOMPARE(cursor.readBits(20), QByteArray::fromHex("0A140D"));
    QCOMPARE(cursor.readBits(4), QByteArray::fromHex("00"));
    QCOMPARE(cursor.readBits(0), QByteArray());
    // Five data bytes and one pad have been passed; reading no bits moved nothing.
    QCOMPARE(cursor.getPosition(), 6);
}

void tst_HexBufferRead::readString_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("text");

    QTest::newRow("text and zeros") << QByteArray::fromHex("4C6900000000") << QStringLiteral("Li");
    QTest::newRow("no zero byte") << QByteArray("Lithium") << QStringLiteral("Lithium");
    QTest::newRow("empty") << QByteArray(4, '\0') << QString();
    // The explicit length keeps the trailing zeros in the field, as a plain C string would end at
    // the first one. Lengths count bytes, not characters: six of text, since the ö takes two, and
    // two zeros.
    QTest::newRow("UTF-8") << QByteArray("Str\xC3\xB6m\0\0", 8) << QStringLiteral("Ström");
    QTest::newRow("bytes after the first zero are dropped") << QByteArray("ab\0cd", 5) << QStringLiteral("ab");
}

void tst_HexBufferRead::readString()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, text);

    const QByteArray image = inWords(field);
    HexBufferRead cursor(bytesOf(image), image.size());
    // The whole field is read, zeros included, but not the FF fill behind it.
    QCOMPARE(cursor.readString(field.size()), text);
    QVERIFY(!cursor.isDamaged());
}

void tst_HexBufferRead::workedExample()
{
    const QByteArray example = QByteArray::fromHex("080255009100" "4C00" "69000000" "00005B00");
    HexBufferRead cursor(bytesOf(example), example.size());
    QCOMPARE(cursor.readNumber(QStringLiteral("unsigned char")), qint64(8));
    QCOMPARE(cursor.readNumber(QStringLiteral("unsigned char")), qint64(2));
    QCOMPARE(cursor.readBit(), true);
    QCOMPARE(cursor.readBit(), false);
    QCOMPARE(cursor.readBit(), true);
    QCOMPARE(cursor.readBit(), false);
    // Four bits of 55 were read singly as 1 0 1 0; the upper four give 5 again.
    QCOMPARE(cursor.readBits(4), QByteArray::fromHex("05"));
    QCOMPARE(cursor.readNumber(QStringLiteral("unsigned int")), qint64(145));
    // The six bytes 4C 69 00 00 00 00 lie across two pads, at positions 6 to 13.
    QCOMPARE(cursor.readString(6), QStringLiteral("Li"));
    // Must be taken before the checksum byte is read, or that byte would be added too: 08 + 02 +
    // 55 + 91 + 4C + 69 = 1A5 in hex.
    QCOMPARE(cursor.sumBytesStruct(), 0x1A5);
    QCOMPARE(cursor.readNumber(QStringLiteral("unsigned char")), qint64(0x5B));
    // The checksum sat at the last data position of its word.
    QCOMPARE(cursor.getPosition(), 16);
    // An already aligned cursor does not skip another word, but the sum starts again for the next
    // struct.
    cursor.alignToWord();
    QCOMPARE(cursor.getPosition(), 16);
    QCOMPARE(cursor.sumBytesStruct(), 0);
    QVERIFY(cursor.atEnd());
    QVERIFY(!cursor.isDamaged());
}

void tst_HexBufferRead::peekDoesNotMove()
{
    const QByteArray image = QByteArray::fromHex("0A0B0C000D0E0F00");
    HexBufferRead cursor(bytesOf(image), image.size());
    QCOMPARE(cursor.peekByte(0), static_cast<unsigned char>(0x0A));
    // The offset counts data bytes, so 3 is the byte behind the pad.
    QCOMPARE(cursor.peekByte(3), static_cast<unsigned char>(0x0D));
    // Only six data bytes exist; peeking past them gives FF.
    QCOMPARE(cursor.peekByte(9), static_cast<unsigned char>(0xFF));
    QCOMPARE(cursor.getPosition(), 0);
}

void tst_HexBufferRead::neverReadsPastTheImage()
{
    // Eight bytes of the buffer, of which the image is only the first word.
    const QByteArray buffer = QByteArray::fromHex("0102030004050600");
    // The length of 4 is the limit, although readable bytes follow: an 04 in a result would mean
    // the limit was ignored.
    HexBufferRead cursor(bytesOf(buffer), 4);
    QCOMPARE(cursor.readNumber(QStringLiteral("unsigned short")), qint64(0x0201));
    QCOMPARE(cursor.readByte(), static_cast<unsigned char>(0x03));
    // Reaching the end exactly is no damage, and the trailing pad does not count as data left to
    // read.
    QVERIFY(cursor.atEnd());
    QVERIFY(!cursor.isDamaged());
    // The first read beyond the end gives FF and marks the cursor as damaged.
    QCOMPARE(cursor.readByte(), static_cast<unsigned char>(0xFF));
    QVERIFY(cursor.isDamaged());
    QCOMPARE(cursor.damageReason(), QStringLiteral("a struct runs past the end of the image"));

    HexBufferRead bits(bytesOf(buffer), 4);
    QCOMPARE(bits.readBits(24), QByteArray::fromHex("010203"));
    QVERIFY(!bits.isDamaged());
    // Bits have the same limit as whole bytes.
    bits.readBit();
    QVERIFY(bits.isDamaged());
    // A byte read bit by bit counts once in the sum, and the failed read adds nothing.
    QCOMPARE(bits.sumBytesStruct(), 1 + 2 + 3);
}

void tst_HexBufferRead::wholeByteInsideAPartlyReadByteIsFatal()
{
    const QByteArray image = QByteArray::fromHex("FF000000");
    HexBufferRead cursor(bytesOf(image), image.size());
    // One bit leaves the byte partly read, so a whole byte may not be taken until the other seven
    // are read.
    cursor.readBit();
    EXPECT_FATAL(cursor.readByte(), "bitIndex == 0");
}

QTEST_MAIN(tst_HexBufferRead)
#include "tst_hexbufferread.moc"
