/*
 * Checks how Generator reads the tooltip file into a map from type number to setting name to text.
 * A "Type" line opens a group and the lines after it add entries to that group; entries before any
 * such line go to group 0. The tests on the format use read(), which needs no structure file, and
 * the last test covers reading structure and tooltips together.
 */
#include "tst_generator_fixtures.h"

#include "Generator.h"

#include <QSignalSpy>

using namespace GeneratorFixtures;
using HParser::Generator;
using HParser::TooltipMap;

class TestGeneratorTooltips : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Uses a new Generator for each call, so no tooltips of an earlier read can get into the
    // result.
    static TooltipMap read(const QString &path)
    {
        Generator generator;
        generator.setTooltipsFileName(path);
        return generator.readTooltips();
    }

private slots:
    void groups()
    {
        TooltipMap expected;
        expected[8] = {{"bulk_I", "Largest charge current"}, {"title", "Name on the display"}};
        expected[9] = {{"full_V", "Voltage at the end of charge"}};
        // "Type 1" inside an entry's text makes that line a group line.
        expected[10] = {{"max_V", "belongs to group 10"}};
        QCOMPARE(read(fixturePath("tooltips_groups.txt")), expected);
    }

    void groupZeroIsKeptOnlyAsTheLastGroup()
    {
        TooltipMap expected;
        expected[5] = {{"brightness", "Backlight"}};
        // The end of the file closes the group, and at that point number 0 is kept like any other.
        expected[0] = {{"loose", "kept, as the last group"}};
        QCOMPARE(read(fixturePath("tooltips_last_group_zero.txt")), expected);
    }

    void groupZeroFollowedByAnotherGroupIsDropped()
    {
        TooltipMap expected;
        expected[5] = {{"brightness", "Backlight"}};
        // The same kind of group, but closed by the next "Type" line. Its entries are dropped and
        // must not slip into group 5 either.
        QCOMPARE(read(writeFile(m_dir, "zero.txt", "Type 0\nloose \"dropped\"\nType 5\nbrightness \"Backlight\"\n")),
                 expected);
    }

    void fileWithoutGroupLinesIsGroupZero()
    {
        TooltipMap expected;
        // With no "Type" line the number stays 0 to the end, so this is also the last group and is
        // kept.
        expected[0] = {{"brightness", "Backlight"}};
        QCOMPARE(read(writeFile(m_dir, "plain.txt", "brightness \"Backlight\"\n")), expected);
    }

    void textRunsFromTheFirstQuoteToTheLast_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("text");
        // Every quote between them is left out, the text around them kept.
        QTest::newRow("quoted word inside") << "bulk_I \"Set \"Fast\" for a quick charge\""
                                            << "Set Fast for a quick charge";
        QTest::newRow("quotes side by side") << "bulk_I \"Say \"\"yes\"\" twice\"" << "Say yes twice";
        // The first quote stands before Amps and the last after max, so 20 is cut off. Dropping
        // the two quotes in between leaves Amps (charge) max.
        QTest::newRow("text after the last quote left out") << "bulk_I \"Amps\" (charge) \"max\" 20"
                                                            << "Amps (charge) max";
        QTest::newRow("two quotes") << "bulk_I \"Amps\"" << "Amps";
        // A single quote is both the first and the last, so nothing lies between them.
        QTest::newRow("one quote") << "bulk_I \"Amps" << "";
        QTest::newRow("no quote") << "bulk_I Amps" << "";
    }

    void textRunsFromTheFirstQuoteToTheLast()
    {
        QFETCH(QString, line);
        QFETCH(QString, text);
        const TooltipMap tooltips = read(writeFile(m_dir, "quotes.txt", "Type 8\n" + line + "\n"));
        // Comparing the whole group shows that a line without usable quotes still makes an entry,
        // with an empty text, rather than none.
        QCOMPARE(tooltips.value(8), (QMap<QString, QString>{{"bulk_I", text}}));
    }

    void noFileNoTooltips()
    {
        QVERIFY(read(QString()).isEmpty());
        // Unlike a structure file, a tooltip file that is missing is not fatal and just gives an
        // empty map.
        QVERIFY(read(m_dir.filePath("missing.txt")).isEmpty());
    }

    void readWithTheStructureOnly()
    {
        Generator generator;
        generator.setTooltipsFileName(fixturePath("tooltips_groups.txt"));
        generator.setFileName(fixturePath("small_master.vq"));
        QVERIFY(generator.parseVQFile());
        // The tooltip file name is already set, yet parseVQFile() leaves the tooltips alone. Only
        // the combined call stores them.
        QVERIFY(generator.getTooltips().isEmpty());
        QVERIFY(generator.parseVQFileAndTooltips());
        QCOMPARE(generator.getTooltips().value(8).value("bulk_I"), QStringLiteral("Largest charge current"));
        // An empty file name reads nothing, and the tooltips stay.
        generator.setFileName(QString());
        QVERIFY(!generator.parseVQFileAndTooltips());
        // The three groups are 8, 9 and 10 from the fixture, still there after the refused call.
        QCOMPARE(generator.getTooltips().size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestGeneratorTooltips)
#include "tst_generator_tooltips.moc"
