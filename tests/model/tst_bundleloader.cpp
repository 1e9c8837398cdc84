/*
 * Puts bundles of various versions and states into a data folder and checks which one BundleLoader
 * picks, what it asks and what it leaves behind. The loader tries the highest version first; a
 * bundle that is cut, refused or too new for this program makes it go on to the next, while an
 * outdated one ends the search with a question. The hooks answer from prepared queues, so no
 * dialog opens, and a download is imitated by writing another bundle from within the update hook.
 * The chosen version is kept in the global value "bundle_version", which outlives a loader and is
 * therefore reset before each test. Two further groups measure bytes read and memory, to show that
 * oversized input is given up early.
 */
#include "BundleFixtures.h"
#include "BundleLoader.h"
#include "GlobalConstants.h"
#include "GlobalValues.h"
#include "PeakMemory.h"
#include "StdoutCapture.h"

#include <QtTest>

#include <functional>

using namespace BundleFixtures;

namespace {

// Answers the loader's questions from queues (No when empty) and records what was asked.
struct RecordingPrompts
{
    // Answers are taken from the front, one for each question, and are used up. A test lists as
    // many as it expects to be asked.
    QStringList noBundlesAnswers;
    QStringList outdatedAnswers;
    QStringList asked;
    QStringList softwareMessages;
    int updateDialogs = 0;
    // Stands in for what the user would do in the update dialog. It runs inside the loader's call,
    // so the loader must look at the folder again when the hook returns.
    std::function<void()> downloadOnUpdate;

    // The hooks hold a pointer to this object, so it has to stay in place and outlive the loader
    // that is given them. The hook for a missing device description is left unset.
    BundleLoaderHooks hooks()
    {
        BundleLoaderHooks hooks;
        hooks.askDownloadWhenNoBundles = [this] { return answer(QStringLiteral("No Bundles"), noBundlesAnswers); };
        hooks.askDownloadWhenOutdated = [this] { return answer(QStringLiteral("Outdated Bundle"), outdatedAnswers); };
        // Both versions go into one line such as "1.200 needs 2.0", so a test can compare them and
        // the number of messages in a single list.
        hooks.showSoftwareUpdateRequired = [this](const QString &bundleVersion, const VersionString &required) {
            softwareMessages << bundleVersion + QStringLiteral(" needs ") + required.getString();
        };
        hooks.runUpdateDialog = [this] {
            ++updateDialogs;
            if (downloadOnUpdate)
                downloadOnUpdate();
        };
        return hooks;
    }

    // The question is recorded before the answer is looked up, so it is counted even when the
    // queue is empty. Anything but "Yes" means No, which ends a loader's repeated question instead
    // of looping forever.
    bool answer(const QString &question, QStringList &answers)
    {
        asked << question;
        return !answers.isEmpty() && answers.takeFirst() == QLatin1String("Yes");
    }
};

// Each sample bundle carries its file name in master.vq, so a test can tell which was unpacked.
QByteArray markedBundle(const QString &fileName, const QByteArray &version, const QByteArray &minSoftware)
{
    // The sample already has a master.vq; as the last section of a name wins, the appended one
    // replaces it and no other file of the sample changes.
    return sampleWithHeader(version, minSoftware)
           + section(GlobalConstants::MASTER_VQ_FILE_NAME.toLatin1(), "// from " + fileName.toLatin1() + "\n");
}

// QVERIFY returns from this helper alone. A failed write is still recorded as a failure of the
// test, but the calling code carries on.
void addBundle(const QString &fileName, const QByteArray &version, const QByteArray &minSoftware)
{
    QVERIFY(writeFile(fileName, markedBundle(fileName, version, minSoftware)));
}

// A marked bundle cut at the given offset from the start of the named
// section's text (negative: from the end of the file).
QByteArray cutBundle(const QString &fileName, const QByteArray &version, const QByteArray &sectionName, int offset,
                     const QByteArray &minSoftware = "1.0")
{
    // An offset of 10 with "model1.vq" keeps ten bytes of that section's text: the search finds
    // the opening line, the next line feed ends it, and the count starts one byte later. With -8
    // the name has no effect and the last eight bytes are dropped.
    const QByteArray bundle = markedBundle(fileName, version, minSoftware);
    const int sectionStart = bundle.indexOf("////// " + sectionName + " //////");
    return bundle.left(offset < 0 ? bundle.size() + offset : bundle.indexOf('\n', sectionStart) + 1 + offset);
}

// A marked bundle with one line longer than any real one put in after the given text.
QByteArray withLongLineAfter(const QString &fileName, const QByteArray &version, const QByteArray &text)
{
    QByteArray bundle = markedBundle(fileName, version, "1.0");
    // The first occurrence of the text is used. An opening line therefore puts the long line
    // inside that section, and an end marker puts it after the first section.
    const int at = bundle.indexOf(text) + text.size();
    return bundle.insert(at, QByteArray(BrenmoraBundle::LONGEST_SECTION_LINE + 1, 'x') + "\n");
}

QString unpackedFrom()
{
    // The mark "// from " is 8 characters long, so the name starts 8 behind it and runs to the
    // line feed; trimmed() takes off the CR added by the unpack. If the text is empty, the search
    // gives -1, the start becomes 7, past the end, and the result is an empty name.
    const QByteArray master = readFile(GlobalConstants::MASTER_VQ_FILE_NAME);
    const int from = master.indexOf("// from ") + 8;
    return QString::fromLatin1(master.mid(from, master.indexOf('\n', from) - from)).trimmed();
}

// A load after an earlier start left "bundle_version" at 1.008: whether it
// loaded, and what it said on standard output.
QPair<bool, QByteArray> loadAfterAnEarlierStart(RecordingPrompts &prompts)
{
    // Replaces the empty value set by init(), so a test can tell "left as it was" from "cleared"
    // or "set to the new version".
    GlobalValues::setValue(GlobalValues::BUNDLE_VERSION_KEY, QStringLiteral("1.008"));
    BundleLoader loader;
    loader.setHooks(prompts.hooks());
    // The capture starts after the setup, so the output returned is that of loadBundle() alone.
    StdoutCapture capture;
    const bool loaded = loader.loadBundle();
    return {loaded, capture.text()};
}

// Every entry of the data folder but the one named, files with their bytes, folders empty.
QMap<QString, QByteArray> filesBeside(const QString &skipped)
{
    // QDir::System brings in pipes and the like. The listing takes in bundles too, so a bundle
    // beside the skipped one is compared byte for byte.
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (name != skipped)
            files.insert(name, readFile(name));
    }
    return files;
}

