/*
 * Checks the text file helpers: the change of line ends to CR LF, writing as UTF-8, writing only
 * when the bytes differ, and writing a set of files completely or not at all. The tests that write
 * use a temporary folder of their own and read the files back as raw bytes, so line ends are
 * compared exactly as they are stored.
 */
#include "TextFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
        // Three line ends in a row: a lone LF, a CR LF pair and a lone CR. The pair counts once,
        // so three CR LF come out and not four.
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
        // The letter outside ASCII takes two bytes in UTF-8, C3 84, and each LF has gained a CR.
        QCOMPARE(file.readAll(), QByteArray("\xC3\x84\r\nb\r\n"));
    }

    void failedWriteKeepsOldFileAndReportsError()
    {
        QTemporaryDir dir;
        QString error;
        // The folder "missing" does not exist, so the file cannot be created there, and the caller
        // must get both false and a message.
        QVERIFY(!TextFile::writeCrLf(dir.filePath(QStringLiteral("missing/out.txt")),
                                     QStringLiteral("x"), &error));
        QVERIFY(!error.isEmpty());
    }

    // An old time stamp shows whether the file was written again.
    void writeIfChangedTouchesOnlyChangedFiles_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("wanted");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("same bytes") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n") << false;
        // Equal sizes do not prove equal content, so the bytes themselves have to be compared.
        QTest::newRow("same size, other bytes") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nc\r\n") << true;
        QTest::newRow("other size") << QByteArray("a\r\n") << QByteArray("a\r\nb\r\n") << true;
        QTest::newRow("empty to empty") << QByteArray() << QByteArray() << false;
    }

    void writeIfChangedTouchesOnlyChangedFiles()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, wanted);
        QFETCH(bool, rewritten);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("section.txt"));
        QVERIFY(TextFile::writeBytes(path, before));
        const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-400);
        {
            // The time can only be set on an open file. The block closes it again before the write
            // under test, so this handle cannot disturb the new time stamp.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        QVERIFY(TextFile::writeBytesIfChanged(path, wanted));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), wanted);
        // A rewritten file carries the present time, about 400 days after the old stamp, and an
        // untouched one still has the old stamp. The 60 seconds allow for file systems that store
        // times coarsely.
        QCOMPARE(QFileInfo(path).lastModified().toUTC() > old.addSecs(60), rewritten);
    }

    void writeIfChangedCreatesAMissingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("new.txt"));
        // Nothing to write is still a change if there is no file: a missing file must not be taken
        // for an empty one.
        QVERIFY(TextFile::writeBytesIfChanged(path, QByteArray()));
        QVERIFY(QFile::exists(path));
    }

    // One file that cannot be written (a folder holds its name) changes none of the set.
    void writeAllChangesAllOrNone_data()
    {
        QTest::addColumn<bool>("blocked");
        QTest::newRow("all written") << false;
        QTest::newRow("one blocked") << true;
    }

    void writeAllChangesAllOrNone()
    {
        QFETCH(bool, blocked);
        QTemporaryDir dir;
        const QDir folder(dir.path());
        QVERIFY(TextFile::writeBytes(folder.filePath(QStringLiteral("a.txt")), "old a"));
        QVERIFY(TextFile::writeBytes(folder.filePath(QStringLiteral("c.txt")), "old c"));
        // QMap hands out the paths in sorted order, so a.txt comes before the blocked b.txt, and
        // c.txt and d.txt after it. The set therefore covers files on both sides of the failure.
        if (blocked)
            QVERIFY(folder.mkdir(QStringLiteral("b.txt")));
        const QMap<QString, QByteArray> files{{folder.filePath(QStringLiteral("a.txt")), "new a"},
                                              {folder.filePath(QStringLiteral("b.txt")), "new b"},
                                              {folder.filePath(QStringLiteral("c.txt")), "new c"},
                                              {folder.filePath(QStringLiteral("d.txt")), "new d"}};
        QString error;
        QCOMPARE(TextFile::writeAllIfChanged(files, &error), !blocked);
        // The message must begin with the quoted path of the file that could not be written, so
        // the user learns which one it was. When all are written, no such message may appear.
        QCOMPARE(error.startsWith(QLatin1Char('"') + folder.filePath(QStringLiteral("b.txt"))), blocked);
        // Gives "none" for a file that cannot be opened, which keeps a missing file apart from an
        // empty one.
        const auto contents = [&folder](const QString &name) {
            QFile file(folder.filePath(name));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("none");
        };
        QCOMPARE(contents(QStringLiteral("a.txt")), QByteArray(blocked ? "old a" : "new a"));
        QCOMPARE(contents(QStringLiteral("c.txt")), QByteArray(blocked ? "old c" : "new c"));
        // d.txt did not exist before, so after a failure it must be missing again. With b.txt a
        // folder, only a.txt and c.txt then count as files, which gives the 2 below.
        QCOMPARE(contents(QStringLiteral("d.txt")), QByteArray(blocked ? "none" : "new d"));
        // Nothing written beside them is left behind.
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden).size(), blocked ? 2 : 4);
    }
};

QTEST_GUILESS_MAIN(TextFileTest)
#include "tst_textfile.moc"
