/*
 * Checks how bootloader frames are encoded and decoded, in memory and without a port. A frame is
 * two bytes 55, the command and data, a checksum and the end byte 04; a 04, 05 or 55 between the
 * start and end bytes is preceded by 05. encode() and decode() wrap the functions under test,
 * while escaped() and checksumOf() work out the expected bytes independently. Most tests send a
 * frame through encode() and then decode(), and expect the original content back.
 */
#include "BootFrame.h"
#include "StdoutCapture.h"

#include <QtTest>

namespace {

// Returns the frame as it would go out, or an empty array when bootEncodeFrame reports length 0
// because the content is too long.
QByteArray encode(const QByteArray &command, const QByteArray &data)
{
    BootFrameBuffer frame;
    const std::size_t length = bootEncodeFrame(reinterpret_cast<const unsigned char *>(command.constData()),
                                               std::size_t(command.size()),
                                               reinterpret_cast<const unsigned char *>(data.constData()),
                                               std::size_t(data.size()), frame);
    return QByteArray(reinterpret_cast<const char *>(frame.data()), int(length));
}

QByteArray escaped(const QByteArray &bytes)
{
    QByteArray wire;
    for (char byte : bytes) {
        if (byte == 0x04 || byte == 0x05 || byte == 0x55)
            wire.append('\x05');
        wire.append(byte);
    }
    return wire;
}

char checksumOf(const QByteArray &bytes)
{
    int sum = 0;
    for (char byte : bytes)
        sum += static_cast<unsigned char>(byte);
    // The checksum brings the sum of all bytes to 0 modulo 256: 01 + FB = FC gives 04.
    return char(-sum);
}

struct Decoded
{
    BootReplyResult result = BOOT_REPLY_REJECTED;
    QByteArray content;
    QByteArray printed;
    bool complete = false;
};

// Runs the completeness check first, because bootDecodeFrame works in place and leaves the
// unescaped content at the start of the same buffer.
Decoded decode(char sentCommand, const QByteArray &wire)
{
    BootFrameBuffer reply;
    reply.fill(0xFF);
    // A wire longer than the reply buffer is cut to fit, so overlong test frames can't write past
    // its end.
    const int length = qMin(wire.size(), int(reply.size()));
    std::copy(wire.constBegin(), wire.constBegin() + length, reply.begin());
    Decoded decoded;
    decoded.complete = bootFrameComplete(reply.data(), std::size_t(length));
    // Stays 0 unless the decoder sets it, so a rejected reply shows up as empty content.
    int count = 0;
    StdoutCapture capture;
    decoded.result = bootDecodeFrame(static_cast<unsigned char>(sentCommand), reply, std::size_t(length), &count);
    decoded.printed = capture.text();
    decoded.content = QByteArray(reinterpret_cast<const char *>(reply.data()), count);
    return decoded;
}

} // namespace

class TestBootFrame : public QObject
{
    Q_OBJECT

private slots:
    void resetFrameIsExact();
    void specialBytesAreEscapedAtEveryPosition_data();
    void specialBytesAreEscapedAtEveryPosition();
    void checksumIsEscaped_data();
    void checksumIsEscaped();
    void sizeLimits_data();
    void sizeLimits();
    void escapedEndByteDoesNotCompleteTheFrame();
    void brokenRepliesAreRejected_data();
    void brokenRepliesAreRejected();
    void replyToAnotherCommandIsSetApart();
};

void TestBootFrame::resetFrameIsExact()
{
    // An empty data part is allowed: the two command bytes 00 00 give checksum 00, and nothing
    // needs escaping.
    QCOMPARE(encode(QByteArray::fromHex("0000"), QByteArray()), QByteArray::fromHex("555500000004"));
}

