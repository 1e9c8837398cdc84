/*
 * Builds a StructSetting from one field line, a C declaration followed by a comment of
 * comma-separated items, and checks what each part becomes. The first item names the kind (num,
 * bool, string or list) and so decides what the items after it mean. Tests with a _data table run
 * once per row and compare the getters with the row's columns. Malformed lines end in a fatal
 * error, whose text the last test compares.
 */
#include "Formula.h"
#include "StructSetting.h"
#include "TestSupport.h"

#include <QtTest>

using namespace HParser;

class FieldLineTest : public QObject
{
    Q_OBJECT

private slots:
    void readsDeclaration_data();
    void readsDeclaration();
    void readsNumberItems_data();
    void readsNumberItems();
    void readsFlagAndTextItems();
    void readsListOptions_data();
    void readsListOptions();
    void startsWithoutValue();
    void rejects_data();
    void rejects();
};

void FieldLineTest::readsDeclaration_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dataType");
    QTest::addColumn<bool>("isArray");
    QTest::addColumn<int>("arraySize");
    QTest::addColumn<int>("settingType");

    // Shared ending for the number rows, so that they differ in the declaration alone.
    const QString number = QStringLiteral("; // num, auto, 0, 9, x1, 0, \"N\", \"u\", \"n\", 1, 0, basic");
    QTest::newRow("plain") << "unsigned short bulk_I" + number << "bulk_I" << "unsigned short" << false << 0
                           << int(StructSetting::numType);
    // Type words are put in lower case, and tabs or runs of blanks between them become one blank.
    QTest::newRow("type words folded")
        << "  Unsigned\tLONG   long  count" + number << "count" << "unsigned long long" << false << 0
        << int(StructSetting::numType);
    QTest::newRow("array") << "char title[16]; // string, auto, \"Title\", \"title\", \"New Profile\", 0, basic"
                           << "title" << "char" << true << 16 << int(StructSetting::stringType);
    // The name is what stands directly before the bracket. Here that is nothing, so the name is
    // empty and "title" becomes part of the type.
    QTest::newRow("space before brackets")
        << "char title [16]; // string, auto, \"Title\", \"title\", \"x\", 0, basic"
        << "" << "char title" << true << 16 << int(StructSetting::stringType);
    // A length that is not a number still makes an array, but with size 0, just as empty brackets
    // do. A number setting accepts this; string and list settings do not, as the rejected lines
    // show.
    QTest::newRow("named length") << "int a[N]" + number << "a" << "int" << true << 0
                                  << int(StructSetting::numType);
    QTest::newRow("empty brackets") << "int a[]" + number << "a" << "int" << true << 0
                                    << int(StructSetting::numType);
    QTest::newRow("boolean") << "unsigned char flip_display; // bool, 1, \"Flip Display\", \"flip_display\", 0, 7, advanced"
                             << "flip_display" << "unsigned char" << false << 0 << int(StructSetting::boolType);
}

void FieldLineTest::readsDeclaration()
{
    QFETCH(QString, line);
    StructSetting setting(line);
    QTEST(setting.name(), "name");
    QTEST(setting.dataType(), "dataType");
    QTEST(setting.isArray(), "isArray");
    QTEST(setting.arraySize(), "arraySize");
    // The column holds an int, so the enum is converted before the comparison.
    QTEST(int(setting.settingType()), "settingType");
}

