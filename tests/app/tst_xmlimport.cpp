// Profiles files that are not as the suite writes them, loaded through the
// real window: one far larger than any profiles file is refused without
// touching the list or the unsaved work, and a hand-edited file whose ids are
// not 0 .. n-1 loses none of its profiles.
#include "ChargerSession.h"
#include "DialogSeam.h"
#include "LongTitleProfiles.h"
#include "MainWindow.h"
#include "PeakMemory.h"
#include "ProfileName.h"
#include "ProfileNameListWidget.h"
#include "ProfileSettings.h"
#include "StartedWindow.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "TextFile.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QtTest>

namespace {

const QString statusTitle = QStringLiteral("Import from XML status");

// Reads the entries of the list widget itself, so a check on the result covers what the window
// shows, including any mark an entry carries in its title, and the order it is shown in.
QStringList listedTitles(const MainWindow &window)
{
    QStringList titles;
    for (const ProfileName *entry :
         ProfileNameListWidget::entriesOf(window.findChild<QListWidget *>(QStringLiteral("profileNamesList"))))
        titles << entry->getTitle();
    return titles;
}

// A file dialog opened by the action is answered from what was queued before, so callers queue the
// path first. Events posted during the import are handled before this returns, and callers can
// then compare the list at once.
void importXML(const MainWindow &window)
{
    window.findChild<QAction *>(QStringLiteral("actionImportXML"))->trigger();
    QCoreApplication::processEvents();
}

// Each profile's id attribute ("-" for none); the titles are the letters in file order.
QByteArray profilesWithIds(const QStringList &ids)
{
    QByteArray file = "<BrenmoraProfiles>\r\n";
    for (int index = 0; index < ids.size(); ++index) {
        // "-" leaves the attribute out altogether instead of writing an empty id, so a missing id
        // is a case of its own.
        const QByteArray id = ids.at(index) == QLatin1String("-") ? QByteArray() : " id=\"" + ids.at(index).toUtf8() + '"';
        file += "\t<profile" + id + " active=\"true\" default=\"false\" modifiable=\"true\">\r\n"
                "\t\t<name>Lithium</name>\r\n\t\t<title>Pack " + QByteArray(1, char('A' + index))
                + "</title>\r\n\t</profile>\r\n";
    }
    return file + "</BrenmoraProfiles>\r\n";
}

} // namespace

// There is no init() here: each test function builds its own session or window as a local, so no
// data row starts from the list or edits of the row before.
class tst_XMLImport : public QObject
{
    Q_OBJECT

private slots:
    void aFileLargerThanAnyProfilesFileChangesNothing_data();
    void aFileLargerThanAnyProfilesFileChangesNothing();
    void everyProfileOfAHandEditedFileIsListed_data();
    void everyProfileOfAHandEditedFileIsListed();
};

void tst_XMLImport::aFileLargerThanAnyProfilesFileChangesNothing_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("add") << "Add Profiles";
    QTest::newRow("replace") << "Replace Profiles";
}

