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
        expected[0] = {{"loose", "kept, as the last group"}};
        QCOMPARE(read(fixturePath("tooltips_last_group_zero.txt")), expected);
    }

    void groupZeroFollowedByAnotherGroupIsDropped()
    {
        TooltipMap expected;
        expected[5] = {{"brightness", "Backlight"}};
        QCOMPARE(read(writeFile(m_dir, "zero.txt", "Type 0\nloose \"dropped\"\nType 5\nbrightness \"Backlight\"\n")),
                 expected);
    }

    void fileWithoutGroupLinesIsGroupZero()
    {
        TooltipMap expected;
        expected[0] = {{"brightness", "Backlight"}};
        QCOMPARE(read(writeFile(m_dir, "plain.txt", "brightness \"Backlight\"\n")), expected);
    }

    void noFileNoTooltips()
    {
        QVERIFY(read(QString()).isEmpty());
        QVERIFY(read(m_dir.filePath("missing.txt")).isEmpty());
    }

    void readWithTheStructureOnly()
    {
        Generator generator;
        generator.setTooltipsFileName(fixturePath("tooltips_groups.txt"));
        generator.setFileName(fixturePath("small_master.vq"));
        QVERIFY(generator.parseVQFile());
        QVERIFY(generator.getTooltips().isEmpty());
        QVERIFY(generator.parseVQFileAndTooltips());
        QCOMPARE(generator.getTooltips().value(8).value("bulk_I"), QStringLiteral("Largest charge current"));
        // An empty file name reads nothing, and the tooltips stay.
        generator.setFileName(QString());
        QVERIFY(!generator.parseVQFileAndTooltips());
        QCOMPARE(generator.getTooltips().size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestGeneratorTooltips)
#include "tst_generator_tooltips.moc"
