/*
 * Runs the bootloader commands against a simulated charger and checks the result codes, the text
 * printed and the charger's own memory. Before each test function and each data row, init() plugs
 * in a new charger with its port open, so memory and modes set by one test don't reach the next.
 * Tests prepare the charger through charger().state(), send commands through CHARGER_PORT and
 * share m_reply as the reply buffer, so a reply has to be used before the next command goes out. A
 * flash address stands for two bytes: byte offsets into an image are twice the address.
 */
#include "AttachedCharger.h"
#include "BootCommands.h"
#include "OwnTerminal.h"
#include "StdoutCapture.h"
#include "hexfile.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

#include <thread>

namespace {

// The area spans 0x400 addresses of two bytes each, hence the 2048 bytes: 8 rows of 256 bytes, or
// 4 erase pages. PROFILE_END is the first address after it.
constexpr std::uint32_t PROFILE_START = 0x9C00;
constexpr std::uint32_t PROFILE_END = 0xA000;
constexpr int PROFILE_BYTES = 2048;
// Where the area starts in an image of the whole flash: 0x9C00 * 2 = byte 0x13800.
constexpr int PROFILE_OFFSET = int(PROFILE_START) * 2;
constexpr int ROW_BYTES = 256;
constexpr int ROW_WORDS = ROW_BYTES / 4;
// Address step from one row to the next: 256 bytes cover 0x80 addresses, so the second profile row
// starts at 0x9C80.
constexpr std::uint32_t ROW_ADDRESSES = ROW_BYTES / 2;
constexpr std::uint32_t PAGE = 0x100;

// A profile area with every byte value, 04, 05 and 55 among them, the fourth byte of each word 00.
QByteArray profileImage()
{
    QByteArray image(PROFILE_BYTES, '\0');
    // The pattern repeats after 251 bytes, not 256, so the rows differ from one another: row 0
    // starts with 1, row 1 with (256 * 7 + 1) % 251 = 36. A row stored at a wrong address
    // therefore shows up in a comparison.
    for (int i = 0; i < image.size(); ++i)
        image[i] = i % 4 == 3 ? '\0' : char((i * 7 + 1) % 251);
    return image;
}

// The whole flash as the flasher's HEX files lay it out, blank but for `bytes` at `offset`.
QByteArray flashWith(const QByteArray &bytes, int offset)
{
    QByteArray flash = ChargerState::blank(ChargerState::FLASH_BYTES);
    // Replaces as many bytes as it inserts, so the image keeps its length provided `bytes` ends
    // within the flash.
    flash.replace(offset, bytes.size(), bytes);
    return flash;
}

const unsigned char *bytesOf(const QByteArray &bytes)
{
    return reinterpret_cast<const unsigned char *>(bytes.constData());
}

// `count` is the reply length as bootReadRow returns it, head included. Cutting the head off
// leaves the bytes of the row.
QByteArray dataOf(const BootFrameBuffer &reply, int count)
{
    return QByteArray(reinterpret_cast<const char *>(reply.data()), count).mid(int(BOOT_READ_REPLY_HEAD));
}

} // namespace

class TestBootCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void syncAnswersWithTheBootloaderVersion();
    void syncGivesUpAfterThirtySeconds();
    void syncSpinnerStaysSlowAgainstAFlood();
    void versionCommandAnswers();
    void command08AnswersItsCode();
    void resetLeavesBootloaderMode();
    void nothingAnswersOutsideBootloaderMode();
    void wholeProfileAreaWrittenThenReadMatchesByteForByte();
    void flasherEraseIsSeenByTheBootloader();
    void eraseAreaGoesOutInChunksOf255Pages();
    void eraseRangeOfMoreThan255PagesIsSplit();
    void eraseRangeOfNoLengthIsRefused();
    void commandsTheChargerRefusesAnswerAnotherCode_data();
    void commandsTheChargerRefusesAnswerAnotherCode();
    void addressesAboveSixteenBitsAreSentWhole();
    void verifyFailureShowsTheRow();
    void verifyPastTheEndOfFlashFails();
    void verifySkipsRowsOfFillerOnly();
    void verifyReadsEveryRowOfAFillerTooWideToLayOut_data();
    void verifyReadsEveryRowOfAFillerTooWideToLayOut();
    void eepromRowsRoundTrip();
    void brokenRepliesFailTheCommand_data();
    void brokenRepliesFailTheCommand();
    void syncThroughAnEchoingLink();
    void echoedFramesAreSkipped();