// Below the largest bundle, so that it is the line that makes the bundle unusable.
const qint64 ENDLESS_LINE_LENGTH = 24 * 1024 * 1024;

} // namespace

// Qt Test calls init() before each test function and before each row of its table. The other slots
// come in pairs of table and test, or stand alone.
class TestBundleLoader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void choice_data();
    void choice();
    void downloadOnNoBundlesIsFound_data();
    void downloadOnNoBundlesIsFound();
    void downloadOnOutdatedIsFound();
    void refusedForSoftwareRepeatsNoBundlesUntilNo();
    void noHooksAnswerNoWithoutWaiting();
    void failedUnpackLeavesTheVersionBefore_data();
    void failedUnpackLeavesTheVersionBefore();
    void missingDeviceDescriptionIsToldAndTheOldOneKept();
    void unusableBundleIsPassedOver_data();
    void unusableBundleIsPassedOver();
    void refusedBundleIsPassedOver_data();
    void refusedBundleIsPassedOver();
    void endlessFirstLineIsRefusedFromItsStart();
    void endlessSectionLineIsPassedOverFromItsStart();
    void bundleLargerThanADownloadIsPassedOverUnread_data();
    void bundleLargerThanADownloadIsPassedOverUnread();
};

// Global values are shared by all loaders in the process. Without this, a row expecting an empty
// version would see the one chosen by the row before.
void TestBundleLoader::init()
{
    GlobalValues::setValue(GlobalValues::BUNDLE_VERSION_KEY, QString());
}