void TestBootFrame::specialBytesAreEscapedAtEveryPosition_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("data");
    // Neither base holds 04, 05 or 55, so each row has exactly one special byte in its content.
    // Three values at 5 + 8 positions make 39 rows.
    const QByteArray baseCommand = QByteArray::fromHex("0201103901");
    const QByteArray baseData = QByteArray::fromHex("1122334466778899");
    for (char special : {'\x04', '\x05', '\x55'}) {
        for (int at = 0; at < baseCommand.size(); ++at) {
            QByteArray command = baseCommand;
            command[at] = special;
            QTest::addRow("%02x in command byte %d", special, at) << command << baseData;
        }
        for (int at = 0; at < baseData.size(); ++at) {
            QByteArray data = baseData;
            data[at] = special;
            QTest::addRow("%02x in data byte %d", special, at) << baseCommand << data;
        }
    }
}

void TestBootFrame::specialBytesAreEscapedAtEveryPosition()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, data);
    const QByteArray content = command + data;
    const QByteArray wire = encode(command, data);
    // The checksum is taken over the unescaped content and then escaped along with it. The start
    // bytes and the end byte stay as they are.
    QCOMPARE(wire, QByteArray("\x55\x55") + escaped(content + checksumOf(content)) + '\x04');

    const Decoded decoded = decode(command.at(0), wire);
    QVERIFY(decoded.complete);
    QCOMPARE(decoded.result, BOOT_REPLY_VALID);
    QCOMPARE(decoded.content, content);
    QCOMPARE(decoded.printed, QByteArray());
}

void TestBootFrame::checksumIsEscaped_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("wire");
    // Content summing to FC, FB and AB: checksums 04, 05 and 55.
    QTest::newRow("04") << QByteArray::fromHex("01FB") << QByteArray::fromHex("555501FB050404");
    QTest::newRow("05") << QByteArray::fromHex("01FA") << QByteArray::fromHex("555501FA050504");
    QTest::newRow("55") << QByteArray::fromHex("01AA") << QByteArray::fromHex("555501AA055504");
}

void TestBootFrame::checksumIsEscaped()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, wire);
    QCOMPARE(encode(content.left(1), content.mid(1)), wire);
    const Decoded decoded = decode(content.at(0), wire);
    QVERIFY(decoded.complete);
    QCOMPARE(decoded.result, BOOT_REPLY_VALID);
    QCOMPARE(decoded.content, content);
}

void TestBootFrame::sizeLimits_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("length");
    // Start bytes and escaped command bytes: at most 263; everything before the checksum: at most 524.
    QTest::newRow("command of 261 bytes") << QByteArray(261, '\x01') << QByteArray() << 265;
    QTest::newRow("command of 262 bytes") << QByteArray(262, '\x01') << QByteArray() << 0;
    // The limit counts escaped bytes: 1 + 130 * 2 = 261 passes, while 1 + 131 * 2 = 263 makes 265
    // with the start bytes and is refused.
    QTest::newRow("escaped command of 261 bytes")
        << QByteArray(1, '\x01') + QByteArray(130, '\x55') << QByteArray() << 265;
    QTest::newRow("escaped command of 263 bytes")
        << QByteArray(1, '\x01') + QByteArray(131, '\x55') << QByteArray() << 0;
    QTest::newRow("body of 524 bytes") << QByteArray(5, '\x02') << QByteArray(517, '\x11') << 526;
    QTest::newRow("body of 525 bytes") << QByteArray(5, '\x02') << QByteArray(518, '\x11') << 0;
    QTest::newRow("escaped row of 256 bytes")
        << QByteArray::fromHex("0201000000") << QByteArray(256, '\x05') << 2 + 5 + 512 + 2;
    // 2 + 5 + 258 * 2 + 1 = 524, exactly the limit; one more plain byte is refused.
    QTest::newRow("escaped body of 524 bytes")
        << QByteArray::fromHex("0201000000") << QByteArray(258, '\x04') + QByteArray(1, '\x11') << 526;
    QTest::newRow("escaped body of 525 bytes")
        << QByteArray::fromHex("0201000000") << QByteArray(258, '\x04') + QByteArray(2, '\x11') << 0;
}