private:
    SimulatedCharger &charger() { return *m_attached->charger; }
    int writeProfileArea(const QByteArray &image, const DeviceRecord &record);
    QByteArray readProfileArea(const DeviceRecord &record);
    // Closes our port and runs the installed flasher stand-in on it; its exit code.
    int runFlasher(const QStringList &command);

    std::unique_ptr<AttachedCharger> m_attached;
    BootFrameBuffer m_reply;
};

void TestBootCommands::init()
{
    m_attached = std::make_unique<AttachedCharger>();
    QVERIFY(m_attached->plugIn());
}

void TestBootCommands::cleanup()
{
    // ~AttachedCharger closes the port in its body, and only then is the SimulatedCharger member
    // destroyed, so the port never outlives the charger it is open on.
    m_attached.reset();
}

// Writes row by row from PROFILE_START and stops at the first result other than BOOT_DONE, which
// it returns. The image must be a whole number of rows, as each write is handed a pointer to a
// full 256 bytes.
int TestBootCommands::writeProfileArea(const QByteArray &image, const DeviceRecord &record)
{
    for (int row = 0; row * ROW_BYTES < image.size(); ++row) {
        const int result = bootWriteRow(bytesOf(image) + row * ROW_BYTES, m_reply, record,
                                        PROFILE_START + std::uint32_t(row) * ROW_ADDRESSES, CHARGER_PORT, false);
        if (result != BOOT_DONE)
            return result;
    }
    return BOOT_DONE;
}

QByteArray TestBootCommands::readProfileArea(const DeviceRecord &record)
{
    QByteArray read;
    for (std::uint32_t address = PROFILE_START; address < PROFILE_END; address += ROW_ADDRESSES) {
        // The upper address part is 0 because the whole area lies below 0x10000.
        const int count = bootReadRow(m_reply, ROW_WORDS, address, 0, CHARGER_PORT, false, record);
        // A short or failed read gives an empty array, which can't equal the 2048 bytes the
        // callers expect, so their comparison fails.
        if (count != int(BOOT_READ_REPLY_HEAD) + ROW_BYTES)
            return QByteArray();
        read += dataOf(m_reply, count);
    }
    return read;
}

int TestBootCommands::runFlasher(const QStringList &command)
{
    // The flasher opens the same device by its path, so our side lets go of it first. The port
    // stays closed afterwards: a test that goes on sending commands must call m_attached->open()
    // again.
    comClose(CHARGER_PORT);
    QProcess flasher;
    // Relative file names in a command, such as read.hex, end up in the charger's data directory,
    // where the tests look for them.
    flasher.setWorkingDirectory(charger().dataDir());
    flasher.start(QDir(charger().dataDir()).filePath(QStringLiteral("vrel.exe")),
                  QStringList{QStringLiteral("-s"), charger().devicePath(), QStringLiteral("-h"), QStringLiteral("-V")}
                      + command);
    // -1 stands for a flasher that didn't start, ran longer than 20 seconds or crashed, and keeps
    // these apart from the exit code 0 the callers ask for.
    if (!flasher.waitForFinished(20000) || flasher.exitStatus() != QProcess::NormalExit)
        return -1;
    return flasher.exitCode();
}