// Each bundle takes three entries in the list, in the order they are written to disk. The version
// goes into the header and need not match the file name.
void TestBundleLoader::choice_data()
{
    // File name, version, required software ("-" for none); a version naming one
    // of the kinds that are no plain file makes that instead.
    QTest::addColumn<QStringList>("bundles");
    QTest::addColumn<QString>("unpacked");     // file whose sections were written, empty for none
    QTest::addColumn<QString>("bundleVersion");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("softwareMessages");

    // 1.200 is tried first and refused, since this program is older than 2.0. The search goes on
    // below it and finds 1.100, which beats 1.005 although a.brenmora comes first by name.
    QTest::newRow("too new refused, next one unpacked")
        << QStringList{"a.brenmora", "1.005", "1.0", "b.brenmora", "1.100", "1.0", "c.brenmora", "1.200", "2.0"}
        << "b.brenmora" << "1.100" << QStringList{} << QStringList{"1.200 needs 2.0"};
    // Nothing unpacked, and "bundle_version" holds the last bundle found.
    QTest::newRow("too new refused, older one outdated: no question")
        << QStringList{"a.brenmora", "1.200", "2.0", "b.brenmora", "1.005", "1.0"} << "" << "1.005" << QStringList{}
        << QStringList{"1.200 needs 2.0"};
    // After the refusal nothing is left below 1.200, which counts as a folder without bundles. The
    // version of the refused bundle stays in "bundle_version" all the same.
    QTest::newRow("too new alone") << QStringList{"a.brenmora", "1.200", "2.0"} << "" << "1.200"
                                   << QStringList{"No Bundles"} << QStringList{"1.200 needs 2.0"};
    // In plain byte order "B" comes before "a"; ignoring case, a.brenmora comes first and wins the
    // tie.
    QTest::newRow("equal versions: first in case-insensitive order")
        << QStringList{"B.brenmora", "1.100", "1.0", "a.brenmora", "1.100", "1.0"} << "a.brenmora" << "1.100"
        << QStringList{} << QStringList{};
    // Both bounds are inclusive: 1.006 is just new enough, and a required 1.101 is met by this
    // program.
    QTest::newRow("oldest accepted with this program's version")
        << QStringList{"x.brenmora", "1.006", "1.101"} << "x.brenmora" << "1.006" << QStringList{} << QStringList{};
    // The part behind the dot compares as a whole number, not as a decimal fraction. Against the
    // oldest accepted 1.006, that is 6, the value 5 of 1.5 is too small, while 1.10 gives 10 and
    // 1.0059 gives 59.
    QTest::newRow("1.5 is outdated") << QStringList{"x.brenmora", "1.5", "1.0"} << "" << "1.5"
                                     << QStringList{"Outdated Bundle"} << QStringList{};
    QTest::newRow("1.10 is not outdated") << QStringList{"x.brenmora", "1.10", "1.0"} << "x.brenmora" << "1.10"
                                          << QStringList{} << QStringList{};
    QTest::newRow("1.0059 is not outdated") << QStringList{"x.brenmora", "1.0059", "1.0"} << "x.brenmora"
                                            << "1.0059" << QStringList{} << QStringList{};
    // A missing requirement makes even version 1.300 outdated, while one that is present but
    // unreadable, as in the next row, is let through.
    QTest::newRow("no required software is outdated") << QStringList{"x.brenmora", "1.300", "-"} << "" << "1.300"
                                                       << QStringList{"Outdated Bundle"} << QStringList{};
    QTest::newRow("invalid required software is accepted")
        << QStringList{"x.brenmora", "1.300", "abc"} << "x.brenmora" << "1.300" << QStringList{} << QStringList{};
    QTest::newRow("upper-case extension is no candidate") << QStringList{"V1.200.BRENMORA", "1.200", "1.0"} << ""
                                                          << "" << QStringList{"No Bundles"} << QStringList{};
    QTest::newRow("a hidden bundle alone is chosen") << QStringList{".v1.300.brenmora", "1.300", "1.0"}
                                                     << ".v1.300.brenmora" << "1.300" << QStringList{} << QStringList{};
    QTest::newRow("a hidden bundle competes by version")
        << QStringList{"a.brenmora", "1.100", "1.0", ".b.brenmora", "1.200", "1.0"} << ".b.brenmora" << "1.200"
        << QStringList{} << QStringList{};
    // The search starts from 0 and takes only what is higher, so a bundle with version 0 is
    // treated as if it were not there.
    QTest::newRow("version 0 is never chosen") << QStringList{"x.brenmora", "0", "1.0"} << "" << ""
                                               << QStringList{"No Bundles"} << QStringList{};
    // The upper end is exclusive as well: the first search looks below 999.999, so a bundle with
    // that very version is not found.
    QTest::newRow("limit 999.999 is not reached") << QStringList{"x.brenmora", "999.999", "1.0"} << "" << ""
                                                  << QStringList{"No Bundles"} << QStringList{};
    // Its header cannot be read, so 1.300 comes from the name and no required software is known.
    // That makes it outdated, and the usable 1.100 beside it is not tried.
    QTest::newRow("a bundle that cannot be opened is outdated")
        << QStringList{"a.brenmora", "1.100", "1.0", "v1.300.brenmora", "unopenable", "-"} << "" << "1.300"
        << QStringList{"Outdated Bundle"} << QStringList{};
    // Unlike the unopenable file, a folder is passed over without a question and 1.100 is loaded.
    QTest::newRow("a folder named as a bundle is passed over")
        << QStringList{"a.brenmora", "1.100", "1.0", "v1.300.brenmora", "folder", "-"} << "a.brenmora" << "1.100"
        << QStringList{} << QStringList{};
    // An outdated bundle at the top ends the search. The answer is No, as the queue is empty, so
    // nothing is loaded even though 1.100 would do.
    QTest::newRow("higher outdated one asks first")
        << QStringList{"a.brenmora", "1.100", "1.0", "b.brenmora", "1.400", "-"} << "" << "1.400"
        << QStringList{"Outdated Bundle"} << QStringList{};
}

void TestBundleLoader::choice()
{
    QFETCH(QStringList, bundles);
    QFETCH(QString, unpacked);
    ScopedDataFolder folder;
    // The condition i + 2 keeps the last access within the list, and the step of three goes to the
    // next bundle.
    for (int i = 0; i + 2 < bundles.size(); i += 3) {
        // The middle entry is either a version or the name of a special kind. In the second case
        // the entry is made by the fixture and has no header.
        if (notPlainKinds().contains(bundles.at(i + 1))) {
            if (!canMakeNotPlain(bundles.at(i + 1)))
                QSKIP("this system has no file of that kind");
            QVERIFY(makeNotPlain(bundles.at(i), bundles.at(i + 1)));
            continue;
        }
        const QString required = bundles.at(i + 2);
        const QByteArray minSoftware = required == QLatin1String("-") ? QByteArray() : required.toLatin1();
        addBundle(bundles.at(i), bundles.at(i + 1).toLatin1(), minSoftware);
    }

    RecordingPrompts prompts;
    BundleLoader loader;
    loader.setHooks(prompts.hooks());
    QCOMPARE(loader.loadBundle(), !unpacked.isEmpty());
    QCOMPARE(unpackedFrom(), unpacked);
    // device.txt is the last sign of a complete load: it has to exist exactly when a bundle was
    // unpacked.
    QCOMPARE(QFile::exists(GlobalConstants::DEVICE_FILE_NAME), !unpacked.isEmpty());
    QTEST(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY), "bundleVersion");
    QTEST(prompts.asked, "asked");
    QTEST(prompts.softwareMessages, "softwareMessages");
    // The queues are empty, so each question was answered No, and without a Yes the update dialog
    // must not be opened.
    QCOMPARE(prompts.updateDialogs, 0);
}

