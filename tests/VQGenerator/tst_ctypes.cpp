/*
 * Checks how CTypes reads the name of a C type: its width in bytes, its sign and its first word.
 * The widths are fixed by CTypes and do not follow the compiler that builds the test, as the
 * two-byte int shows.
 */
#include "CTypes.h"

#include <QtTest>

using namespace HParser;

class TestCTypes : public QObject
{
    Q_OBJECT

private slots:
    void widthAndSign_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("isSigned");
        QTest::newRow("char") << "char" << 1 << true;
        QTest::newRow("signed char") << "signed char" << 1 << true;
        QTest::newRow("unsigned char") << "unsigned char" << 1 << false;
        QTest::newRow("short") << "short" << 2 << true;
        QTest::newRow("int is two bytes") << "int" << 2 << true;
        QTest::newRow("unsigned int") << "unsigned int" << 2 << false;
        QTest::newRow("long") << "long" << 4 << true;
        QTest::newRow("signed long long") << "signed long long" << 8 << true;
        QTest::newRow("unsigned long long") << "unsigned long long" << 8 << false;
        // Width 0 means that the name has no known width. The sign is still answered for such
        // names, and it is signed unless the name says unsigned.
        QTest::newRow("float") << "float" << 0 << true;
        // Names are matched exactly, so a second blank, an upper-case letter or an added "int" is
        // enough to lose the width.
        QTest::newRow("double blank") << "unsigned  char" << 0 << false;
        QTest::newRow("upper case") << "Char" << 0 << true;
        QTest::newRow("long int") << "unsigned long int" << 0 << false;
        QTest::newRow("empty") << "" << 0 << true;
    }

    void widthAndSign()
    {
        QFETCH(QString, type);
        QFETCH(int, width);
        QFETCH(bool, isSigned);
        QCOMPARE(CTypes::byteWidth(type), width);
        // hasByteWidth() must agree with byteWidth() on every row, so the table needs no column
        // for it.
        QCOMPARE(CTypes::hasByteWidth(type), width != 0);
        QCOMPARE(CTypes::isSigned(type), isSigned);
    }

    void firstWordDropsBlanks()
    {
        QCOMPARE(CTypes::firstWord(QStringLiteral(" unsigned  long ")).toString(), QStringLiteral("unsigned"));
        QCOMPARE(CTypes::firstWord(QStringLiteral("long")).toString(), QStringLiteral("long"));
        // A string of blanks holds no word, and the result is empty.
        QVERIFY(CTypes::firstWord(QStringLiteral("  ")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCTypes)
#include "tst_ctypes.moc"