void TestBootCommands::syncAnswersWithTheBootloaderVersion()
{
    unsigned char answer[2] = {0, 0};
    QCOMPARE(bootSync(CHARGER_PORT, answer), 0);
    QCOMPARE(int(answer[0]), 2);
    QCOMPARE(int(answer[1]), 10);
    // Synchronised, the frames follow; after them the bootloader syncs again.
    QCOMPARE(bootCommand0002(m_reply, CHARGER_PORT, chargerDevice()), 4);
    // Cleared so that the 10 compared below must come from the second synchronisation and not from
    // the first.
    answer[1] = 0;
    QCOMPARE(bootSync(CHARGER_PORT, answer), 0);
    QCOMPARE(int(answer[1]), 10);
}

void TestBootCommands::syncGivesUpAfterThirtySeconds()
{
    // Out of bootloader mode the charger leaves the synchronisation unanswered, so bootSync has to
    // end by itself with its timeout code.
    charger().state().setBootloaderMode(false);
    unsigned char answer[2] = {0, 0};
    QCOMPARE(bootSync(CHARGER_PORT, answer), BOOT_SYNC_TIMEOUT);
}

// A peer that never stops sending gets the spinner a few times a second, not
// once for every read.
void TestBootCommands::syncSpinnerStaysSlowAgainstAFlood()
{
    constexpr int FLOODED_PORT = 4;
    constexpr int SPINNER_STEP_MS = 250;
    const OwnTerminal peer(QStringLiteral("COM9"));
    QVERIFY(peer.isValid());
    QCOMPARE(comOpen(FLOODED_PORT, 115200, QFile::encodeName(peer.path()).constData()), 0);
    // The peer sends noise for one second and then the answer that ends the synchronisation: the
    // letters CA followed by the version bytes 2 and 10. The thread holds `peer` by reference, so
    // it must be joined before `peer` goes out of scope.
    std::thread flood([&peer] {
        const QByteArray noise(64, 'x');
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (std::chrono::steady_clock::now() < until && peer.send(noise)) {
        }
        peer.send(QByteArray("CA\x02\x0a"));
    });
    StdoutCapture capture;
    QElapsedTimer syncing;
    syncing.start();
    unsigned char answer[2] = {0, 0};
    const int result = bootSync(FLOODED_PORT, answer);
    const qint64 syncedMs = syncing.elapsed();
    // Joined before any further check: a failing QCOMPARE returns from the function at once, and
    // destroying a std::thread that is still joinable terminates the program.
    flood.join();
    comClose(FLOODED_PORT);
    const QByteArray printed = capture.text();

    QCOMPARE(result, 0);
    QCOMPARE(int(answer[1]), 10);
    // Each turn of the spinner is counted as four backspaces. At one turn per 250 ms plus the
    // first, a synchronisation of 1100 ms may show 1100 / 250 + 1 = 5 turns.
    const int spins = printed.count('\b') / 4;
    QVERIFY(spins >= 1);
    QVERIFY2(spins <= syncedMs / SPINNER_STEP_MS + 1,
             qPrintable(QStringLiteral("%1 spins in %2 ms").arg(spins).arg(syncedMs)));
}

void TestBootCommands::versionCommandAnswers()
{
    QCOMPARE(bootCommand0002(m_reply, CHARGER_PORT, chargerDevice()), 4);
    // The reply repeats the command 00 02 and then carries the version bytes 02 0A, the same 2 and
    // 10 that bootSync hands back.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(m_reply.data()), 4), QByteArray::fromHex("0002020A"));
}

void TestBootCommands::command08AnswersItsCode()
{
    QCOMPARE(bootCommand08(m_reply, CHARGER_PORT, chargerDevice()), 0x08);
}

void TestBootCommands::resetLeavesBootloaderMode()
{
    QCOMPARE(bootReset(CHARGER_PORT), 1);
    // Polled for up to 10 seconds, because bootReset can return before the charger has dealt with
    // the command.
    QTRY_COMPARE_WITH_TIMEOUT(charger().state().resetCount(), 1, 10000);
    QVERIFY(!charger().state().bootloaderMode());
}