// Both rows must end alike: a folder holding just an unusable bundle is treated as an empty one,
// and the same question leads to the download.
void TestBundleLoader::downloadOnNoBundlesIsFound_data()
{
    QTest::addColumn<QByteArray>("before"); // null: an empty folder
    QTest::newRow("empty folder") << QByteArray();
    // The download replaces the cut bundle, which is then looked at again.
    QTest::newRow("only a cut bundle of the same version")
        << cutBundle(QStringLiteral("v1.010.brenmora"), "1.010", "model1.vq", 10);
}

void TestBundleLoader::downloadOnNoBundlesIsFound()
{
    QFETCH(QByteArray, before);
    ScopedDataFolder folder;
    if (!before.isNull())
        QVERIFY(writeFile(QStringLiteral("v1.010.brenmora"), before));
    RecordingPrompts prompts;
    prompts.noBundlesAnswers = QStringList{QStringLiteral("Yes")};
    // Written under the name of the cut bundle, so the second row replaces it. Its required 1.100
    // lies below this program's version and is accepted.
    prompts.downloadOnUpdate = [] { addBundle(QStringLiteral("v1.010.brenmora"), "1.010", "1.100"); };
    BundleLoader loader;
    loader.setHooks(prompts.hooks());

    // One Yes is enough. The second look at the folder must find the download, or the question
    // would be put again and answered No.
    QVERIFY(loader.loadBundle());
    QCOMPARE(prompts.asked, QStringList{"No Bundles"});
    QCOMPARE(prompts.updateDialogs, 1);
    QCOMPARE(unpackedFrom(), QStringLiteral("v1.010.brenmora"));
    QCOMPARE(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY), QStringLiteral("1.010"));
}

// The old bundle stays in the folder beside the download. The repeated search picks 1.010 because
// its 10 is higher than the 5 of 1.005 and not below the oldest accepted 6.
void TestBundleLoader::downloadOnOutdatedIsFound()
{
    ScopedDataFolder folder;
    addBundle(QStringLiteral("v1.005.brenmora"), "1.005", "1.0");
    RecordingPrompts prompts;
    prompts.outdatedAnswers = QStringList{QStringLiteral("Yes")};
    prompts.downloadOnUpdate = [] { addBundle(QStringLiteral("v1.010.brenmora"), "1.010", "1.100"); };
    BundleLoader loader;
    loader.setHooks(prompts.hooks());

    QVERIFY(loader.loadBundle());
    QCOMPARE(prompts.asked, QStringList{"Outdated Bundle"});
    QCOMPARE(prompts.updateDialogs, 1);
    QCOMPARE(unpackedFrom(), QStringLiteral("v1.010.brenmora"));
}

void TestBundleLoader::refusedForSoftwareRepeatsNoBundlesUntilNo()
{
    ScopedDataFolder folder;
    addBundle(QStringLiteral("v1.200.brenmora"), "1.200", "2.0");
    RecordingPrompts prompts;
    // Each Yes opens the dialog and brings the question back, so three answers give three
    // questions but two dialogs. The last No ends the loop.
    prompts.noBundlesAnswers = QStringList{"Yes", "Yes", "No"};
    // A download of the same too-new bundle is above the limit and never found.
    prompts.downloadOnUpdate = [] { addBundle(QStringLiteral("v1.300.brenmora"), "1.300", "2.0"); };
    BundleLoader loader;
    loader.setHooks(prompts.hooks());

    // selectBundle() is the choosing part of a load and is called alone here. The message must
    // appear once: the refused bundle is not offered again after a download.
    QVERIFY(!loader.selectBundle());
    QCOMPARE(prompts.softwareMessages, QStringList{"1.200 needs 2.0"});
    QCOMPARE(prompts.asked, (QStringList{"No Bundles", "No Bundles", "No Bundles"}));
    QCOMPARE(prompts.updateDialogs, 2);
}

// A loader without hooks must behave as if the user had said No. Each of the three loads reaches
// another unset hook: no bundle at all, then an outdated 1.5, then 1.600, which needs a newer
// program.
void TestBundleLoader::noHooksAnswerNoWithoutWaiting()
{
    ScopedDataFolder folder;
    BundleLoader loader;
    QVERIFY(!loader.loadBundle());
    addBundle(QStringLiteral("x.brenmora"), "1.5", "1.0");
    QVERIFY(!loader.loadBundle());
    addBundle(QStringLiteral("y.brenmora"), "1.600", "9.0");
    QVERIFY(!loader.loadBundle());
    QVERIFY(!QFile::exists(GlobalConstants::MASTER_VQ_FILE_NAME));
}

// The second row adds a newer bundle that is refused on the way, so two versions have been looked
// at by the time the unpack fails. Neither may remain as the installed one.
void TestBundleLoader::failedUnpackLeavesTheVersionBefore_data()
{
    // File name, version, required software.
    QTest::addColumn<QStringList>("bundles");
    QTest::addColumn<QString>("blockedFile"); // a folder of this name keeps its section from being written
    QTest::addColumn<QStringList>("softwareMessages");
    QTest::newRow("a section file cannot be written")
        << QStringList{"v1.100.brenmora", "1.100", "1.0"} << GlobalConstants::MODEL_VQ_FILE_NAME_1 << QStringList{};
    // Nor does a newer bundle refused on the way count as installed.
    QTest::newRow("too new refused, the next cannot be written")
        << QStringList{"v1.100.brenmora", "1.100", "1.0", "v1.200.brenmora", "1.200", "2.0"}
        << GlobalConstants::MODEL_VQ_FILE_NAME_1 << QStringList{"1.200 needs 2.0"};
}

