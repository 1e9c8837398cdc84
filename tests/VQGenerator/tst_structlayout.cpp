/*
 * Checks which struct layouts Generator accepts when it loads a VQ file: how fields fill bytes,
 * what may follow the checksum and how the leading type number is declared. The data slots give a
 * piece of the small master text and its replacement; variant() makes the changed text, write()
 * stores it in a temporary directory and a new Generator loads it. Refused layouts are recognised
 * by the text of the failed condition, accepted ones by its absence. Further tests cover a type
 * number shared by two structs, the templates kept after a refused load, and the sample files.
 */
#include "tst_generator_fixtures.h"

#include "Generator.h"
#include "StructSettings.h"

#include "TestSupport.h"

#include <QDir>

using namespace GeneratorFixtures;
using HParser::Generator;

namespace {

// These constants have to match the text of smallMaster() character for character, because
// variant() searches for them literally.
const QString deviceChecksum =
    QStringLiteral("unsigned char checksum; // num, auto, 0, 255, x1, 0, \"Checksum\", \"\", \"checksum\", 0, 9, basic");
const QString brightness = QStringLiteral(
    "unsigned char brightness; // num, auto, 0, 100, x1, 0, \"Brightness\", \"%\", \"brightness\", 50, 0, basic");
// Minimum and maximum are both 3, but the rows below that change the type number change the
// default, the 3 after the exported name.
const QString pagesType =
    QStringLiteral("unsigned char type; // num, auto, 3, 3, x1, 0, \"Type\", \"\", \"type\", 3, 9, basic");
// The first one is Lithium's: it fills the byte that the four flags open.
const QString reserved =
    QStringLiteral("unsigned char reserved; // num, 4, 0, 15, x1, 0, \"Reserved\", \"\", \"reserved\", 0, 9, advanced");

// Builds a number declaration whose name also serves as its label, and as its exported name unless
// exportName is given. For example, type "unsigned char", name "level" and size "4" give a
// four-bit field from 0 to 15 with default 1. The exported name "calculated" marks a field that is
// not stored.
QString numberLine(const QString &type, const QString &name, const QString &size,
                   const QString &exportName = QString())
{
    // One arg() call with four arguments fills all places in a single pass, so a percent sign
    // inside an argument is not taken for another place.
    return QStringLiteral("%1 %2; // num, %3, 0, 15, x1, 0, \"%2\", \"\", \"%4\", 1, 9, advanced")
        .arg(type, name, size, exportName.isEmpty() ? name : exportName);
}

// The size is a number of bits, or "auto" for a boolean stored whole.
QString boolLine(const QString &type, const QString &name, const QString &size)
{
    return QStringLiteral("%1 %2; // bool, %3, \"%2\", \"%2\", 0, 9, advanced").arg(type, name, size);
}

// The small master with the first occurrence of `from` replaced.
QString variant(const QString &from, const QString &to)
{
    QString text = smallMaster();
    const int at = text.indexOf(from);
    // The null string tells the caller that the text was not found. Returning the unchanged master
    // instead would let a row of accepted layouts pass without testing its change.
    return at < 0 ? QString() : text.replace(at, from.size(), to);
}

} // namespace

// A structure whose profile image could not be written or read back is refused when loaded.
class TestStructLayout : public QObject
{
    Q_OBJECT

private:
    // The directory is deleted together with this object, so the written files need no clean-up.
    QTemporaryDir m_dir;

    QString write(const QString &text) { return writeFile(m_dir, QStringLiteral("layout.vq"), text); }

    static void addReplacementColumns()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
    }