void TestBootCommands::nothingAnswersOutsideBootloaderMode()
{
    charger().state().setBootloaderMode(false);
    StdoutCapture capture;
    QCOMPARE(bootCommand0002(m_reply, CHARGER_PORT, chargerDevice()), 0);
    QCOMPARE(bootReadRow(m_reply, ROW_WORDS, PROFILE_START, 0, CHARGER_PORT, false, chargerDevice()), BOOT_READ_FAILED);
    // Comparing the whole text shows one timeout message per command, with the extra line coming
    // from the read only.
    QCOMPARE(capture.text(), QByteArray("\nTimeout!\n\nTimeout!\nFlash Read command receive failed!\n"));
}

void TestBootCommands::wholeProfileAreaWrittenThenReadMatchesByteForByte()
{
    const DeviceRecord record = chargerDevice();
    const QByteArray image = profileImage();
    // Memory starts as zeros, not blank, so the blank area found after the erase can only come
    // from the erase.
    QVERIFY(charger().state().setMemory(QByteArray(ChargerState::FLASH_BYTES, '\0')));
    QCOMPARE(bootEraseRange(m_reply, CHARGER_PORT, record, PROFILE_START, PROFILE_END), int(BOOT_DONE));
    QCOMPARE(charger().state().read(PROFILE_START, PROFILE_END), ChargerState::blank(PROFILE_BYTES));
    QCOMPARE(writeProfileArea(image, record), int(BOOT_DONE));

    QCOMPARE(readProfileArea(record), image);
    const QByteArray flash = flashWith(image, PROFILE_OFFSET);
    // bootVerify takes an image that starts at address 0, not at the first address verified, which
    // is why the profile is laid into a whole flash first.
    QCOMPARE(bootVerify(PROFILE_START, PROFILE_END, bytesOf(flash), std::size_t(flash.size()), CHARGER_PORT, ROW_BYTES,
                        false, record),
             int(BOOT_VERIFY_EQUAL));
    QCOMPARE(charger().state().read(PROFILE_START, PROFILE_END), image);

    // The flasher stand-in reads the same memory.
    QCOMPARE(runFlasher({QStringLiteral("-l"), QStringLiteral("0x9C00"), QStringLiteral("0xA000"),
                         QStringLiteral("read.hex")}),
             0);
    // The HEX reader gets buffers of its full flash and EEPROM sizes, since it places data by
    // address and not from the start of the buffer.
    QByteArray readBack(int(INTEL_HEX_FLASH_BUFFER_SIZE), '\0');
    QByteArray eeprom(int(INTEL_HEX_EEPROM_BUFFER_SIZE), '\0');
    FILE *file = std::fopen(QFile::encodeName(QDir(charger().dataDir()).filePath(QStringLiteral("read.hex"))), "rb");
    QVERIFY(file);
    bool eepromUsed = false;
    std::uint32_t highest = 0;
    const int end = readIntelHexFile(reinterpret_cast<unsigned char *>(readBack.data()),
                                     reinterpret_cast<unsigned char *>(eeprom.data()), file, &eepromUsed, &highest, 0, 0);
    std::fclose(file);
    // The reader returns the end of the data as a byte offset: 0x13800 + 0x800 = 0x14000, twice
    // the end address 0xA000.
    QCOMPARE(end, PROFILE_OFFSET + PROFILE_BYTES);
    QCOMPARE(readBack.mid(PROFILE_OFFSET, PROFILE_BYTES), image);
}

void TestBootCommands::flasherEraseIsSeenByTheBootloader()
{
    const DeviceRecord record = chargerDevice();
    QCOMPARE(writeProfileArea(profileImage(), record), int(BOOT_DONE));
    QCOMPARE(runFlasher({QStringLiteral("-E"), QStringLiteral("0x9C00"), QStringLiteral("0xA000")}), 0);
    // runFlasher left our port closed, and the read below needs it.
    QCOMPARE(m_attached->open(), 0);
    QCOMPARE(readProfileArea(record), ChargerState::blank(PROFILE_BYTES));
}

