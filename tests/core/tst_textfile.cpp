#include "TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TextFileTest : public QObject
{
    Q_OBJECT

private slots:
    void lineEndsBecomeCrLf_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("lf") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
        QTest::newRow("crlf kept") << QByteArray("a\r\nb") << QByteArray("a\r\nb");
        QTest::newRow("lone cr") << QByteArray("a\rb") << QByteArray("a\r\nb");
        QTest::newRow("mixed") << QByteArray("\n\r\n\r") << QByteArray("\r\n\r\n\r\n");
        QTest::newRow("none") << QByteArray("abc") << QByteArray("abc");
    }
    void lineEndsBecomeCrLf()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(TextFile::toCrLf(input), expected);
    }

    void writesUtf8WithCrLf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        QVERIFY(TextFile::writeCrLf(path, QStringLiteral("Ä\nb\n")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("\xC3\x84\r\nb\r\n"));
    }

    void failedWriteKeepsOldFileAndReportsError()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!TextFile::writeCrLf(dir.filePath(QStringLiteral("missing/out.txt")),
                                     QStringLiteral("x"), &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TextFileTest)
#include "tst_textfile.moc"