void FieldLineTest::readsNumberItems_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("formulas"); // min, max, multiplier, decimals, default, order
    QTest::addColumn<QStringList>("texts");    // size, display name, units, export name
    QTest::addColumn<bool>("isBasic");

    // The items after the kind are size, min, max, multiplier, decimals, display name, units,
    // export name, default, order and the basic or advanced word. The columns list the formulas in
    // another order, with default and order directly after decimals.
    QTest::newRow("example")
        << "unsigned short bulk_I; // num, auto, 1, 15, x0.1, 1, \"Charge Current\", \"A\", \"charge_current\", 5, 1, basic"
        << QStringList{"1", "15", "0.1", "1", "5", "1"}
        << QStringList{"auto", "Charge Current", "A", "charge_current"} << true;
    // A formula may name another setting. Its text is kept, except that the run of three blanks
    // becomes one.
    QTest::newRow("formulas keep inner spaces")
        << "unsigned short full_V; // num, auto, 10, max_V, x0.01, 2, \"Full Voltage\", \"V\", \"full_voltage\", max_V   - 0.5, 2, advanced"
        << QStringList{"10", "max_V", "0.01", "2", "max_V - 0.5", "2"}
        << QStringList{"auto", "Full Voltage", "V", "full_voltage"} << false;
    // The first character of the multiplier is dropped whatever it is, so "10" turns into "0"
    // while "x10" gives "10". The row also shows that a quoted empty text is accepted for the
    // units and that items after the twelfth are ignored.
    QTest::newRow("scale without leading character loses a digit")
        << "int a; // num, 12, 0, 9, 10, 0, \"A\", \"\", \"a\", 0, 3, advanced, ignored, items"
        << QStringList{"0", "9", "0", "0", "0", "3"} << QStringList{"12", "A", "", "a"} << false;
    // Blanks after the slashes and the commas are optional.
    QTest::newRow("scale with leading character")
        << "int a; //num,auto,0,9,x10,0,\"A\",\"u\",\"a\",0,3,basic"
        << QStringList{"0", "9", "10", "0", "0", "3"} << QStringList{"auto", "A", "u", "a"} << true;
    // The blanks next to the quotes stay, but the three between the words become one. "Basic" with
    // a capital letter does not count as basic.
    QTest::newRow("quoted text kept as written")
        << "int a; // num, auto, 0, 9, x1, 0, \" Two   words \", \"°C\", \"a\", 0, 3, Basic"
        << QStringList{"0", "9", "1", "0", "0", "3"} << QStringList{"auto", " Two words ", "°C", "a"} << false;
}

void FieldLineTest::readsNumberItems()
{
    QFETCH(QString, line);
    QFETCH(QStringList, formulas);
    QFETCH(QStringList, texts);
    StructSetting setting(line);
    // A number setting has all six formulas, so none of these pointers is null.
    QCOMPARE(QStringList({setting.minFormula()->getText(), setting.maxFormula()->getText(),
                          setting.multiplierFormula()->getText(), setting.decimalsFormula()->getText(),
                          setting.defaultFormula()->getText(), setting.orderFormula()->getText()}),
             formulas);
    QCOMPARE(QStringList({setting.size(), setting.displayName(), setting.units(), setting.exportName()}), texts);
    QTEST(setting.isBasic(), "isBasic");
}

void FieldLineTest::readsFlagAndTextItems()
{
    // A bool line has no range, scale or units: after size, display name and export name come the
    // default, the order and the basic word.
    StructSetting flag(QStringLiteral("char f; // bool, 1, \"Flip\", \"flip\", 1, 7, basic"));
    QCOMPARE(flag.size(), QStringLiteral("1"));
    QCOMPARE(flag.displayName(), QStringLiteral("Flip"));
    QCOMPARE(flag.exportName(), QStringLiteral("flip"));
    QVERIFY(flag.defaultBoolValue());
    QCOMPARE(flag.orderFormula()->getText(), QStringLiteral("7"));
    QVERIFY(flag.isBasic());
    // Formulas that a kind does not have are null, so callers must check before using them.
    QVERIFY(!flag.minFormula());

    // The default is true for "1", while the word "true" reads as false.
    StructSetting notTrue(QStringLiteral("char f; // bool, 1, \"Flip\", \"flip\", true, 7, basic"));
    QVERIFY(!notTrue.defaultBoolValue());

    StructSetting text(QStringLiteral("char title[16]; // string, auto, \"Title\", \"title\", \"New Profile\", 0, basic"));
    QCOMPARE(text.defaultStringValue(), QStringLiteral("New Profile"));
    QCOMPARE(text.exportName(), QStringLiteral("title"));
    // The default of a string setting is plain text, so there is no formula for it.
    QVERIFY(!text.defaultFormula());
}