void TestBootCommands::eraseAreaGoesOutInChunksOf255Pages()
{
    DeviceRecord record = chargerDevice();
    // 256 pages, one more than a single chunk holds: the first 255 reach from 0x400 to 0x400 +
    // 0xFF00 = 0x10300, which leaves one page up to 0x10400. The printed counts and addresses are
    // hexadecimal.
    record.eraseEnd = int(record.eraseStart + 256 * PAGE);
    QVERIFY(charger().state().setMemory(QByteArray(ChargerState::FLASH_BYTES, '\0')));
    StdoutCapture capture;
    QCOMPARE(bootEraseArea(m_reply, CHARGER_PORT, record), int(BOOT_DONE));
    QCOMPARE(capture.text(), QByteArray("\nErasing ff pages from 400 to 10300\nErasing 1 pages from 10300 to 10400"));
    const ChargerState state = charger().state();
    QCOMPARE(state.read(0x400, 0x10400), ChargerState::blank(0x20000));
    // The words on either side of the area must still be zero, which proves that neither chunk
    // reaches beyond its limits.
    QCOMPARE(state.read(0x10400, 0x10402), QByteArray(4, '\0'));
    QCOMPARE(state.read(0x3FE, 0x400), QByteArray(4, '\0'));
}

void TestBootCommands::eraseRangeOfMoreThan255PagesIsSplit()
{
    // 300 pages end at 0x400 + 0x12C00 = 0x13000. With at most 255 in a chunk, 45 are left for a
    // second one.
    const std::uint32_t end = 0x400 + 300 * PAGE;
    QVERIFY(charger().state().setMemory(QByteArray(ChargerState::FLASH_BYTES, '\0')));
    // Given in either order.
    QCOMPARE(bootEraseRange(m_reply, CHARGER_PORT, chargerDevice(), end, 0x400), int(BOOT_DONE));
    QCOMPARE(charger().state().read(0x400, end), ChargerState::blank(int(end - 0x400) * 2));
    QCOMPARE(charger().state().read(end, end + 2), QByteArray(4, '\0'));
}

void TestBootCommands::eraseRangeOfNoLengthIsRefused()
{
    // Equal addresses get a result code of their own, so a caller can tell an empty range from a
    // failed erase.
    QCOMPARE(bootEraseRange(m_reply, CHARGER_PORT, chargerDevice(), PROFILE_START, PROFILE_START),
             int(BOOT_SAME_ADDRESSES));
}

void TestBootCommands::commandsTheChargerRefusesAnswerAnotherCode_data()
{
    QTest::addColumn<bool>("erase");
    QTest::addColumn<QByteArray>("message");
    // The message shows the code sent, 3 for erase or 2 for write, against the 255 the charger
    // answers when it refuses. Only the erase adds a line of its own.
    QTest::newRow("erase past the end of flash") << true << QByteArray("cmd does not match!\n3 != 255\nErase command failed!\n");
    QTest::newRow("write past the end of flash") << false << QByteArray("cmd does not match!\n2 != 255\n");
}

void TestBootCommands::commandsTheChargerRefusesAnswerAnotherCode()
{
    QFETCH(bool, erase);
    QFETCH(QByteArray, message);
    const QByteArray row(ROW_BYTES, '\x11');
    StdoutCapture capture;
    // The erase covers the last page of flash and one page beyond it, so a range that is only
    // partly outside is refused too. The write starts at the first address after the flash.
    const int result = erase
        ? bootEraseRange(m_reply, CHARGER_PORT, chargerDevice(), ChargerState::FLASH_WORD_ADDRESSES - PAGE,
                         ChargerState::FLASH_WORD_ADDRESSES + PAGE)
        : bootWriteRow(bytesOf(row), m_reply, chargerDevice(), ChargerState::FLASH_WORD_ADDRESSES, CHARGER_PORT, false);
    QCOMPARE(result, int(BOOT_REFUSED));
    QCOMPARE(capture.text(), message);
}

