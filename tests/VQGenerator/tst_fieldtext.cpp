#include "FieldText.h"

#include <QtTest>

// A text field of the image: what a setting keeps is what the field's bytes read back as.
class TestFieldText : public QObject
{
    Q_OBJECT

private slots:
    void heldAsTheFieldReadsBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("held");
        QTest::newRow("plain, cut to its characters") << "Lithium Scooter Pack" << 16 << "Lithium Scooter";
        QTest::newRow("plain, whole") << "Drill" << 16 << "Drill";
        QTest::newRow("two-byte letters, 18 bytes") << "Gr\u00F6\u00DFe \u00D6lpumpe 5" << 16 << "Gr\u00F6\u00DFe \u00D6lpump";
        QTest::newRow("two-byte letters, a description")
            << "\u00DCberl\u00E4nge f\u00FCr M\u00E4\u00E4h \u00F6\u00F6" << 24 << "\u00DCberl\u00E4nge f\u00FCr M\u00E4\u00E4h";
        // A letter that would end past the last byte before the 0x00 is left out whole.
        QTest::newRow("cut at a whole character") << "ab\u00E4" << 4 << "ab";
        QTest::newRow("three-byte letters") << QString(15, QChar(0x20AC)) << 16 << QString(5, QChar(0x20AC));
        QTest::newRow("four-byte letters") << "\U0001F50B\U0001F50B\U0001F50B\U0001F50B" << 16
                                           << "\U0001F50B\U0001F50B\U0001F50B";
        QTest::newRow("half a surrogate pair reads back as U+FFFD") << QString(QChar(0xD83D)) << 8 << QString(QChar(0xFFFD));
        QTest::newRow("a zero character ends the field") << QString("ab") + QChar(0) + "cd" << 8 << "ab";
        // Built from QChar: a literal would pass through QString::fromUtf8, which drops a leading mark.
        const QChar mark(0xFEFF);
        QTest::newRow("a leading U+FEFF is a character of the text")
            << mark + QStringLiteral("E-Bike") << 16 << mark + QStringLiteral("E-Bike");
        QTest::newRow("a leading U+FEFF, cut after it")
            << mark + QStringLiteral("E-Bike") << 6 << mark + QStringLiteral("E-");
        // U+0080 is the first letter of two bytes.
        const QChar c1(0x80);
        QTest::newRow("U+0080 takes two bytes") << QStringLiteral("a") + c1 + "bc" << 4 << QStringLiteral("a") + c1;
        QTest::newRow("U+0080 left out whole") << QStringLiteral("ab") + c1 << 4 << "ab";
        QTest::newRow("U+007F takes one byte") << QStringLiteral("a") + QChar(0x7F) + "bc" << 4
                                               << QStringLiteral("a") + QChar(0x7F) + "b";
        QTest::newRow("no array keeps it whole") << "Gr\u00F6\u00DFe \u00D6lpumpe 5" << 0 << "Gr\u00F6\u00DFe \u00D6lpumpe 5";
    }

    void heldAsTheFieldReadsBack()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(QString, held);
        QCOMPARE(FieldText::held(text, length), held);
        if (length <= 0)
            return;
        // The field's own bytes, read back as the image reader reads them, give the same text.
        const QByteArray field = FieldText::bytes(text, length);
        QCOMPARE(field.size(), length);
        QCOMPARE(field.at(length - 1), '\0');
        QCOMPARE(FieldText::text(field.constData(), field.size()), held);
        // Held once, held as it is.
        QCOMPARE(FieldText::held(held, length), held);
    }
};

QTEST_GUILESS_MAIN(TestFieldText)
#include "tst_fieldtext.moc"