// The update check compares with "bundle_version": a bundle that did not
// unpack must not be called installed.
void TestBundleLoader::failedUnpackLeavesTheVersionBefore()
{
    QFETCH(QStringList, bundles);
    QFETCH(QString, blockedFile);
    ScopedDataFolder folder;
    for (int i = 0; i + 2 < bundles.size(); i += 3)
        addBundle(bundles.at(i), bundles.at(i + 1).toLatin1(), bundles.at(i + 2).toLatin1());
    // The section of this name cannot be written, because a folder is in its place. The bundle
    // itself is whole and passes the choice; the failure comes in the unpack.
    QVERIFY(QDir().mkdir(blockedFile));
    RecordingPrompts prompts;
    const auto [loaded, said] = loadAfterAnEarlierStart(prompts);
    QVERIFY(!loaded);
    QVERIFY2(said.endsWith("Could not parse Brenmora Bundle\n"), said.constData());
    // Selecting the bundle had made 1.100 the current version. After the failure the value from
    // before the load has to be back.
    QCOMPARE(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY), QStringLiteral("1.008"));
    // A failed write is no reason to offer a download, so the load ends with the message on
    // standard output and without a question.
    QVERIFY(prompts.asked.isEmpty());
    QTEST(prompts.softwareMessages, "softwareMessages");
    // Nothing of it was written beside the file that could not be.
    QVERIFY(!QFile::exists(GlobalConstants::MASTER_VQ_FILE_NAME));
    QVERIFY(!QFile::exists(GlobalConstants::DEVICE_FILE_NAME));
}

// A bundle without a device description is accepted as long as an earlier one is in the folder.
// The load then succeeds with the old description, and the hook tells the user which file was
// missing.
void TestBundleLoader::missingDeviceDescriptionIsToldAndTheOldOneKept()
{
    ScopedDataFolder folder;
    // Without this file the bundle would be refused outright. It is what the unpack falls back on.
    QVERIFY(writeFile(GlobalConstants::DEVICE_OVERWRITE_PROFILES_FILE_NAME, "previous bundle's description\r\n"));
    QVERIFY(writeFile(GlobalConstants::DEVICE_FILE_NAME, "previous bundle's description\r\n"));
    QVERIFY(writeFile(QStringLiteral("v1.100.brenmora"), "...\nVERSION = 1.100\nMIN_SOFTWARE_VERSION_REQUIRED = 1.0\n...\n"
                                                          + section("master.vq", "no device description\n")));
    QStringList missing;
    // The other hooks stay unset, so a question asked by mistake would be answered No and make the
    // load fail.
    BundleLoaderHooks hooks;
    hooks.showMissingDeviceDescription = [&missing](const QString &file) { missing << file; };
    BundleLoader loader;
    loader.setHooks(hooks);
    QVERIFY(loader.loadBundle());
    QCOMPARE(missing, QStringList{GlobalConstants::DEVICE_OVERWRITE_PROFILES_FILE_NAME});
    QCOMPARE(readFile(GlobalConstants::DEVICE_FILE_NAME), QByteArray("previous bundle's description\r\n"));

    // A complete bundle says nothing.
    missing.clear();
    // The higher version makes this bundle the choice although v1.100 is still there. Using the
    // same loader again also shows that the earlier notice is not repeated.
    QVERIFY(writeFile(QStringLiteral("v1.200.brenmora"), sampleWithHeader("1.200", "1.0")));
    QVERIFY(loader.loadBundle());
    QVERIFY(missing.isEmpty());
}