void FieldLineTest::readsListOptions_data()
{
    QTest::addColumn<QString>("descriptor");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("isBasic");
    // Each descriptor continues a list line after its order item: first the options, then the
    // basic or advanced word.
    QTest::newRow("example") << "\"Fast\", \"Normal\", \"Slow\", advanced" << QStringList{"Fast", "Normal", "Slow"}
                             << false;
    // The first and last options may carry the braces of an initializer, which are removed along
    // with the quotes.
    QTest::newRow("braces around outer options") << "{\"A\", \"B\"}, basic" << QStringList{"A", "B"} << true;
    // The last item is taken as the basic or advanced word whatever it holds, so "B" is lost as an
    // option and the setting is not basic.
    QTest::newRow("without final word") << "\"A\", \"B\"" << QStringList{"A"} << false;
    QTest::newRow("single option") << "\"Only one\", basic" << QStringList{"Only one"} << true;
    // An outer option without quoted text becomes an empty option instead of an error. A middle
    // one without quotes is rejected.
    QTest::newRow("outer option without quoted word") << "{x-y}, \"B\", basic" << QStringList{"", "B"} << true;
    QTest::newRow("letters beyond ASCII are word characters")
        << "{\"Décharge lente\", \"Über\"}, basic" << QStringList{"Décharge lente", "Über"} << true;
}

void FieldLineTest::readsListOptions()
{
    QFETCH(QString, descriptor);
    StructSetting setting("unsigned char mode[8]; // list, auto, \"Mode\", \"mode\", \"Normal\", 3, " + descriptor);
    QCOMPARE(setting.settingType(), StructSetting::listType);
    // The default is taken as written and need not be among the options, as the rows without
    // "Normal" show.
    QCOMPARE(setting.defaultStringValue(), QStringLiteral("Normal"));
    QCOMPARE(setting.orderFormula()->getText(), QStringLiteral("3"));
    QTEST(setting.listOptions(), "options");
    QTEST(setting.isBasic(), "isBasic");
}

void FieldLineTest::startsWithoutValue()
{
    StructSetting number(QStringLiteral("int a; // num, auto, 5, 9, x1, 0, \"A\", \"u\", \"a\", 7, 0, basic"));
    // Construction does not apply the default: the value is 0 although the default is 7 and the
    // minimum 5. The default formula is still uncompiled at this point.
    QCOMPARE(number.value(), 0.0);
    QVERIFY(!number.advancedView());
    QVERIFY(!number.defaultFormula()->isCompiled());
    StructSetting text(QStringLiteral("char t[4]; // string, auto, \"T\", \"t\", \"abc\", 0, basic"));
    // The same holds for text, where "abc" is not yet the value.
    QCOMPARE(text.valueString(), QString());
}