private slots:
    void badLayoutIsRejected_data()
    {
        addReplacementColumns();
        QTest::addColumn<QString>("condition");
        // Lithium's four flags leave four bits open. Without the reserved field the title would
        // start in the middle of that byte.
        QTest::newRow("bit run before a text") << reserved + QLatin1Char('\n') << QString()
                                               << "\"Lithium\" setting title: the bit fields before it fill whole bytes";
        QTest::newRow("bit run before a number")
            << brightness << boolLine("unsigned char", "dim", "1") + QLatin1Char('\n') + brightness
            << "\"Device\" setting brightness: the bit fields before it fill whole bytes";
        QTest::newRow("bit run before the checksum")
            << deviceChecksum << boolLine("unsigned char", "dim", "1") + QLatin1Char('\n') + deviceChecksum
            << "\"Device\" setting checksum: the bit fields before it fill whole bytes";
        // The runs add up to 4 + 8 = 12 bits, so the checksum would begin at the fifth bit and
        // spread over two bytes.
        QTest::newRow("checksum in bits after a bit run")
            << deviceChecksum
            << numberLine("unsigned char", "level", "4") + QLatin1Char('\n')
                   + numberLine("unsigned char", "checksum", "8", "checksum")
            << "\"Device\" setting checksum: the bit fields before it fill whole bytes";
        // Three bits leave five open, and no later field fills them.
        QTest::newRow("bit run at the struct's end")
            << pagesType << pagesType + QLatin1Char('\n') + numberLine("unsigned char", "flags", "3")
            << "\"Pages\" setting flags: the bit fields at the end of the struct fill whole bytes";
        // This single bit also leaves its byte open, but the expected message is the one about the
        // checksum.
        QTest::newRow("bit run after the checksum")
            << deviceChecksum << deviceChecksum + QLatin1Char('\n') + boolLine("unsigned char", "late", "1")
            << "\"Device\" setting late: no stored field follows the checksum";
        QTest::newRow("whole bytes after the checksum")
            << deviceChecksum << deviceChecksum + QLatin1Char('\n') + numberLine("unsigned short", "late", "auto")
            << "\"Device\" setting late: no stored field follows the checksum";
        QTest::newRow("whole boolean wider than a byte")
            << brightness << brightness + QLatin1Char('\n') + boolLine("unsigned short", "beep", "auto")
            << "\"Device\" setting beep: a boolean stored whole is declared one byte wide";
        // The reserved field still completes the flags' byte, so the four calculated bits open a
        // new one. Being calculated does not exempt them from the rule.
        QTest::newRow("calculated bit field") << reserved << reserved + QLatin1Char('\n')
                                                                 + numberLine("unsigned char", "level", "4", "calculated")
                                              << "\"Lithium\" setting level: the bit fields of the struct, calculated "
                                                 "ones too, fill whole bytes";
        QTest::newRow("number of type float")
            << brightness << QString(brightness).replace("unsigned char", "float")
            << "\"Device\" setting brightness: C type \"float\" has a width in the profile image";
        QTest::newRow("type of three words")
            << brightness << QString(brightness).replace("unsigned char", "unsigned long int")
            << "\"Device\" setting brightness: C type \"unsigned long int\" has a width in the profile image";
        // The field keeps its four bits and the byte stays full, which leaves the type as the
        // reason for the refusal.
        QTest::newRow("number in bits of type double")
            << reserved << numberLine("double", "reserved", "4")
            << "\"Lithium\" setting reserved: C type \"double\" has a width in the profile image";
        // The line declares "Bool" while the message quotes "bool": the type is reported in lower
        // case.
        QTest::newRow("whole-byte boolean of type bool")
            << brightness << brightness + QLatin1Char('\n') + boolLine("Bool", "beep", "auto")
            << "\"Device\" setting beep: C type \"bool\" has a width in the profile image";
        QTest::newRow("whole-byte calculated number of type float")
            << brightness << brightness + QLatin1Char('\n') + numberLine("float", "power", "auto", "calculated")
            << "\"Device\" setting power: C type \"float\" has a width in the profile image";
        QTest::newRow("boolean of no bits")
            << brightness << brightness + QLatin1Char('\n') + boolLine("unsigned char", "off", "0")
            << "\"Device\" setting off: a boolean takes at least one bit";
        // The text begins with a digit, so reading just its leading number would wrongly accept it
        // as 8.
        QTest::newRow("size neither auto nor bits")
            << brightness << QString(brightness).replace("num, auto", "num, 8bit")
            << "\"Device\" setting brightness: size \"8bit\" is auto or a number of bits";
        QTest::newRow("negative size") << brightness << QString(brightness).replace("num, auto", "num, -8")
                                       << "\"Device\" setting brightness: size \"-8\" is auto or a number of bits";
        // The added flags make 4 + 4 = 8 bits, so the byte is full and the rule on the type number
        // is what fails.
        QTest::newRow("type number in four bits")
            << pagesType << QString(pagesType).replace("num, auto", "num, 4") + QLatin1Char('\n')
                                + numberLine("unsigned char", "flags", "4")
            << "\"Pages\" setting type: the type number takes one byte";
        QTest::newRow("type number in two bytes") << pagesType << QString(pagesType).replace("unsigned char", "short")
                                                  << "\"Pages\" setting type: the type number takes one byte";
        QTest::newRow("type number in sixteen bits")
            << pagesType << QString(pagesType).replace("num, auto", "num, 16")
            << "\"Pages\" setting type: the type number takes one byte";
        QTest::newRow("scaled type number") << pagesType << QString(pagesType).replace("x1,", "x10,")
                                            << "\"Pages\" setting type: the type number has the scale factor 1";
        // The expression 2/2 comes to 1 but is refused all the same: the factor has to be written
        // as a plain 1.
        QTest::newRow("type number scaled by an expression")
            << pagesType << QString(pagesType).replace("x1,", "x2/2,")
            << "\"Pages\" setting type: the type number has the scale factor 1";
        // The replacement is case-sensitive and leaves the label "Type" and the C name alone, so
        // just the exported name differs.
        QTest::newRow("type number exported under another name")
            << pagesType << QString(pagesType).replace("\"type\", 3", "\"kind\", 3")
            << "\"Pages\" setting type: the type number is exported as \"type\"";
        QTest::newRow("type number not first")
            << pagesType << numberLine("unsigned char", "count", "auto") + QLatin1Char('\n') + pagesType
            << "\"Pages\" setting count: the first field is the type number, named \"type\"";
        QTest::newRow("a second field exported as type")
            << pagesType << pagesType + QLatin1Char('\n') + numberLine("unsigned char", "kind", "auto", "type")
            << "\"Pages\" setting kind: only the first field is exported as \"type\"";
        QTest::newRow("type number a boolean")
            << pagesType << "unsigned char type; // bool, auto, \"Type\", \"type\", 1, 9, basic"
            << "\"Pages\" setting type: the type number is a number";
        // The values 2 here and 255 in the next row are the nearest whole numbers outside the
        // accepted range.
        QTest::newRow("type number of an outdated image")
            << pagesType << QString(pagesType).replace("\"type\", 3", "\"type\", 2")
            << "\"Pages\" setting type: the type number is a whole number from 3 to 254";
        QTest::newRow("type number that ends an image")
            << pagesType << QString(pagesType).replace("\"type\", 3", "\"type\", 255")
            << "\"Pages\" setting type: the type number is a whole number from 3 to 254";
        // The sum is 3, which lies in the range, but a formula is not accepted in place of the
        // number.
        QTest::newRow("type number as a formula")
            << pagesType << QString(pagesType).replace("\"type\", 3", "\"type\", 1+2")
            << "\"Pages\" setting type: the type number is a whole number from 3 to 254";
    }

    void badLayoutIsRejected()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, condition);
        const QString text = variant(from, to);
        // Stops a row whose text to replace is no longer in the master, before an empty file is
        // loaded in its place.
        QVERIFY(!text.isEmpty());
        Generator generator;
        EXPECT_FATAL(generator.loadVQFile(write(text)), condition);
    }

    void goodLayoutLoads_data()
    {
        addReplacementColumns();
        // The two runs of 1 + 3 bits take the place of the four reserved ones and complete the
        // flags' byte.
        QTest::newRow("bit runs of 1 and 3 bits") << reserved
                                                  << numberLine("unsigned char", "low", "1") + QLatin1Char('\n')
                                                         + numberLine("unsigned char", "high", "3");
        QTest::newRow("boolean of eight bits")
            << brightness << brightness + QLatin1Char('\n') + boolLine("unsigned char", "beep", "8");
        QTest::newRow("calculated bit fields filling a byte")
            << brightness << brightness + QLatin1Char('\n') + numberLine("unsigned char", "low", "4", "calculated")
                   + QLatin1Char('\n') + numberLine("unsigned char", "high", "4", "calculated");
        // With a size in bits the float needs no width of its own. The same calculated field with
        // size "auto" is refused in the rows above.
        QTest::newRow("calculated bit field of a type without width")
            << brightness << brightness + QLatin1Char('\n') + numberLine("float", "power", "8", "calculated");
        QTest::newRow("text field of a type without width")
            << "char title[8]" << "string title[8]";
        // The rule concerns stored fields, and a calculated one takes no place after the checksum.
        QTest::newRow("calculated field after the checksum")
            << deviceChecksum << deviceChecksum + QLatin1Char('\n') + numberLine("unsigned short", "late", "auto", "calculated");
        QTest::newRow("whole boolean of one byte")
            << brightness << brightness + QLatin1Char('\n') + boolLine("unsigned char", "beep", "auto");
        QTest::newRow("type number in eight bits") << pagesType << QString(pagesType).replace("num, auto", "num, 8");
    }

    void goodLayoutLoads()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        const QString text = variant(from, to);
        QVERIFY(!text.isEmpty());
        Generator generator;
        // A failing QVERIFY leaves just the lambda, but it still marks the test as failed. An
        // empty condition means that loading ran through.
        QCOMPARE(TestSupport::fatalConditionOf([&] { QVERIFY(generator.loadVQFile(write(text))); }), QString());
    }

    // The image reader could not tell such structs apart.
    void sharedTypeNumberIsRejected()
    {
        // Pages takes the number that Lithium already has. The message names Lithium as the
        // setting at fault and Pages as the other holder.
        const QString text = variant(pagesType, QString(pagesType).replace("\"type\", 3", "\"type\", 8"));
        QVERIFY(!text.isEmpty());
        Generator generator;
        EXPECT_FATAL(generator.loadVQFile(write(text)), "\"Lithium\" setting type: type number 8 is not also that of \"Pages\"");
    }

    void rejectedFileKeepsTheTemplates()
    {
        Generator generator;
        QVERIFY(generator.loadVQFile(write(smallMaster())));
        // Kept to show later that the refused load did not replace the global settings object.
        HParser::StructSettings *device = generator.getGlobalSettings();
        EXPECT_FATAL(generator.loadVQFile(write(variant(reserved + QLatin1Char('\n'), QString()))),
                     "\"Lithium\" setting title: the bit fields before it fill whole bytes");
        QCOMPARE(generator.getGlobalSettings(), device);
        // The refused text has one Lithium line fewer, so a count of 10 shows that the templates
        // still come from the first load.
        QCOMPARE(generator.findChemistry(QStringLiteral("Lithium"))->getSettingsList().size(), 10);
    }

    void sampleFilesLoad()
    {
        const QDir sampleDir(TestSupport::sourceDataDir() + QStringLiteral("/vq"));
        const QStringList files = sampleDir.entryList({QStringLiteral("*.vq")}, QDir::Files);
        // Without this check a wrong or empty sample directory would pass, as the loop would not
        // run.
        QVERIFY(!files.isEmpty());
        for (const QString &file : files) {
            // A new Generator for each file keeps the settings of one sample from hiding a failure
            // in the next.
            Generator generator;
            const QString failed = TestSupport::fatalConditionOf([&] { generator.loadVQFile(sampleDir.filePath(file)); });
            // The file name goes into the message because all samples share one test function.
            QVERIFY2(failed.isNull(), qPrintable(file + QStringLiteral(": ") + failed));
            QVERIFY(!generator.getChemistrySettings().isEmpty());
        }
    }
};

// No window is needed, so a core application is enough. The class has Q_OBJECT in a source file,
// which is why the moc output is included after it.
QTEST_GUILESS_MAIN(TestStructLayout)
#include "tst_structlayout.moc"
