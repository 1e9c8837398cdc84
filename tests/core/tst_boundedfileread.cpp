/*
 * Checks that BoundedFileRead::read returns a file's bytes only if the whole file fits a bound of
 * 64 KiB, and that it holds little memory while it finds out. The first test goes through paths,
 * with a row for each kind of file, and the second passes an open file whose read fails halfway.
 * Both look at the outcome, the bytes and the error text together.
 */
#include "BoundedFileRead.h"
#include "PeakMemory.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

using BoundedFileRead::Outcome;

// Lets Qt Test keep an Outcome in a data column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(BoundedFileRead::Outcome)

namespace {

constexpr qint64 bound = 64 * 1024;

} // namespace

class BoundedFileReadTest : public QObject
{
    Q_OBJECT

private slots:
    // If this check fails, Qt Test runs none of the tests, so they can rely on the folder.
    void initTestCase() { QVERIFY(temp.isValid()); }

    void readsOnlyWhatFitsTheBound_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("empty") << QString() << qint64(0) << Outcome::read;
        QTest::newRow("small") << QString() << qint64(100) << Outcome::read;
        // The bound is inclusive: 65536 bytes are read, 65537 are too many.
        QTest::newRow("at the bound") << QString() << bound << Outcome::read;
        QTest::newRow("one byte more") << QString() << bound + 1 << Outcome::tooLarge;
        // Sparse: refused by its size, nothing of it read.
        QTest::newRow("a gigabyte") << QString() << (qint64(1) << 30) << Outcome::tooLarge;
        // Endless and without a size.
        QTest::newRow("a device") << QStringLiteral("/dev/zero") << qint64(0) << Outcome::tooLarge;
        QTest::newRow("missing") << QStringLiteral("absent") << qint64(0) << Outcome::unreadable;
    }
    void readsOnlyWhatFitsTheBound()
    {
        QFETCH(QString, path);
        QFETCH(qint64, size);
        QFETCH(Outcome, outcome);
        // An empty path means that the file is made here, a path from the root is used as it is,
        // and any other name is placed in the folder without being created.
        if (path.isEmpty()) {
            path = temp.filePath(QStringLiteral("file"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Growing a file this way fills it with zero bytes, which is why the expected content
            // below is a run of '\0'.
            QVERIFY(file.resize(size));
        } else if (!path.startsWith(QLatin1Char('/'))) {
            path = temp.filePath(path);
        }

        PeakMemory::restart();
        // Taken after the restart, so that the difference covers the read alone.
        const qint64 before = PeakMemory::bytes();
        const BoundedFileRead::Contents contents = BoundedFileRead::read(path, bound);
        QVERIFY(PeakMemory::bytes() - before < 8 * 1024 * 1024 + PeakMemory::sanitizerSlack);

        QCOMPARE(contents.outcome, outcome);
        // Anything but a complete read must return no bytes at all, even if some had been read.
        QCOMPARE(contents.bytes, outcome == Outcome::read ? QByteArray(int(size), '\0') : QByteArray());
        QCOMPARE(contents.error.isEmpty(), outcome == Outcome::read);
        if (outcome == Outcome::tooLarge)
            QVERIFY2(contents.error.endsWith(QLatin1String("more than 64 KiB")), qPrintable(contents.error));
    }

    // The process's own memory read through /proc: a page that is there, then
    // one that is not, whose read fails with an I/O error.
    void aReadThatFailsMidwayIsNoRead()
    {
#ifdef Q_OS_LINUX
        const long page = sysconf(_SC_PAGESIZE);
        void *mapped = mmap(nullptr, size_t(2 * page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        QVERIFY(mapped != MAP_FAILED);
        auto *start = static_cast<char *>(mapped);
        memset(start, 'x', size_t(page));
        // Leaves a gap right behind the first page. With pages of 4096 bytes the read gets one
        // page, is still below the bound, goes on and fails.
        QCOMPARE(munmap(start + page, size_t(page)), 0);
        QFile memory(QStringLiteral("/proc/self/mem"));
        // In this file the offset is the memory address, so the seek goes to the first mapped
        // byte.
        const bool opened = memory.open(QIODevice::ReadOnly) && memory.seek(qint64(quintptr(start)));

        const BoundedFileRead::Contents contents =
            opened ? BoundedFileRead::read(memory, bound) : BoundedFileRead::Contents();
        // Released before the checks, because a failed check returns from the function at once.
        munmap(start, size_t(page));

        QVERIFY2(opened, qPrintable(memory.errorString()));
        QCOMPARE(contents.outcome, Outcome::unreadable);
        QVERIFY(contents.bytes.isEmpty());
        QVERIFY(!contents.error.isEmpty());
#else
        QSKIP("needs the memory of a process as a file");
#endif
    }

private:
    QTemporaryDir temp;
};

QTEST_MAIN(BoundedFileReadTest)
#include "tst_boundedfileread.moc"
