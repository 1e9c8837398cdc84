/*
 * Checks how Generator turns the text of a structure file into templates: which defines and
 * structs it demands, in what order it checks them, and how the results are found by name
 * afterwards. The tests edit the text of smallMaster(), write it to a temporary directory through
 * parse() and let Generator read it back from disk. Broken input has to end in a fatal error,
 * which is matched by the text of the failed condition, so these tests are tied to the wording of
 * the parser's checks. Some tests load twice with one Generator to see what a new load replaces
 * and what it leaves alive.
 */
#include "tst_generator_fixtures.h"

#include "Generator.h"
#include "StructSetting.h"
#include "StructSettings.h"

#include "TestSupport.h"

#include <QPointer>
#include <QSignalSpy>

using namespace GeneratorFixtures;
using HParser::Generator;
using HParser::StructSettings;

class TestGeneratorParse : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests of this object. parse() uses one file name in it, so a written structure
    // lasts only until the next parse().
    QTemporaryDir m_dir;

    // Parses `text` as a structure file; fatal errors surface through EXPECT_FATAL.
    bool parse(Generator &generator, const QString &text)
    {
        return generator.loadVQFile(writeFile(m_dir, QStringLiteral("structure.vq"), text));
    }

private slots:
    // The baseline for the other tests: the fixture loads unedited, so a failure elsewhere comes
    // from that test's own edit. The spy is attached before parsing because finished() is emitted
    // during the load.
    void smallMasterLoads()
    {
        Generator generator;
        QSignalSpy finished(&generator, &Generator::finished);
        QVERIFY(parse(generator, smallMaster()));
        QCOMPARE(finished.count(), 1);
        QVERIFY(generator.isMasterFile());
        QCOMPARE(generator.getGlobalSettings()->getDescriptiveName(), QStringLiteral("Device"));
        // Each getter is tied to the kind that ends a struct header, not to the descriptive name:
        // the header ending in "Pages", page_counter is what getPageCounter() returns.
        QCOMPARE(generator.getGlobalStats()->getDescriptiveName(), QStringLiteral("Device Stats"));
        QCOMPARE(generator.getProfileStats()->getDescriptiveName(), QStringLiteral("Stats"));
        QCOMPARE(generator.getPageCounter()->getDescriptiveName(), QStringLiteral("Pages"));
        QCOMPARE(generator.getVersionInfo()->getDescriptiveName(), QStringLiteral("Version"));
        QCOMPARE(generator.getHardwareVersion()->getDescriptiveName(), QStringLiteral("Hardware"));
        QCOMPARE(generator.getBarcodeStruct()->getDescriptiveName(), QStringLiteral("Barcode"));
        QStringList chemistries;
        for (const StructSettings *chemistry : generator.getChemistrySettings())
            chemistries << chemistry->getDescriptiveName();
        // The lists are compared element by element, so the order of the chemistries counts as
        // well as their names.
        QCOMPARE(chemistries, QStringList({"Lithium", "Nickel", "Lead"}));
        // Templates are prepared: every setting holds its default.
        QCOMPARE(generator.getGlobalSettings()->getSetting("brightness")->value(), 50.0);
        // "Lithium" is the descriptive name used for the lookup. The struct's own "title" setting
        // is separate and has the default "Li".
        QCOMPARE(generator.findChemistry("Lithium")->getSetting("title")->stringValue(), QStringLiteral("Li"));
    }

    // The program writes its unpacked files with CR LF line ends.
    void crLfLineEnds()
    {
        Generator generator;
        // The last field of a line is the one at risk: a CR left on it would turn the kind
        // page_counter or the mark basic into a word that matches nothing.
        QVERIFY(parse(generator, QString(smallMaster()).replace("\n", "\r\n")));
        QCOMPARE(generator.getChemistrySettings().size(), 3);
        QCOMPARE(generator.getPageCounter()->getDescriptiveName(), QStringLiteral("Pages"));
        const HParser::StructSetting *current = generator.findChemistry("Lithium")->getSetting("bulk_I");
        QVERIFY(current->isBasic());
        QCOMPARE(current->exportName(), QStringLiteral("charge_current"));
        // A text default must come out without a trailing CR too, which a comparison of the whole
        // string shows.
        QCOMPARE(generator.findChemistry("Lead")->getSetting("description")->stringValue(), QStringLiteral("battery"));
    }

    void profileStartAddress_data()
    {
        QTest::addColumn<QString>("define");
        QTest::addColumn<int>("address");
        // The number follows the C prefixes: 0x9C00 is 9 * 4096 + 12 * 256 = 39936, and the
        // leading zero makes 010 octal, which is 8 and not 10.
        QTest::newRow("hexadecimal") << "#define PROFILESTARTADDRESS 0x9C00" << 39936;
        QTest::newRow("octal") << "#define PROFILESTARTADDRESS 010" << 8;
        // Spaces before and after the # and several of them before the number are accepted.
        QTest::newRow("decimal") << "  #  define PROFILESTARTADDRESS   40" << 40;
    }

    void profileStartAddress()
    {
        QFETCH(QString, define);
        QFETCH(int, address);
        Generator generator;
        // replace() leaves the text alone when it finds nothing, so the fixture has to keep
        // exactly this define. Otherwise the edited address never reaches the parser.
        QVERIFY(parse(generator, QString(smallMaster()).replace("#define PROFILESTARTADDRESS 0x9C00", define)));
        QCOMPARE(generator.getProfileStartAddress(), address);
    }

    void badDefines_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("condition");
        // Replacing the define with nothing removes it. There is no default address, so the load
        // stops at an unconditional check, whose condition text is just "false".
        QTest::newRow("no start address") << "#define PROFILESTARTADDRESS 0x9C00" << "" << "false";
        // A comment on the define line is not stripped. It makes the number conversion fail
        // instead of leaving 0x9C00.
        QTest::newRow("comment after the address")
            << "#define PROFILESTARTADDRESS 0x9C00" << "#define PROFILESTARTADDRESS 0x9C00 // profiles"
            << "conversionSuccessful";
        // The MASTERVQFILE line serves only as an anchor here: it is put back unchanged with the
        // new define on the line after it.
        QTest::newRow("profile types no number")
            << "#define MASTERVQFILE" << "#define MASTERVQFILE\n#define NUMPROFILETYPES three" << "conversionSuccessful";
        // The fixture holds three chemistries, so a declared count of 2 breaks the equality. Too
        // many chemistries are as fatal as too few.
        QTest::newRow("two profile types declared")
            << "#define MASTERVQFILE" << "#define MASTERVQFILE\n#define NUMPROFILETYPES 2"
            << "chemistrySettings.size() == parseNumProfiles(fileContentsList)";
    }

    void badDefines()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, condition);
        Generator generator;
        // If the fixture no longer contained the "from" text, the unedited file would load and the
        // expected fatal error would be missing.
        EXPECT_FATAL(parse(generator, QString(smallMaster()).replace(from, to)), condition);
    }

    void numProfileTypesCountsChemistries()
    {
        Generator generator;
        // The struct is picked by its quoted descriptive name, because the three chemistries share
        // one kind and the kind could not single out Lead. Two are left, which matches the
        // declared 2.
        const QString twoChemistries =
            withoutStructs(smallMaster(), {"\"Lead\""}).replace("#define MASTERVQFILE", "#define MASTERVQFILE\n#define NUMPROFILETYPES 2");
        QVERIFY(parse(generator, twoChemistries));
        QCOMPARE(generator.getChemistrySettings().size(), 2);
        // Without the define a file must hold three.
        EXPECT_FATAL(parse(generator, withoutStructs(smallMaster(), {"\"Lead\""})),
                     "chemistrySettings.size() == parseNumProfiles(fileContentsList)");
    }

    void unreadableFileIsFatal()
    {
        Generator generator;
        // The name is set directly because parse() would create the file. A named file that cannot
        // be read is fatal, while an empty name only makes the load return false.
        generator.setFileName(m_dir.filePath("missing.vq"));
        EXPECT_FATAL(generator.parseVQFile(), "false");
    }

    void emptyFileNameChangesNothing()
    {
        Generator generator;
        QVERIFY(parse(generator, smallMaster()));
        StructSettings *before = generator.getGlobalSettings();
        // Created after the first load, so the expected count of 0 speaks for the second call
        // alone.
        QSignalSpy finished(&generator, &Generator::finished);
        QVERIFY(!generator.loadVQFile(QString()));
        // The same pointer, not just an equal template: the refused load must not have replaced or
        // rebuilt anything.
        QCOMPARE(generator.getGlobalSettings(), before);
        QVERIFY(generator.isMasterFile());
        QCOMPARE(finished.count(), 0);
    }

    // The struct checks run in a fixed order; each row leaves out what the earlier rows need.
    void requiredStructsInOrder_data()
    {
        QTest::addColumn<bool>("master");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QString>("condition");
        // Listed in the order in which the parser checks them. all.mid(n) keeps the first n
        // structs in the file and removes the rest, so the check for struct n is the first to
        // fail. With mid(2), hw_version and barcode are present and "version" is reported. A new
        // required struct has to be inserted at its place in the check order.
        const QStringList all = {"hw_version", "barcode", "version", "page_counter", "global_stats",
                                 "global_settings", "profile_stats"};
        QTest::newRow("nothing") << true << all << "hardwareVersion != NULL";
        QTest::newRow("hardware version only") << true << QStringList(all.mid(1)) << "barcodeStruct != NULL";
        // Without the master define the hardware version and barcode checks are passed over, so
        // the same empty set of structs fails at the version instead.
        QTest::newRow("model file, nothing") << false << all << "versionInfo != NULL";
        QTest::newRow("from version") << true << QStringList(all.mid(2)) << "versionInfo != NULL";
        QTest::newRow("from page counter") << true << QStringList(all.mid(3)) << "pageCounter != NULL";
        QTest::newRow("from global stats") << true << QStringList(all.mid(4)) << "globalStats != NULL";
        QTest::newRow("from global settings") << true << QStringList(all.mid(5)) << "globalSettings != NULL";
        QTest::newRow("profile stats") << true << QStringList(all.mid(6)) << "profileStats != NULL";
        // Two faults at once, a missing struct and a missing chemistry. The struct is the one
        // reported, which shows that the chemistries are counted after the struct checks.
        QTest::newRow("chemistries counted last")
            << true << QStringList({"profile_stats", "\"Lead\""}) << "profileStats != NULL";
        // With nothing else missing the count is reached: two chemistries against the three a file
        // must hold when it has no NUMPROFILETYPES.
        QTest::newRow("one chemistry short")
            << true << QStringList({"\"Lead\""}) << "chemistrySettings.size() == parseNumProfiles(fileContentsList)";
    }

    void requiredStructsInOrder()
    {
        QFETCH(bool, master);
        QFETCH(QStringList, missing);
        QFETCH(QString, condition);
        QString text = withoutStructs(smallMaster(), missing);
        // The define is all that makes a file a master file, so dropping its line turns the same
        // text into a model file.
        if (!master)
            text = withoutLinesContaining(text, "MASTERVQFILE");
        Generator generator;
        EXPECT_FATAL(parse(generator, text), condition);
    }

    void modelFileNeedsNoIdentityStructs()
    {
        Generator generator;
        const QString model =
            withoutLinesContaining(withoutStructs(smallMaster(), {"hw_version", "barcode"}), "MASTERVQFILE");
        QVERIFY(parse(generator, model));
        QVERIFY(!generator.isMasterFile());
        // Both getters give null for a model file without these structs, so callers have to check
        // before using them. The lookup by name must also cope with the null pointers and find
        // nothing.
        QVERIFY(!generator.getHardwareVersion());
        QVERIFY(!generator.getBarcodeStruct());
        QVERIFY(!generator.findIdentityStruct("Hardware"));
    }

    // Settings the program looks up by name are checked when the file is read.
    void namedSettingsRequired_data()
    {
        QTest::addColumn<QString>("structName");
        QTest::addColumn<QString>("setting");
        // "type" is needed in every struct. Pages stands in for them, as it is a kind with no
        // further required setting in these rows.
        QTest::newRow("type of any struct") << "Pages" << "type";
        QTest::newRow("version") << "Version" << "version";
        QTest::newRow("hardware version") << "Hardware" << "version";
        QTest::newRow("statistics id") << "Stats" << "profile_id";
        // These are required of each chemistry, and Nickel is used as the example. The setting's
        // name doubles as the row name.
        for (const char *name : {"title", "description", "active", "defaultprofile", "modifiable", "profile_id",
                                 "scheduled_for_deletion"})
            QTest::newRow(name) << "Nickel" << name;
    }

    void namedSettingsRequired()
    {
        QFETCH(QString, structName);
        QFETCH(QString, setting);
        Generator generator;
        // The message names both struct and setting, as in: "Nickel" declares title. A match
        // therefore also proves that the right struct was blamed.
        EXPECT_FATAL(parse(generator, withoutSetting(smallMaster(), structName, setting)),
                     QStringLiteral("\"%1\" declares %2").arg(structName, setting));
    }

    void semicolonBraceDoesNotCloseAStruct()
    {
        Generator generator;
        // Trimming makes the closing brace of the last struct the final character, so the text
        // then ends in "};". That line is not taken as the end of the struct but as a field line,
        // and fails because it has no comment part.
        QString text = smallMaster().trimmed();
        text.append(QLatin1Char(';'));
        EXPECT_FATAL(parse(generator, text), "commentDescriptorPart.size() != 0");
    }

    // All structs are read before the first is prepared: a broken field line of a later
    // struct is reported, not the formula of an earlier one that names no setting.
    void fieldLinesAreReadBeforeFormulasCompile()
    {
        Generator generator;
        QString text = smallMaster();
        // "dimmed" stands where the default formula was and names no setting. This first run
        // proves that the formula alone is fatal, before the second fault is added.
        text.replace("\"brightness\", 50", "\"brightness\", dimmed");
        EXPECT_FATAL(parse(generator, text),
                     "formula \"dimmed\" of setting brightness names only settings of its struct");
        // The formula stays broken, and a field line without a comment is added to a later struct.
        // The reported error must now change from the formula to the field line.
        text.replace("\"type\", 12, 9, basic", "\"type\", 12, 9, basic\nint x;");
        // Tells a changed fixture from a changed parse order: had the replacement found nothing,
        // the formula error would simply come back.
        QVERIFY(text.contains("int x;"));
        EXPECT_FATAL(parse(generator, text), "commentDescriptorPart.size() != 0");
    }

    void namesBeyondAscii()
    {
        Generator generator;
        QString text = smallMaster();
        // Both names of the struct leave ASCII here, the quoted one used for lookups and the
        // identifier after "struct". Either one failing to match would lose the chemistry and
        // break the count of three.
        text.replace("\"Lead\", chemistry", "\"Plomb acide Ü\", chemistry");
        text.replace("struct lead {", "struct plomb_été {");
        QVERIFY(parse(generator, text));
        QVERIFY(generator.findChemistry("Plomb acide Ü"));
    }

    void headerWithTrailingCommentIsIgnored()
    {
        Generator generator;
        QString text = smallMaster();
        // The kind has to be the last thing on the header line. With text after it the struct is
        // skipped without an error of its own, and shows up only later as a missing page counter.
        text.replace("\"Pages\", page_counter", "\"Pages\", page_counter // counter");
        EXPECT_FATAL(parse(generator, text), "pageCounter != NULL");
    }

    void laterStructOfAKindReplacesEarlier()
    {
        Generator generator;
        // The smallest struct that loads: it needs a "type" setting because every struct is
        // checked for one.
        const QString second = "struct device2 { // Settings : \"Device Two\", global_settings\n"
                               "unsigned char type; // num, auto, 5, 5, x1, 0, \"Type\", \"\", \"type\", 5, 9, basic\n"
                               "}\n";
        QVERIFY(parse(generator, smallMaster() + "\n" + second));
        QCOMPARE(generator.getGlobalSettings()->getDescriptiveName(), QStringLiteral("Device Two"));
        // The earlier one was prepared too, and stays alive.
        StructSettings *first = nullptr;
        // getGlobalSettings() reaches only the last struct of the kind, so the earlier one has to
        // be searched for among all held structs.
        for (StructSettings *held : generator.getAllStructs()) {
            if (held->getDescriptiveName() == "Device")
                first = held;
        }
        QVERIFY(first);
        // The value 50 is the default of brightness, so it shows that the defaults were applied to
        // the replaced struct as well.
        QCOMPARE(first->getSetting("brightness")->value(), 50.0);
    }

    void replacedTemplatesStayAlive()
    {
        Generator generator;
        QVERIFY(parse(generator, smallMaster()));
        // QPointer turns null when its object is deleted, so a template destroyed by the second
        // load is noticed without touching freed memory. One setting is watched too, as it could
        // go separately from its struct.
        QPointer<StructSettings> oldDevice = generator.getGlobalSettings();
        QPointer<StructSettings> oldLithium = generator.findChemistry("Lithium");
        QPointer<HParser::StructSetting> oldCurrent = oldLithium->getSetting("bulk_I");
        // Set by hand so that the second load has something to reset: the flag belongs to the
        // replaced templates and must not carry over to the new ones.
        generator.setGlobalStatsLoaded(true);

        QVERIFY(parse(generator, smallMaster()));
        QVERIFY(generator.getGlobalSettings() != oldDevice);
        QVERIFY(!oldDevice.isNull());
        QVERIFY(!oldLithium.isNull());
        QVERIFY(!oldCurrent.isNull());
        QVERIFY(!generator.isGlobalStatsLoaded());
        // The old template still works, and no longer follows the new one.
        oldCurrent->setValue(7);
        QCOMPARE(oldCurrent->value(), 7.0);
        // Still the default of 5 after the old setting went to 7, so the two generations of
        // templates share no state.
        QCOMPARE(generator.findChemistry("Lithium")->getSetting("bulk_I")->value(), 5.0);
    }

    void lookupsByName()
    {
        Generator generator;
        QVERIFY(parse(generator, smallMaster()));

        // The caller owns the new struct, hence the unique_ptr. The find functions return the
        // generator's own templates, which must not be deleted.
        std::unique_ptr<StructSettings> copy(generator.newStructSettings("Lithium"));
        QVERIFY(copy);
        QVERIFY(copy.get() != generator.findChemistry("Lithium"));
        QCOMPARE(copy->getStructType(), QStringLiteral("chemistry"));
        QCOMPARE(copy->getSettingsList().size(), generator.findChemistry("Lithium")->getSettingsList().size());
        // Names are matched with their case, and an unknown name gives null rather than an error.
        QVERIFY(!generator.newStructSettings("lithium"));

        // Compared as pointers: the lookup has to return the held template itself and not a copy.
        QCOMPARE(generator.findStructSettings("Stats"), generator.getProfileStats());
        QCOMPARE(generator.findStructSettings("Lead"), generator.findChemistry("Lead"));
        QVERIFY(!generator.findStructSettings("Nobody"));
        QCOMPARE(generator.findIdentityStruct("Version"), generator.getVersionInfo());
        QCOMPARE(generator.findIdentityStruct("Barcode"), generator.getBarcodeStruct());
        // "Device" exists, but as global settings. The identity lookup must not fall back to the
        // other structs.
        QVERIFY(!generator.findIdentityStruct("Device"));
    }

    // A copy by name prefers an identity struct; the template lookup the first match.
    void identityStructWinsForCopies()
    {
        Generator generator;
        // Gives two structs the name "Device", the hardware version and the global settings, so
        // that the two lookups can disagree.
        QVERIFY(parse(generator, QString(smallMaster()).replace("\"Hardware\", hw_version", "\"Device\", hw_version")));
        std::unique_ptr<StructSettings> copy(generator.newStructSettings("Device"));
        QCOMPARE(copy->getStructType(), QStringLiteral("hw_version"));
        QCOMPARE(generator.findStructSettings("Device"), generator.getGlobalSettings());
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestGeneratorParse)
#include "tst_generator_parse.moc"