void TestBundleLoader::unusableBundleIsPassedOver_data()
{
    // File names and contents; a content of the form "<version> <required software>" is a whole bundle.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QByteArrayList>("contents");
    QTest::addColumn<QString>("unpacked");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("bundleVersion");
    QTest::addColumn<QStringList>("softwareMessages");

    const QStringList none;
    const QByteArray firmware = "brenmora_fw_1.010.hex";
    // The image of 1.300 ends 400 bytes into its text, so its section is never closed. The loader
    // goes on to 1.100, and that is also the version recorded.
    QTest::newRow("cut newest beside a whole older one")
        << QStringList{"a.brenmora", "b.brenmora"}
        << QByteArrayList{"1.100 1.0", cutBundle("b.brenmora", "1.300", firmware, 400)} << "a.brenmora" << none
        << "1.100" << none;
    QTest::newRow("cut in a middle section")
        << QStringList{"a.brenmora", "b.brenmora"}
        << QByteArrayList{"1.100 1.0", cutBundle("b.brenmora", "1.300", "model2.vq", 100)} << "a.brenmora" << none
        << "1.100" << none;
    // The last eight bytes of the file belong to the marker closing the last section. Everything
    // before it is complete, yet the bundle counts as cut.
    QTest::newRow("last end marker cut")
        << QStringList{"a.brenmora", "b.brenmora"}
        << QByteArrayList{"1.100 1.0", cutBundle("b.brenmora", "1.300", firmware, -8)} << "a.brenmora" << none
        << "1.100" << none;
    QTest::newRow("a section line longer than any real one")
        << QStringList{"a.brenmora", "b.brenmora"}
        << QByteArrayList{"1.100 1.0", withLongLineAfter("b.brenmora", "1.300", "////// model1.vq //////\n")}
        << "a.brenmora" << none << "1.100" << none;
    // The end marker searched for is the first in the bundle, so the long line belongs to no
    // section. It still makes the bundle unusable, as what follows it is not read.
    QTest::newRow("a line longer than any real one between sections")
        << QStringList{"a.brenmora", "b.brenmora"}
        << QByteArrayList{"1.100 1.0", withLongLineAfter("b.brenmora", "1.300", "END FILE \\\\\\\n")}
        << "a.brenmora" << none << "1.100" << none;
    // Passing over a.brenmora must not rule out its version: b.brenmora has the same 1.300 and is
    // the next to be tried.
    QTest::newRow("two of one version, the first cut")
        << QStringList{"a.brenmora", "b.brenmora"}
        << QByteArrayList{cutBundle("a.brenmora", "1.300", firmware, 400), "1.300 1.0"} << "b.brenmora" << none
        << "1.300" << none;
    // The search goes down from 1.400, refused with a message, over 1.300, passed over silently,
    // to 1.100. The two reasons can follow each other in either order, as the next row shows.
    QTest::newRow("too new, then cut, then whole")
        << QStringList{"a.brenmora", "b.brenmora", "c.brenmora"}
        << QByteArrayList{"1.100 1.0", cutBundle("b.brenmora", "1.300", firmware, 400), "1.400 2.0"} << "a.brenmora"
        << none << "1.100" << QStringList{"1.400 needs 2.0"};
    QTest::newRow("cut, then too new, then whole")
        << QStringList{"a.brenmora", "b.brenmora", "c.brenmora"}
        << QByteArrayList{"1.100 1.0", "1.200 2.0", cutBundle("c.brenmora", "1.300", firmware, 400)} << "a.brenmora"
        << none << "1.100" << QStringList{"1.200 needs 2.0"};
    // No whole bundle: the question for a folder without bundles, and no
    // version for the update check to take as installed.
    QTest::newRow("only a cut bundle")
        << QStringList{"b.brenmora"} << QByteArrayList{cutBundle("b.brenmora", "1.300", firmware, 400)} << ""
        << QStringList{"No Bundles"} << "" << none;
    // The bundle is found to be cut before its required software is looked at, so no message about
    // 2.0 appears.
    QTest::newRow("only a cut bundle needing a newer program")
        << QStringList{"b.brenmora"} << QByteArrayList{cutBundle("b.brenmora", "1.300", firmware, 400, "2.0")} << ""
        << QStringList{"No Bundles"} << "" << none;
    // As below a bundle too new for this program: no question for an outdated one.
    QTest::newRow("cut newest beside an outdated one")
        << QStringList{"a.brenmora", "b.brenmora"}
        << QByteArrayList{"1.005 1.0", cutBundle("b.brenmora", "1.300", firmware, 400)} << "" << none << "1.005"
        << none;
    // A header given up is no header: the bundle is outdated, with its question.
    QTest::newRow("header line longer than any real one")
        << QStringList{"a.brenmora", "v1.300.brenmora"}
        << QByteArrayList{"1.100 1.0", "...\nVERSION = 1.300\n" + QByteArray(BrenmoraBundle::LONGEST_HEADER_LINE + 1, ' ')
                                           + "\nMIN_SOFTWARE_VERSION_REQUIRED = 1.0\n...\n"
                                           + sampleWithHeader("1.300", "1.0")}
        << "" << QStringList{"Outdated Bundle"} << "1.300" << none;
}

void TestBundleLoader::unusableBundleIsPassedOver()
{
    QFETCH(QStringList, names);
    QFETCH(QByteArrayList, contents);
    QFETCH(QString, unpacked);
    ScopedDataFolder folder;
    for (int i = 0; i < names.size(); ++i) {
        // A text such as "1.100 1.0" splits into exactly two parts. A bundle has more, since an
        // opening line alone contains two blanks, and is written as it stands.
        const QList<QByteArray> whole = contents.at(i).split(' ');
        if (whole.size() == 2)
            addBundle(names.at(i), whole.at(0), whole.at(1));
        else
            QVERIFY(writeFile(names.at(i), contents.at(i)));
    }
    RecordingPrompts prompts;
    BundleLoader loader;
    loader.setHooks(prompts.hooks());

    QCOMPARE(loader.loadBundle(), !unpacked.isEmpty());
    QCOMPARE(unpackedFrom(), unpacked);
    // Nothing was unpacked, so the folder must hold the bundles and no other entry. The names in
    // the table are given in sorted order because entryList() returns them that way.
    if (unpacked.isEmpty())
        QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), names);
    QTEST(prompts.asked, "asked");
    QTEST(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY), "bundleVersion");
    QTEST(prompts.softwareMessages, "softwareMessages");
    QCOMPARE(prompts.updateDialogs, 0);
}

void TestBundleLoader::refusedBundleIsPassedOver_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("besideWhole"); // the whole v1.010 beside it
    QStringList kinds{QStringLiteral("a 10 MiB device description"), QStringLiteral("no device description")};
    for (const QString &kind : notPlainKinds()) {
        // An unopenable bundle is not passed over but taken as outdated, which choice() covers. It
        // would break the expectations of this test.
        if (kind != QLatin1String("unopenable"))
            kinds << kind;
    }
    for (const QString &kind : qAsConst(kinds)) {
        // Each kind runs twice: once with a bundle to fall back on and once alone, where the load
        // must fail and ask.
        QTest::newRow(qPrintable(kind + QStringLiteral(" beside a whole one"))) << kind << true;
        QTest::newRow(qPrintable(kind + QStringLiteral(" alone"))) << kind << false;
    }
}