void FieldLineTest::rejects_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("condition");

    // Eleven items, one short of a complete number line, so that each row can add its own ending.
    const QString numberItems = QStringLiteral("num, auto, 0, 9, x1, 0, \"A\", \"u\", \"a\", 0, 1");
    QTest::newRow("empty declaration") << "; // " + numberItems + ", basic"
                                       << "variableDeclarationPart.size() != 0";
    QTest::newRow("empty descriptor") << "int a;" << "commentDescriptorPart.size() != 0";
    // Blanks before the semicolon pass the check for an empty declaration and fail later, for want
    // of a name. The message quotes the line without its leading blanks, so the expected text
    // starts at the semicolon.
    QTest::newRow("blank declaration") << "   ; // " + numberItems + ", basic"
                                       << "declaration of field line \"; // " + numberItems
                                              + ", basic\" holds a name";
    // Commas with nothing between them give no items at all, whereas bare slashes give a blank
    // kind.
    QTest::newRow("no items") << "int a;//,," << "field line \"int a;//,,\" has descriptor items";
    QTest::newRow("blank kind") << "int a; //" << "kind of field line \"int a; //\" is num, bool, string or list";
    // The kind is case-sensitive, unlike the words of the type.
    QTest::newRow("unknown kind") << "int a; // Num, auto"
                                  << "kind of field line \"int a; // Num, auto\" is num, bool, string or list";
    // The trailing comma adds an empty item that is not counted, so the line still has 11.
    QTest::newRow("number ends at display position") << "int a; // " + numberItems + ","
                                                     << "field line \"int a; // " + numberItems
                                                            + ",\" has at least 12 items";
    QTest::newRow("short boolean") << "char f; // bool, 1, \"F\", \"f\", 1, 7"
                                   << "field line \"char f; // bool, 1, \"F\", \"f\", 1, 7\" has at least 7 items";
    // With seven items the list has no option between its order and the final word, so at least
    // eight are needed.
    QTest::newRow("short list") << "char m[4]; // list, auto, \"M\", \"m\", \"A\", 3, basic"
                                << "field line \"char m[4]; // list, auto, \"M\", \"m\", \"A\", 3, basic\" has at least 8 items";
    QTest::newRow("no opening quote") << "char t[4]; // string, auto, T\", \"t\", \"x\", 0, basic"
                                      << "string.at(0) == '\"'";
    // The line is split at every comma, even inside quotes. The item is then "Big without a
    // closing quote, and the check of its last character fails.
    QTest::newRow("comma inside quotes") << "int a; // num, auto, 0, 9, x1, 0, \"Big, small\", \"u\", \"a\", 0, 1, basic"
                                         << "string.at(string.length()-1) == '\"'";
    QTest::newRow("unquoted middle option") << "char m[4]; // list, auto, \"M\", \"m\", \"A\", 3, \"A\", B, \"C\", basic"
                                            << "string.at(0) == '\"'";
    // A single quote character is both first and last, so it passes the two checks above and needs
    // one of its own. Item positions count from 0, with the kind at 0.
    QTest::newRow("lone quote") << "char t[4]; // string, auto, \", \"t\", \"x\", 0, basic"
                                << "quoted item 2 of field line \"char t[4]; // string, auto, \", \"t\", \"x\", 0, basic\" has two quotes";
    // Nothing between two commas is an error, unlike a pair of quotes with nothing inside.
    QTest::newRow("empty quoted item") << "int a; // num, auto, 0, 9, x1, 0, \"A\", , \"a\", 0, 1, basic"
                                       << "quoted item 7 of field line \"int a; // num, auto, 0, 9, x1, 0, \"A\", , \"a\", 0, 1, basic\" is not empty";
    QTest::newRow("text without length") << "char t; // string, auto, \"T\", \"t\", \"x\", 0, basic"
                                         << "string or list field line \"char t; // string, auto, \"T\", \"t\", \"x\", 0, basic\" declares its length in brackets";
    // Length 0 gets the same message as missing brackets.
    QTest::newRow("list of length 0") << "char m[0]; // list, auto, \"M\", \"m\", \"A\", 3, \"A\", basic"
                                      << "string or list field line \"char m[0]; // list, auto, \"M\", \"m\", \"A\", 3, \"A\", basic\" declares its length in brackets";
}

void FieldLineTest::rejects()
{
    QFETCH(QString, line);
    QFETCH(QString, condition);
    // The check happens in the constructor, so building the object is the whole statement under
    // test.
    EXPECT_FATAL(StructSetting setting(line), condition);
}

QTEST_GUILESS_MAIN(FieldLineTest)
#include "tst_fieldline.moc"
