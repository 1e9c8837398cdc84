/*
 * Writes sample images as Intel HEX files, converts each to binary with srec_cat or objcopy and
 * compares the result with a binary computed here. writeHexFile() produces the tool's input,
 * expectedBinary() predicts the output from the same image, and runTool() starts the converter and
 * reads back what it wrote. Each data row works in its own temporary directory, so no output from
 * an earlier row can be picked up.
 */
#include "hexfile.h"

#include <QtTest>

#include <cstdio>

// Files the writer produces must read back byte for byte through standard
// Intel HEX tools, not only through our own reader.
namespace {

constexpr std::uint32_t BLANK_WORD = 0xFFFFFF00;
constexpr int ROW = 256;

QByteArray blankRow()
{
    QByteArray row(ROW, '\0');
    fillPattern(reinterpret_cast<unsigned char *>(row.data()), ROW, BLANK_WORD, 4);
    return row;
}

// Values stay within 0 to 250, so no byte is 0xFF and a full row of this data cannot equal the
// blank row or the gap fill. With seed 1 the bytes begin 1, 14, 27.
QByteArray dataBytes(int length, int seed)
{
    QByteArray bytes;
    for (int index = 0; index < length; ++index)
        bytes.append(static_cast<char>((index * 13 + seed) % 251));
    return bytes;
}

// What a tool makes of the file as a binary: whole rows, skipped (blank) rows
// as the gap fill 0xFF, nothing after the last written row.
QByteArray expectedBinary(const QByteArray &image)
{
    QByteArray rows = image;
    const QByteArray blank = blankRow();
    // Pads the last row: 300 bytes leave 44 in the second row, so 212 are added, while the outer
    // remainder turns 256 into 0 when the row is already full. As 44 is a multiple of 4, the added
    // words line up with the row's own pattern.
    rows.append(blank.left((ROW - rows.size() % ROW) % ROW));
    QByteArray binary;
    int written = 0;
    for (int start = 0; start < rows.size(); start += ROW) {
        const QByteArray row = rows.mid(start, ROW);
        if (row == blank) {
            binary.append(QByteArray(ROW, '\xFF'));
        } else {
            binary.append(row);
            // Marks the end of the last row with data, so that the fill of trailing blank rows is
            // cut off at the return.
            written = binary.size();
        }
    }
    return binary.left(written);
}

bool writeHexFile(const QString &path, const QByteArray &image, std::uint32_t start)
{
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    writeIntelHexRecords(reinterpret_cast<const unsigned char *>(image.constData()),
                         static_cast<std::size_t>(image.size()), file, BLANK_WORD, 4, ROW, 16, start);
    writeIntelHexEndRecord(file);
    // Buffered output can fail as late as the flush in fclose, so its result decides too.
    return std::fclose(file) == 0;
}

QByteArray runTool(const QString &program, const QStringList &arguments, const QString &output)
{
    QProcess process;
    process.start(program, arguments);
    // A failed start, a timeout after 60 seconds, a crash or a non-zero exit code gives an empty
    // array, which then fails the size comparison because every image in the table expects data.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return QByteArray();
    }
    QFile file(output);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

class TestHexStandardTools : public QObject
{
    Q_OBJECT

private slots:
    void readsBackIdentically_data();
    void readsBackIdentically();
};

void TestHexStandardTools::readsBackIdentically_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<uint>("start");

    const QList<QPair<const char *, QPair<QByteArray, uint>>> images = {
        {"full image", {dataBytes(2048, 1), 0x13800u}},
        {"300 bytes", {dataBytes(300, 2), 0x13800u}},
        {"blank row inside", {dataBytes(256, 3) + blankRow() + dataBytes(256, 4), 0x13800u}},
        {"across 64 KiB", {dataBytes(512, 5), 0x1FF00u}},
    };
    for (const QString tool : {"srec_cat", "objcopy"}) {
        for (const auto &image : images)
            QTest::addRow("%s, %s", qPrintable(tool), image.first) << tool << image.second.first << image.second.second;
    }
}

void TestHexStandardTools::readsBackIdentically()
{
    QFETCH(QString, tool);
    QFETCH(QByteArray, image);
    QFETCH(uint, start);

    const QString program = QStandardPaths::findExecutable(tool);
    // A missing tool skips its rows instead of failing them.
    if (program.isEmpty())
        QSKIP(qPrintable(tool + QStringLiteral(" is not installed (scripts/install-deps installs it)")));

    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString hexPath = directory.filePath(QStringLiteral("image.hex"));
    const QString binaryPath = directory.filePath(QStringLiteral("image.bin"));
    QVERIFY(writeHexFile(hexPath, image, start));

    const QByteArray expected = expectedBinary(image);
    QStringList arguments;
    if (tool == QLatin1String("srec_cat")) {
        // The binary would otherwise begin with padding from address 0, so the data is moved down
        // by its start address. For 2048 bytes at 0x13800 the fill covers 79872 up to, but not
        // including, 81920, and the offset is -79872. The fill comes first because its range is
        // given in the file's addresses.
        const QString from = QString::number(start);
        const QString to = QString::number(start + static_cast<uint>(expected.size()));
        arguments = QStringList{hexPath, QStringLiteral("-Intel"), QStringLiteral("-fill"), QStringLiteral("0xFF"),
                                from, to, QStringLiteral("-offset"), QStringLiteral("-") + from,
                                QStringLiteral("-o"), binaryPath, QStringLiteral("-Binary")};
    } else {
        // objcopy begins a binary at the lowest loaded address, so no offset is needed here.
        arguments = QStringList{QStringLiteral("-I"), QStringLiteral("ihex"), QStringLiteral("-O"),
                                QStringLiteral("binary"), QStringLiteral("--gap-fill"), QStringLiteral("0xFF"),
                                hexPath, binaryPath};
    }
    const QByteArray binary = runTool(program, arguments, binaryPath);
    QCOMPARE(binary.size(), expected.size());
    QVERIFY(binary == expected);
}

QTEST_GUILESS_MAIN(TestHexStandardTools)
#include "tst_hexstandardtools.moc"