// A bundle refused before anything is written is passed over as a cut one is:
// the folder ends as the whole one alone makes it, with no question more.
void TestBundleLoader::refusedBundleIsPassedOver()
{
    QFETCH(QString, kind);
    QFETCH(bool, besideWhole);
    if (!canMakeNotPlain(kind))
        QSKIP("this system has no file of that kind");
    const QString refused = QStringLiteral("v1.050.brenmora");
    ScopedDataFolder folder;
    QMap<QString, QByteArray> wholeAlone;
    // The expected folder is made by a real load of the whole bundle alone. Its files are recorded
    // and then removed, except the bundle, so that the second load starts from the same state and
    // cannot profit from files left by the first.
    if (besideWhole) {
        QVERIFY(writeFile(QStringLiteral("v1.010.brenmora"), sampleBundle()));
        QVERIFY(BundleLoader().loadBundle());
        wholeAlone = filesBeside(refused);
        for (const QString &name : wholeAlone.keys()) {
            if (name != QLatin1String("v1.010.brenmora"))
                QVERIFY(QFile::remove(name));
        }
    }
    // The two kinds that depend on content are made from the sample by exchanging one section, the
    // second of them by leaving it without a description. The remaining kinds come from the
    // fixture. With version 1.050 they are tried before 1.010.
    if (kind == QLatin1String("a 10 MiB device description"))
        QVERIFY(writeFile(refused, sampleWithSection("1.050", "device_overwrite_profiles.txt",
                                                     deviceDescriptionLines(10 * 1024 * 1024))));
    else if (kind == QLatin1String("no device description"))
        QVERIFY(writeFile(refused, sampleWithSection("1.050", "device_overwrite_profiles.txt", QByteArray())));
    else
        QVERIFY(makeNotPlain(refused, kind));
    RecordingPrompts prompts;
    const auto [loaded, said] = loadAfterAnEarlierStart(prompts);
    QCOMPARE(loaded, besideWhole);
    // The message has to come first in the output, before anything said about the bundle that is
    // loaded in its place.
    QVERIFY2(said.startsWith("Passed over bundle \"v1.050.brenmora\""), said.constData());
    // Without a whole bundle the recorded map is still empty, so this line also checks that a
    // refused bundle alone left no file behind.
    QCOMPARE(filesBeside(refused), wholeAlone);
    QCOMPARE(prompts.asked, besideWhole ? QStringList{} : QStringList{"No Bundles"});
    // A load that finds nothing keeps the 1.008 of the earlier start; the refused 1.050 must not
    // appear in either case.
    QCOMPARE(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY), besideWhole ? QStringLiteral("1.010") : QStringLiteral("1.008"));
    QVERIFY(prompts.softwareMessages.isEmpty());
    QCOMPARE(prompts.updateDialogs, 0);
}

// What a broken download may leave: one line, no line end. It is no
// candidate, as a cut bundle is not.
void TestBundleLoader::endlessFirstLineIsRefusedFromItsStart()
{
    ScopedDataFolder folder;
    {
        // The inner block closes the file before the load, so all 24 blocks are on disk and the
        // loader sees the full size.
        QFile bundle(QStringLiteral("v1.300.brenmora"));
        QVERIFY(bundle.open(QIODevice::WriteOnly));
        const QByteArray block(1024 * 1024, 'x');
        for (qint64 written = 0; written < ENDLESS_LINE_LENGTH; written += block.size())
            QCOMPARE(bundle.write(block), qint64(block.size()));
    }
    RecordingPrompts prompts;
    BundleLoader loader;
    loader.setHooks(prompts.hooks());

    // Read counts are taken directly around the load, so neither the writing above nor the checks
    // below are included. A negative value would mean that the count is not available.
    const qint64 readBefore = TestSupport::bytesReadBy();
    QVERIFY(readBefore >= 0);
    QVERIFY(!loader.loadBundle());
    const qint64 read = TestSupport::bytesReadBy() - readBefore;
    // The name would give version 1.300, and a missing header alone would make the bundle
    // outdated. As its sections cannot be read whole either, it is passed over, and the question
    // is the one for an empty folder.
    QCOMPARE(prompts.asked, QStringList{"No Bundles"});
    QCOMPARE(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY), QString());
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"v1.300.brenmora"});
    // Its header and its sections are given up after the first blocks, however long the line.
    QVERIFY2(read < 1024 * 1024, qPrintable(QString::number(read)));
}