void TestBootFrame::sizeLimits()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, data);
    QFETCH(int, length);
    const QByteArray wire = encode(command, data);
    QCOMPARE(wire.size(), length);
    if (length > 0)
        QCOMPARE(wire.right(1), QByteArray("\x04"));
}

void TestBootFrame::escapedEndByteDoesNotCompleteTheFrame()
{
    // The data end in 04, sent as 05 04: that 04 is no end byte.
    const QByteArray wire = encode(QByteArray::fromHex("01"), QByteArray::fromHex("2204"));
    QCOMPARE(wire, QByteArray::fromHex("5555012205" "04D904"));
    // Every shorter prefix must count as unfinished. Length 6 is the telling one, as it ends in 05
    // 04; a reader stopping there would lose the checksum.
    for (int length = 0; length < wire.size(); ++length)
        QVERIFY2(!bootFrameComplete(reinterpret_cast<const unsigned char *>(wire.constData()), std::size_t(length)),
                 qPrintable(QString::number(length)));
    const Decoded decoded = decode(0x01, wire);
    QVERIFY(decoded.complete);
    QCOMPARE(decoded.content, QByteArray::fromHex("012204"));
}

void TestBootFrame::brokenRepliesAreRejected_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QByteArray>("message");
    const QByteArray sound = encode(QByteArray::fromHex("0110"), QByteArray::fromHex("AABB"));
    QByteArray badChecksum = sound;
    // The checksum is the byte before the end byte: 01 + 10 + AA + BB leaves 76, so it is 8A.
    // Neither 8A nor the altered 8B needs an escape, so the rest of the frame stays intact.
    badChecksum[badChecksum.size() - 2] = char(badChecksum.at(badChecksum.size() - 2) + 1);
    QTest::newRow("checksum off by one") << badChecksum << QByteArray("checksum error: ");
    QByteArray noStart = sound;
    noStart[0] = '\x54';
    QTest::newRow("first start byte wrong") << noStart << QByteArray("\nno stx char!");
    QByteArray noSecondStart = sound;
    noSecondStart[1] = '\x00';
    QTest::newRow("second start byte wrong") << noSecondStart << QByteArray("\nno second stx char!");
    QTest::newRow("no end byte") << sound.chopped(1) + '\x07' << QByteArray("\nno ending char!");
    // Between the start and end bytes there is only an escaped 04, which is taken as the checksum
    // and leaves no content.
    QTest::newRow("only a checksum") << QByteArray::fromHex("5555050404") << QByteArray("no data!");
    // Escaping doubles the 262 bytes of 05, so the frame has 2 + 1 + 524 + 1 + 1 = 529 bytes.
    const QByteArray long_ = QByteArray(1, '\x01') + QByteArray(262, '\x05');
    QTest::newRow("longer than 526 bytes")
        << QByteArray("\x55\x55") + escaped(long_ + checksumOf(long_)) + '\x04' << QByteArray("no data!");
}

void TestBootFrame::brokenRepliesAreRejected()
{
    QFETCH(QByteArray, wire);
    QFETCH(QByteArray, message);
    const Decoded decoded = decode(0x01, wire);
    QCOMPARE(decoded.result, BOOT_REPLY_REJECTED);
    QVERIFY2(decoded.printed.contains(message), decoded.printed.constData());
    QCOMPARE(decoded.content, QByteArray());
}

void TestBootFrame::replyToAnotherCommandIsSetApart()
{
    // The frame itself is intact and only its code differs from the one sent, so it gets its own
    // result. This lets a caller tell a refusal from a damaged reply.
    const Decoded decoded = decode(0x02, encode(QByteArray::fromHex("03"), QByteArray()));
    QCOMPARE(decoded.result, BOOT_REPLY_OTHER_COMMAND);
    QCOMPARE(decoded.printed, QByteArray("cmd does not match!\n2 != 3\n"));
}

QTEST_GUILESS_MAIN(TestBootFrame)
#include "tst_bootframe.moc"