void TestBootCommands::addressesAboveSixteenBitsAreSentWhole()
{
    const DeviceRecord record = chargerDevice();
    // Without bit 16 this address becomes 0x7E00, which is a valid flash address as well. Zeros
    // are put there, so losing the upper part would return wrong bytes instead of an error.
    const std::uint32_t high = 0x17E00;
    const QByteArray rows = profileImage().left(2 * ROW_BYTES);
    // The same addresses without bit 16 hold other bytes.
    const QByteArray flash = flashWith(rows, int(high) * 2);
    QVERIFY(charger().state().setMemory(QByteArray(flash).replace(int(high - 0x10000) * 2, rows.size(),
                                                                 QByteArray(rows.size(), '\0'))));

    // bootReadRow takes the address in two parts, here 0x7E00 and 1, while bootVerify below takes
    // it whole and has to split it itself.
    const int count = bootReadRow(m_reply, ROW_WORDS, high & 0xFFFF, high >> 16, CHARGER_PORT, false, record);
    QCOMPARE(count, int(BOOT_READ_REPLY_HEAD) + ROW_BYTES);
    QCOMPARE(dataOf(m_reply, count), rows.left(ROW_BYTES));
    QCOMPARE(bootVerify(high, high + 2 * ROW_ADDRESSES, bytesOf(flash), std::size_t(flash.size()), CHARGER_PORT,
                        ROW_BYTES, false, record),
             int(BOOT_VERIFY_EQUAL));
}

void TestBootCommands::verifyFailureShowsTheRow()
{
    const DeviceRecord record = chargerDevice();
    const QByteArray image = profileImage();
    QVERIFY(charger().state().setMemory(flashWith(image, PROFILE_OFFSET)));
    QByteArray expected = flashWith(image, PROFILE_OFFSET);
    // Byte 5 of the second row, so the failure is reported at 0x9C00 + 0x80 = 9c80. The row size
    // in the message is hexadecimal too: 100 is 256 bytes.
    const int differing = PROFILE_OFFSET + ROW_BYTES + 5;
    expected[differing] = char(expected.at(differing) ^ 0x01);
    StdoutCapture capture;
    QCOMPARE(bootVerify(PROFILE_START, PROFILE_END, bytesOf(expected), std::size_t(expected.size()), CHARGER_PORT,
                        ROW_BYTES, false, record),
             int(BOOT_VERIFY_DIFFERENT));
    const QByteArray printed = capture.text();
    QVERIFY2(printed.contains("\nverify fail at row address 9c80 with rowsize 100 at byte 5!"), printed.constData());
    // Builds one line of the listing: the byte in flash, the relation, then the byte expected.
    // Going through unsigned char keeps values from 80 up from printing as negative numbers.
    const auto line = [&](int at, const char *relation) {
        return QByteArray("\n") + QByteArray::number(static_cast<unsigned char>(image.at(ROW_BYTES + at)), 16) + relation
            + QByteArray::number(static_cast<unsigned char>(expected.at(PROFILE_OFFSET + ROW_BYTES + at)), 16);
    };
    // The relation turns to != at the first difference and stays so for the rest of the row, even
    // where the bytes agree: 40 = 40, 47 != 46, 4e != 4e.
    QVERIFY(printed.contains(line(4, " = ") + line(5, " != ") + line(6, " != ")));
    QVERIFY(printed.endsWith(line(ROW_BYTES - 1, " != ") + "\n"));
}