// A whole header, then an endless section line: the bundle is passed over
// after its first blocks, and the whole one beside it is loaded.
void TestBundleLoader::endlessSectionLineIsPassedOverFromItsStart()
{
    ScopedDataFolder folder;
    addBundle(QStringLiteral("v1.010.brenmora"), "1.010", "1.0");
    {
        QFile bundle(QStringLiteral("v1.300.brenmora"));
        QVERIFY(bundle.open(QIODevice::WriteOnly));
        // The header is valid and 1.300 is higher than 1.010, so this bundle is surely tried first
        // and given up only when its section is read.
        QVERIFY(bundle.write("...\nVERSION = 1.300\nMIN_SOFTWARE_VERSION_REQUIRED = 1.0\n...\n////// master.vq //////\n") > 0);
        const QByteArray block(1024 * 1024, 'x');
        for (qint64 written = 0; written < ENDLESS_LINE_LENGTH; written += block.size())
            QCOMPARE(bundle.write(block), qint64(block.size()));
        // The section is properly closed, so that the length of the line is the one thing wrong
        // with the bundle.
        QVERIFY(bundle.write("\n\\\\\\ END FILE \\\\\\\n") > 0);
    }
    // The limit below is derived from this size, so it follows the sample if that grows.
    const qint64 wholeSize = QFileInfo(QStringLiteral("v1.010.brenmora")).size();
    RecordingPrompts prompts;
    BundleLoader loader;
    loader.setHooks(prompts.hooks());

    const qint64 readBefore = TestSupport::bytesReadBy();
    QVERIFY(readBefore >= 0);
    QVERIFY(loader.loadBundle());
    const qint64 read = TestSupport::bytesReadBy() - readBefore;
    QVERIFY(prompts.asked.isEmpty());
    QCOMPARE(unpackedFrom(), QStringLiteral("v1.010.brenmora"));
    QCOMPARE(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY), QStringLiteral("1.010"));
    // Headers and the whole bundle once, the long line only as far as the longest allowed.
    QVERIFY2(read < 3 * wholeSize + 1024 * 1024, qPrintable(QString::number(read)));
}

void TestBundleLoader::bundleLargerThanADownloadIsPassedOverUnread_data()
{
    QTest::addColumn<qint64>("size");       // of the large bundle, v1.300 with a large master.vq
    QTest::addColumn<bool>("besideWhole"); // a whole v1.010 beside it
    QTest::addColumn<QString>("unpacked");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("bundleVersion");

    // The rows use the program's own limit, so they stay on the boundary when the limit is
    // changed: exactly that size is loaded, one byte more is not.
    const qint64 largest = GlobalConstants::BUNDLE_SIZE_LIMIT;
    const QStringList none;
    QTest::newRow("48 MiB bundle beside a whole one")
        << qint64(48) * 1024 * 1024 << true << "v1.010.brenmora" << none << "1.010";
    // As a cut bundle alone: the question for a folder without bundles.
    QTest::newRow("48 MiB bundle alone") << qint64(48) * 1024 * 1024 << false << "" << QStringList{"No Bundles"}
                                          << "";
    QTest::newRow("one byte larger than a download") << largest + 1 << true << "v1.010.brenmora" << none << "1.010";
    // The name "big.brenmora" holds no number, so the expected 1.300 can only come from the
    // header.
    QTest::newRow("as large as a download may be") << largest << true << "big.brenmora" << none << "1.300";
}

void TestBundleLoader::bundleLargerThanADownloadIsPassedOverUnread()
{
    QFETCH(qint64, size);
    QFETCH(bool, besideWhole);
    QFETCH(QString, unpacked);
    ScopedDataFolder folder;
    if (besideWhole)
        addBundle(QStringLiteral("v1.010.brenmora"), "1.010", "1.0");
    // Its own section first, so a file of it would show an unpack.
    const QByteArray start = sampleWithHeader("1.300", "1.0") + section("big_only.txt", "big\n")
                             + "////// master.vq //////\n// from big.brenmora\n";
    QVERIFY(writeLargeBundle(QStringLiteral("big.brenmora"), start, size));
    RecordingPrompts prompts;
    BundleLoader loader;
    loader.setHooks(prompts.hooks());

    const qint64 readBefore = TestSupport::bytesReadBy();
    QVERIFY(readBefore >= 0);
    // The peak is reset before it is read, so that memory used by earlier rows does not hide what
    // this load needs.
    PeakMemory::restart();
    const qint64 memoryBefore = PeakMemory::bytes();
    QCOMPARE(loader.loadBundle(), !unpacked.isEmpty());
    // Both figures are taken at once after the load, because unpackedFrom() below reads master.vq,
    // which can be large, and would add to them.
    const qint64 read = TestSupport::bytesReadBy() - readBefore;
    const qint64 memory = PeakMemory::bytes() - memoryBefore;

    QCOMPARE(unpackedFrom(), unpacked);
    QCOMPARE(QFile::exists(QStringLiteral("big_only.txt")), unpacked == QLatin1String("big.brenmora"));
    QTEST(prompts.asked, "asked");
    QTEST(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY), "bundleVersion");
    QVERIFY(prompts.softwareMessages.isEmpty());
    QCOMPARE(prompts.updateDialogs, 0);
    if (unpacked != QLatin1String("big.brenmora")) {
        // Its header only, then the whole bundle beside it (read, and compared with what is unpacked).
        QVERIFY2(read < 3 * sampleBundle().size() + 1024 * 1024, qPrintable(QString::number(read)));
        // 8 MiB is far less than the 48 MiB of the large bundle, so holding it in memory even once
        // would fail. The slack makes room for builds with a sanitizer.
        QVERIFY2(memory < 8 * 1024 * 1024 + PeakMemory::sanitizerSlack, qPrintable(QString::number(memory)));
    } else {
        // Nearly the whole bundle is its last section, so the unpacked file may fall short of the
        // bundle's size by at most 1 MiB. A text cut on the way would be smaller.
        QVERIFY(QFileInfo(GlobalConstants::MASTER_VQ_FILE_NAME).size() > size - 1024 * 1024);
    }
}

// Runs without a graphical environment, which is possible because the hooks replace the dialogs.
QTEST_GUILESS_MAIN(TestBundleLoader)
#include "tst_bundleloader.moc"