// Connected, with an edit not yet saved: the file is refused before anything
// is asked, with little memory, and the edit stays unsaved work.
void tst_XMLImport::aFileLargerThanAnyProfilesFileChangesNothing()
{
    QFETCH(QString, answer);
    ChargerSession session;
    QVERIFY2(session.problem().isEmpty(), qPrintable(session.problem()));
    QVERIFY(session.connectCharger());
    QVERIFY(session.editProfile(QStringLiteral("Scooter 48V"), QStringLiteral("bulk_I"), QStringLiteral("2.5")));
    const QStringList titles = session.titles();
    const QStringList deviceMarks = session.deviceSettingsMarks();
    const QString path = QDir(session.charger().stateDir()).filePath(QStringLiteral("long-title.xml"));
    // The size passed is 100 * 1048576 = 104857600, about three times the 32 MiB of growth allowed
    // below, so holding the whole file in memory would show.
    QVERIFY(LongTitleProfiles::write(path, qint64(100) << 20));

    // Whatever the file would be asked about is answered so as to drop the edit.
    QStringList asked;
    // The lambda holds references to the locals asked and answer, so it must not stay installed
    // after this function returns.
    const DialogSeam::MessageBoxAnswerer previous =
        DialogSeam::setMessageBoxAnswerer([&](const DialogSeam::MessageBoxRecord &box) {
            asked << box.title;
            if (box.title == QLatin1String("Add Profiles to List?"))
                return answer;
            return box.title == QLatin1String("Discard Unsaved Changes?") ? QStringLiteral("Discard")
                                                                          : DialogSeam::pressEnter;
        });
    session.answerFileDialogs({path});
    // The peak is restarted only after the big file was written, so that writing it does not count
    // towards the growth.
    PeakMemory::restart();
    const qint64 before = PeakMemory::bytes();
    importXML(*session.window());
    const qint64 grown = PeakMemory::bytes() - before;
    // QCOMPARE and QVERIFY leave the function at the first failure, so the answerer is put back
    // and the file removed before any result is checked.
    DialogSeam::setMessageBoxAnswerer(previous);
    QFile::remove(path);

    // One status box and nothing else: neither the add or replace question nor the discard
    // question came up, so the row's answer was never used.
    QCOMPARE(asked, QStringList{statusTitle});
    QVERIFY2(grown < 32 * 1024 * 1024 + PeakMemory::sanitizerSlack, qPrintable(QString::number(grown)));
    QCOMPARE(session.titles(), titles);
    // The titles were taken after the edit; the mark proves that the comparison above was between
    // lists that both show unsaved work.
    QVERIFY(titles.contains(QStringLiteral("Scooter 48V**")));
    QCOMPARE(session.deviceSettingsMarks(), deviceMarks);
    // The mark alone could outlive a lost edit, so the value is checked too.
    QCOMPARE(session.listedProfile(QStringLiteral("Scooter 48V"))->structSettings->getSetting(QStringLiteral("bulk_I"))
                 ->valueString(),
             QStringLiteral("2.5"));
    QVERIFY(session.looksConnected());

    // Still unsaved work: closing asks, and Cancel keeps the window.
    const int boxes = session.boxes().size();
    session.answerBoxes({QStringLiteral("Cancel")});
    session.window()->close();
    // Only boxes from index boxes onwards count, which leaves out those shown before the close.
    QCOMPARE(session.boxTitles(boxes), QStringList{QStringLiteral("Discard Unsaved Changes?")});
    QVERIFY(session.window()->isVisible());
}

void tst_XMLImport::everyProfileOfAHandEditedFileIsListed_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("order");
    // An id within 0 .. n-1 that no earlier profile took decides the place; the other profiles
    // follow in file order. With ids 6, 1, 5, 0 for A to D, D and B come first by id, then A
    // before C although 6 is greater than 5.
    QTest::newRow("0 .. n-1") << QStringList{"0", "1", "2", "3"} << "ABCD";
    QTest::newRow("0 .. n-1 reversed") << QStringList{"3", "2", "1", "0"} << "DCBA";
    QTest::newRow("two with id 0") << QStringList{"0", "0", "1", "2"} << "ACDB";
    QTest::newRow("gap") << QStringList{"0", "1", "5", "6"} << "ABCD";
    QTest::newRow("gap, out of order") << QStringList{"6", "1", "5", "0"} << "DBAC";
    QTest::newRow("negative") << QStringList{"1", "-1", "0", "2"} << "CADB";
    QTest::newRow("without id") << QStringList{"-", "2", "0", "1"} << "CDBA";
}

void tst_XMLImport::everyProfileOfAHandEditedFileIsListed()
{
    QFETCH(QStringList, ids);
    QFETCH(QString, order);
    StartedWindow started;
    QVERIFY(started.start());
    const QString path = started.folder->filePath(QStringLiteral("saved_profiles/edited.xml"));
    QVERIFY(TextFile::writeBytes(path, profilesWithIds(ids)));
    started.answerer->answerFileDialogs({path});
    importXML(*started.window);

    // This window has no charger session, and the import is expected to finish without any
    // question or status box.
    QVERIFY(started.answerer->boxes.isEmpty());
    QStringList expected;
    for (const QChar letter : order)
        expected << QStringLiteral("Pack ") + letter;
    QCOMPARE(listedTitles(*started.window), expected);
    started.stop();
}

QTEST_MAIN(tst_XMLImport)
#include "tst_xmlimport.moc"