void TestBootCommands::verifyPastTheEndOfFlashFails()
{
    const DeviceRecord record = chargerDevice();
    const std::uint32_t start = ChargerState::FLASH_WORD_ADDRESSES - ROW_ADDRESSES;
    QByteArray expected = ChargerState::blank(ChargerState::FLASH_BYTES + 4 * ROW_BYTES);
    // Zeros in the last row of flash and in the first row beyond it. Were they blank, both rows
    // would be skipped as filler and the missing memory would go unnoticed.
    expected.replace(int(start) * 2, 2 * ROW_BYTES, QByteArray(2 * ROW_BYTES, '\0'));
    QVERIFY(charger().state().setMemory(expected.left(ChargerState::FLASH_BYTES)));
    StdoutCapture capture;
    QCOMPARE(bootVerify(start, start + 2 * ROW_ADDRESSES, bytesOf(expected), std::size_t(expected.size()),
                        CHARGER_PORT, ROW_BYTES, false, record),
             int(BOOT_VERIFY_NOTHING_RETURNED));
    QVERIFY(capture.text().endsWith("Written flash ends at word address 18000, verify failure!\n"));
}

void TestBootCommands::verifySkipsRowsOfFillerOnly()
{
    // Nothing would answer a read: a blank image is verified without one.
    charger().state().setBootloaderMode(false);
    // With the bootloader silent, a single read would time out and fail the verification, so
    // BOOT_VERIFY_EQUAL proves that no row was read.
    const QByteArray blank = ChargerState::blank(ChargerState::FLASH_BYTES);
    StdoutCapture capture;
    QCOMPARE(bootVerify(PROFILE_START, PROFILE_END, bytesOf(blank), std::size_t(blank.size()), CHARGER_PORT,
                        ROW_BYTES, false, chargerDevice()),
             int(BOOT_VERIFY_EQUAL));
    QVERIFY(capture.text().startsWith("Verify Progress  97%"));
}

// The record takes filler sizes above 4, which no row can be compared with:
// every row is then read, and a difference still found.
void TestBootCommands::verifyReadsEveryRowOfAFillerTooWideToLayOut_data()
{
    QTest::addColumn<int>("fillerSize");
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("result");
    for (int fillerSize : {5, 8}) {
        const QByteArray size = QByteArray::number(fillerSize);
        QTest::newRow("filler " + size + ", image written") << fillerSize << true << int(BOOT_VERIFY_EQUAL);
        QTest::newRow("filler " + size + ", flash blank") << fillerSize << false << int(BOOT_VERIFY_DIFFERENT);
    }
}

void TestBootCommands::verifyReadsEveryRowOfAFillerTooWideToLayOut()
{
    QFETCH(int, fillerSize);
    QFETCH(bool, written);
    QFETCH(int, result);
    DeviceRecord record = chargerDevice();
    record.flashFillerSize = fillerSize;
    const QByteArray image = flashWith(profileImage(), PROFILE_OFFSET);
    // With the flash blank, the profile rows of the image differ from it, and verification must
    // report that even though it can't recognise filler.
    QVERIFY(charger().state().setMemory(written ? image : ChargerState::blank(ChargerState::FLASH_BYTES)));
    StdoutCapture capture;
    QCOMPARE(bootVerify(PROFILE_START, PROFILE_END, bytesOf(image), std::size_t(image.size()), CHARGER_PORT,
                        ROW_BYTES, false, record),
             result);
}

