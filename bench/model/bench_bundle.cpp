#include "ActionCost.h"
#include "BrenmoraBundle.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Reading a bundle costs in proportion to its bytes, and no more than the
// longest line allowed where a line is longer: the sections of a bundle of
// many lines, those of a bundle whose section is one long line, and the
// header of a broken download's bundle of one endless line.
class BenchBundle : public QObject
{
    Q_OBJECT

private slots:
    void readSections_data();
    void readSections();
    void headerOfEndlessLine();

private:
    // `head`, then `length` bytes of `filler` repeated, then `tail`.
    QString writeBundle(const QString &name, const QByteArray &head, const QByteArray &filler, qint64 length,
                        const QByteArray &tail);

    QTemporaryDir m_folder;
};

QString BenchBundle::writeBundle(const QString &name, const QByteArray &head, const QByteArray &filler, qint64 length,
                                 const QByteArray &tail)
{
    const QString path = m_folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size())
        return QString();
    const QByteArray block = filler.repeated(qMax(1, 1024 * 1024 / filler.size()));
    for (qint64 written = 0; written < length; written += block.size()) {
        if (file.write(block.left(int(qMin<qint64>(block.size(), length - written)))) < 0)
            return QString();
    }
    return file.write(tail) == tail.size() ? path : QString();
}

void BenchBundle::readSections_data()
{
    QTest::addColumn<int>("mebibytes");
    QTest::addColumn<bool>("oneLine");
    // Tags without spaces: scripts/bench takes each figure's name as one word.
    QTest::newRow("lines-1MiB") << 1 << false;
    QTest::newRow("lines-4MiB") << 4 << false;
    QTest::newRow("oneLine-1MiB") << 1 << true;
    QTest::newRow("oneLine-4MiB") << 4 << true;
}

void BenchBundle::readSections()
{
    QFETCH(int, mebibytes);
    QFETCH(bool, oneLine);
    const QString path = writeBundle(QStringLiteral("lines%1%2.brenmora").arg(mebibytes).arg(oneLine),
                                     "...\nVERSION = 1.010\n...\n////// a.txt //////\n",
                                     oneLine ? QByteArray("x") : QByteArray(99, 'x') + '\n', mebibytes * 1024 * 1024,
                                     "\n\\\\\\ END FILE \\\\\\\n");
    QVERIFY(!path.isEmpty());
    bool whole = false;
    const auto read = [&] { whole = BrenmoraBundle(path).readSections(); };
    QBENCHMARK {
        read();
    }
    measureCost(read);
    // A line longer than any real one is given up, not read.
    QCOMPARE(whole, !oneLine);
}

void BenchBundle::headerOfEndlessLine()
{
    const QString path = writeBundle(QStringLiteral("v1.300.brenmora"), QByteArray(), "x", 50 * 1024 * 1024, QByteArray());
    QVERIFY(!path.isEmpty());
    QString version;
    const auto read = [&] { version = BrenmoraBundle::bundleVersion(path); };
    QBENCHMARK {
        read();
    }
    measureCost(read);
    QCOMPARE(version, QStringLiteral("1.300"));
}

QTEST_GUILESS_MAIN(BenchBundle)
#include "bench_bundle.moc"
