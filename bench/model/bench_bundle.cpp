#include "BrenmoraBundle.h"
#include "InstructionCount.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Reading a bundle costs in proportion to its bytes, however long its lines,
// and reading its header no more than the header: the whole check of a
// bundle whose section is one long line, and the header of a broken
// download's bundle of one endless line.
class BenchBundle : public QObject
{
    Q_OBJECT

private slots:
    void checkWhole_data();
    void checkWhole();
    void headerOfEndlessLine();

private:
    QString writeBundle(const QString &name, const QByteArray &head, qint64 lineLength, const QByteArray &tail);

    QTemporaryDir m_folder;
};

QString BenchBundle::writeBundle(const QString &name, const QByteArray &head, qint64 lineLength, const QByteArray &tail)
{
    const QString path = m_folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size())
        return QString();
    const QByteArray block(1024 * 1024, 'x');
    for (qint64 written = 0; written < lineLength; written += block.size()) {
        if (file.write(block.left(int(qMin<qint64>(block.size(), lineLength - written)))) < 0)
            return QString();
    }
    return file.write(tail) == tail.size() ? path : QString();
}

void BenchBundle::checkWhole_data()
{
    QTest::addColumn<int>("mebibytes");
    QTest::newRow("1") << 1;
    QTest::newRow("4") << 4;
}

void BenchBundle::checkWhole()
{
    QFETCH(int, mebibytes);
    const QString path = writeBundle(QStringLiteral("line%1.brenmora").arg(mebibytes),
                                     "...\nVERSION = 1.010\n...\n////// a.txt //////\n", mebibytes * 1024 * 1024,
                                     "\n\\\\\\ END FILE \\\\\\\n");
    QVERIFY(!path.isEmpty());
    bool whole = false;
    const auto check = [&] { whole = BrenmoraBundle::allSectionsWhole(path); };
    QBENCHMARK {
        check();
    }
    countInstructions(check);
    QVERIFY(whole);
}

void BenchBundle::headerOfEndlessLine()
{
    const QString path = writeBundle(QStringLiteral("v1.300.brenmora"), QByteArray(), 50 * 1024 * 1024, QByteArray());
    QVERIFY(!path.isEmpty());
    QString version;
    const auto read = [&] { version = BrenmoraBundle::bundleVersion(path); };
    QBENCHMARK {
        read();
    }
    countInstructions(read);
    QCOMPARE(version, QStringLiteral("1.300"));
}

QTEST_GUILESS_MAIN(BenchBundle)
#include "bench_bundle.moc"