void TestBootCommands::eepromRowsRoundTrip()
{
    const DeviceRecord record = chargerDevice();
    const QByteArray row = profileImage().left(record.eepromRowSize);
    const std::uint32_t address = 0x40;
    QCOMPARE(bootWriteRow(bytesOf(row), m_reply, record, address, CHARGER_PORT, true), int(BOOT_DONE));
    // EEPROM addresses count single bytes, so 0x40 is also the byte offset; there is no doubling
    // as with flash.
    QCOMPARE(charger().state().eeprom().mid(int(address), row.size()), row);

    // The length is given in words: 32 bytes are 16 EEPROM words of two bytes.
    const int count = bootReadRow(m_reply, row.size() / 2, address, 0, CHARGER_PORT, true, record);
    QCOMPARE(count, int(BOOT_READ_REPLY_HEAD) + row.size());
    QCOMPARE(dataOf(m_reply, count), row);
    // Everything but the written row is FF, the filler of the EEPROM record, so that row is the
    // only one of the eight in 0 to 0x100 with contents to compare.
    QByteArray image(ChargerState::EEPROM_BYTES, '\xFF');
    image.replace(int(address), row.size(), row);
    QCOMPARE(bootVerify(0, 0x100, bytesOf(image), std::size_t(image.size()), CHARGER_PORT, record.eepromRowSize, true,
                        record),
             int(BOOT_VERIFY_EQUAL));
}

void TestBootCommands::brokenRepliesFailTheCommand_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("checksum error on a read") << "checksum" << false << BOOT_READ_FAILED
                                              << QByteArray("checksum error: ");
    QTest::newRow("checksum error on a write") << "checksum" << true << int(BOOT_FAILED)
                                               << QByteArray("checksum error: ");
    QTest::newRow("wrong start byte") << "start" << false << BOOT_READ_FAILED << QByteArray("\nno stx char!");
    QTest::newRow("no reply") << "silent" << false << BOOT_READ_FAILED << QByteArray("\nTimeout!\n");
    // The faulty reply carries the command code with 128 added: 1 becomes 129, 2 becomes 130. A
    // read reports this as a plain failure, a write as BOOT_REFUSED.
    QTest::newRow("reply to another command, read") << "command" << false << BOOT_READ_FAILED
                                                    << QByteArray("cmd does not match!\n1 != 129\n");
    QTest::newRow("reply to another command, write") << "command" << true << int(BOOT_REFUSED)
                                                     << QByteArray("cmd does not match!\n2 != 130\n");
}

void TestBootCommands::brokenRepliesFailTheCommand()
{
    QFETCH(QString, fault);
    QFETCH(bool, write);
    QFETCH(int, result);
    QFETCH(QByteArray, message);
    const DeviceRecord record = chargerDevice();
    const QByteArray row(ROW_BYTES, '\0');
    // Queued before the command, as the fault spoils the reply to the next one. It is used up by
    // that reply, which the final bootCommand08 confirms.
    charger().queueBootloaderFault(fault);
    StdoutCapture capture;
    const int got = write ? bootWriteRow(bytesOf(row), m_reply, record, PROFILE_START, CHARGER_PORT, false)
                          : bootReadRow(m_reply, ROW_WORDS, PROFILE_START, 0, CHARGER_PORT, false, record);
    const QByteArray printed = capture.text();
    QCOMPARE(got, result);
    QVERIFY2(printed.contains(message), printed.constData());
    // The next command is answered soundly.
    QCOMPARE(bootCommand08(m_reply, CHARGER_PORT, record), 0x08);
}

void TestBootCommands::syncThroughAnEchoingLink()
{
    charger().state().setEchoes(true);
    unsigned char answer[2] = {0, 0};
    // bootSync gets no device record and so can't be told about the echo: it has to find the
    // charger's answer among its own returned bytes.
    QCOMPARE(bootSync(CHARGER_PORT, answer), 0);
    QCOMPARE(int(answer[1]), 10);
}

void TestBootCommands::echoedFramesAreSkipped()
{
    charger().state().setEchoes(true);
    DeviceRecord record = chargerDevice();
    // Tells the commands to expect their own frame back before the reply. An echo starts with the
    // same command code as the real reply, so the code alone can't tell the two apart.
    record.echoesFrames = true;
    QCOMPARE(writeProfileArea(profileImage(), record), int(BOOT_DONE));
    QCOMPARE(readProfileArea(record), profileImage());
    QCOMPARE(bootCommand0002(m_reply, CHARGER_PORT, record), 4);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestBootCommands)
#include "tst_bootcommands.moc"
