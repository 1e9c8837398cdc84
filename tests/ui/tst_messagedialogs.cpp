/*
 * Checks the wording, icon, buttons and result of the program's message boxes without a user at
 * the screen. A test queues an answer with a ScopedAnswerer, calls a MessageDialogs function,
 * which returns once its box is answered, and then inspects the box that DialogSeam recorded. Most
 * boxes share one table and one test body; those with captions of their own, varying text or a
 * special layout have separate tests. The update host is put in the environment before each test,
 * so that links in the texts are predictable.
 */
#include "DialogSeam.h"
#include "GlobalValues.h"
#include "MessageDialogs.h"
#include "UpdateServerSettings.h"
#include "VersionString.h"

#include <QApplication>
#include <QGridLayout>
#include <QSpacerItem>
#include <QRegularExpression>
#include <QtTest>

#include <functional>

using DialogSeam::ScopedAnswerer;
using ShowBox = std::function<int(QWidget *)>;
// Test table cells are stored by meta-type, so the function type has to be declared before it can
// be a column.
Q_DECLARE_METATYPE(ShowBox)

namespace {

// Button order in a message box depends on the platform, so lists are compared in alphabetical
// order. The list is taken by value, which leaves the caller's own order alone.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

const QString installationError = QStringLiteral("Installation Error");
const QString hexStatus = QStringLiteral("Import from HEX status");
// Shared by three rows; the checksum and type rows append their own suffix to it.
const QString hexImportFailed =
    QStringLiteral("An error occured while importing profiles from HEX. Please try again.");

} // namespace

class TestMessageDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row as well, and cleanup() removes the variable again, so no row
    // depends on what an earlier one left behind. The expected links below contain this host and
    // must change with it.
    void init() { qputenv(UpdateServerSettings::HOST_VARIABLE, "updates.test:8080"); }
    void cleanup() { qunsetenv(UpdateServerSettings::HOST_VARIABLE); }

    void boxes_data();
    void boxes();
    void addOrReplace_data();
    void addOrReplace();
    void incompatibleProfilesText_data();
    void incompatibleProfilesText();
    void basicUsageIsWideHelp();
    void aboutNamesVersions_data();
    void aboutNamesVersions();
};

// Each row holds a function that shows a box, what the box must look like, the answer to give and
// the value that must come back. An answer is either a button caption or one of DialogSeam's key
// presses. An empty defaultButton means that the box reports none.
void TestMessageDialogs::boxes_data()
{
    QTest::addColumn<ShowBox>("show");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("result");

    const QStringList ok{QStringLiteral("OK")};
    // Listed alphabetically, because the recorded captions are sorted before they are compared.
    const QStringList yesNo{QStringLiteral("No"), QStringLiteral("Yes")};
    // A cell must have exactly the type of its column, so the enum value is stored as an int here
    // and cast in the rows below.
    const int ok_ = QMessageBox::Ok;
    const QString escape = DialogSeam::pressEscape;
    // The download link expected in the software update boxes, built on the host that init() sets.
    const QString page = QStringLiteral("http://updates.test:8080/downloads/?file=BrenmoraProfileEditor_Windows");

    QTest::newRow("new firmware") << ShowBox(MessageDialogs::showNewFirmware) << "New Firmware!"
        << "The latest firmware has been downloaded. Please go to File -->Update Brenmora Firmware... to flash it."
        << int(QMessageBox::Information) << ok << "" << escape << ok_;
    // The next three rows show the same box: Enter and Escape both give No, and the profiles are
    // given up for deletion just when Yes is pressed.
    QTest::newRow("delete all: enter picks No") << ShowBox(MessageDialogs::askDeleteAllProfiles)
        << "Delete All Profiles?"
        << "This will remove all profiles from the profile list. This operation cannot be undone. Continue?"
        << int(QMessageBox::Question) << yesNo << "No" << DialogSeam::pressEnter << int(QMessageBox::No);
    QTest::newRow("delete all: closed is No") << ShowBox(MessageDialogs::askDeleteAllProfiles)
        << "Delete All Profiles?"
        << "This will remove all profiles from the profile list. This operation cannot be undone. Continue?"
        << int(QMessageBox::Question) << yesNo << "No" << escape << int(QMessageBox::No);
    QTest::newRow("delete all: Yes") << ShowBox(MessageDialogs::askDeleteAllProfiles) << "Delete All Profiles?"
        << "This will remove all profiles from the profile list. This operation cannot be undone. Continue?"
        << int(QMessageBox::Question) << yesNo << "No" << "Yes" << int(QMessageBox::Yes);
    QTest::newRow("folder missing") << ShowBox(MessageDialogs::showFilesFolderMissing) << installationError
        << "The folder Brenmora Software Suite Files could not be found. Please try reinstalling the program."
        << int(QMessageBox::Critical) << ok << "" << "OK" << ok_;
    QTest::newRow("master file missing") << ShowBox(MessageDialogs::showFileMissing) << installationError
        << "The file \"master.vq\" could not be found.\n\nPlease try reinstalling the program. If that doesn't work "
           "the \".brenmora\" bundle might be corrupted, try looking for a more recent version of software."
        << int(QMessageBox::Critical) << ok << "" << escape << ok_;
    QTest::newRow("flasher missing") << ShowBox(MessageDialogs::showExecutableMissing) << installationError
        << "The executable vrel.exe could not be found. Please try reinstalling the program."
        << int(QMessageBox::Critical) << ok << "" << escape << ok_;
    QTest::newRow("device file missing") << ShowBox(MessageDialogs::showDeviceFileMissing) << installationError
        << "The file device.txt could not be found. Please try reinstalling the program.If that doesn't work the "
           ".brenmora bundle might be corrupted, please find a new one."
        << int(QMessageBox::Critical) << ok << "" << escape << ok_;
    QTest::newRow("HEX import") << ShowBox(MessageDialogs::showHEXImportError) << hexStatus << hexImportFailed
        << int(QMessageBox::Warning) << ok << "" << escape << ok_;
    QTest::newRow("HEX checksum") << ShowBox(MessageDialogs::showHEXChecksumError) << hexStatus
        << hexImportFailed + " (Checksum)" << int(QMessageBox::Warning) << ok << "" << escape << ok_;
    QTest::newRow("HEX type") << ShowBox(MessageDialogs::showHEXTypeError) << hexStatus
        << hexImportFailed + " (Invalid Type Field)" << int(QMessageBox::Warning) << ok << "" << escape << ok_;
    QTest::newRow("unknown hardware version") << ShowBox(MessageDialogs::showUnknownHardwareVersion) << hexStatus
        << "The profiles could not be imported: the hardware version of this Brenmora is not known to this software. "
           "Your profile list was not changed. Please install the latest Brenmora Software Suite and try again."
        << int(QMessageBox::Warning) << ok << "" << "OK" << ok_;
    QTest::newRow("XML read") << ShowBox(MessageDialogs::showXMLReadError) << "Import from XML status"
        << "Failed to read the XML file specified. Please try again." << int(QMessageBox::Warning) << ok << ""
        << escape << ok_;
    QTest::newRow("update check") << ShowBox(MessageDialogs::showUpdateCheckError) << "Error!"
        << "An error occured while checking for firmware updates. Please make sure you are connected to the "
           "internet, and try again."
        << int(QMessageBox::Warning) << ok << "" << escape << ok_;
    QTest::newRow("unit not recognised") << ShowBox(MessageDialogs::showUnitNotRecognised)
        << "Brenmora Not Recognized"
        << "The Brenmora you are attempting to save to doesn't match either the hardware version or the barcode of "
           "the Brenmora previously connected!<br><br>Aborting write!"
        << int(QMessageBox::Warning) << ok << "" << escape << ok_;
    QTest::newRow("new software") << ShowBox(MessageDialogs::showNewSoftware) << "New Software Available!"
        << "There is a new software upgrade available! Please click <a href=\"" + page
               + "\">here</a> to download the latest version."
        << int(QMessageBox::Information) << ok << "" << escape << ok_;
    // A function that needs more than a parent is wrapped in a lambda, so that it fits the
    // one-argument column type.
    QTest::newRow("software update required")
        << ShowBox([](QWidget *parent) {
               // The spaces around 2.0 must not reach the text, which is expected to read v2.0.
               return MessageDialogs::showSoftwareUpdateRequired(parent, QStringLiteral("1.200"),
                                                                 VersionString(QStringLiteral(" 2.0 ")));
           })
        << "Software Update Required"
        << "Brenmora Bundle v1.200 requires Brenmora Software Suite v2.0 or higher. Download it from:<br/><center>"
               "<a href=\"" + page + "\">" + page + "</a></center>"
        << int(QMessageBox::Information) << ok << "" << escape << ok_;
    QTest::newRow("bundle update required")
        << ShowBox([](QWidget *parent) {
               // Both versions must keep their digits as written, so 1.006 may not be shortened.
               return MessageDialogs::showBundleUpdateRequired(parent, VersionString(QStringLiteral("1.101")),
                                                               VersionString(QStringLiteral("1.006")));
           })
        << "Brenmora Bundle Update Required"
        << "Brenmora Software Suite version 1.101 requires Brenmora Bundle version 1.006 or higher. Please reinstall "
           "the Software Suite."
        << int(QMessageBox::Information) << ok << "" << escape << ok_;
    // One name stands between blank lines. The name is followed by one line break and the closing
    // sentence is preceded by another.
    QTest::newRow("remove incompatible: Yes")
        << ShowBox([](QWidget *parent) {
               return MessageDialogs::askRemoveIncompatibleProfiles(parent, QStringLiteral("24"),
                                                                    {QStringLiteral("Fast - Li cells")});
           })
        << "Incompatible Profiles"
        << "The following profiles aren't compatible with the 24V Brenmora's hardware limits. \n\nFast - Li "
           "cells\n\nThey must be removed. Are you sure you would like to continue?"
        << int(QMessageBox::Question) << yesNo << "No" << "Yes" << int(QMessageBox::Yes);
    const ShowBox removeNone = [](QWidget *parent) {
        return MessageDialogs::askRemoveIncompatibleProfiles(parent, QStringLiteral("24"), {});
    };
    // With no names, the two line breaks of the heading and the one before the closing sentence
    // remain, which makes three in a row. With one name there are two on each side of it.
    const QString removeNoneText = QStringLiteral("The following profiles aren't compatible with the 24V Brenmora's "
                                                  "hardware limits. \n\n\nThey must be removed. Are you sure you "
                                                  "would like to continue?");
    // Pressing No and pressing Enter must end alike, as No is the default. The answer becomes part
    // of the row's tag to keep the two rows apart.
    for (const QString &answer : {QStringLiteral("No"), DialogSeam::pressEnter})
        QTest::addRow("remove incompatible: %s", qPrintable(answer))
            << removeNone << "Incompatible Profiles" << removeNoneText << int(QMessageBox::Question) << yesNo << "No"
            << answer << int(QMessageBox::No);
    const QString discardText = QStringLiteral("Some profiles or device settings were changed but not saved to the "
                                               "Brenmora. Discard these changes?");
    const QStringList discardCancel{QStringLiteral("Cancel"), QStringLiteral("Discard")};
    // Enter and Escape both come back as Cancel, so unsaved changes are dropped just when Discard
    // itself is pressed.
    QTest::newRow("discard: Discard") << ShowBox(MessageDialogs::askDiscardUnsavedChanges)
        << "Discard Unsaved Changes?" << discardText << int(QMessageBox::Warning) << discardCancel << "Cancel"
        << "Discard" << int(QMessageBox::Discard);
    QTest::newRow("discard: enter picks Cancel") << ShowBox(MessageDialogs::askDiscardUnsavedChanges)
        << "Discard Unsaved Changes?" << discardText << int(QMessageBox::Warning) << discardCancel << "Cancel"
        << DialogSeam::pressEnter << int(QMessageBox::Cancel);
    QTest::newRow("discard: closed is Cancel") << ShowBox(MessageDialogs::askDiscardUnsavedChanges)
        << "Discard Unsaved Changes?" << discardText << int(QMessageBox::Warning) << discardCancel << "Cancel"
        << escape << int(QMessageBox::Cancel);
    QTest::newRow("connect again after a bundle") << ShowBox(MessageDialogs::showConnectAgainAfterBundleReload)
        << "Brenmora Disconnected"
        << "A new bundle was loaded, so the settings read from the Brenmora no longer apply. Please connect to the "
           "Brenmora again."
        << int(QMessageBox::Information) << ok << "" << escape << ok_;
}

// Runs one row of the table: queue the answer, show the box, then compare the record and the
// result.
void TestMessageDialogs::boxes()
{
    QFETCH(ShowBox, show);
    QFETCH(QString, answer);
    QWidget window;
    ScopedAnswerer answerer;
    // Has to be queued before the box is shown, since the call returns only after the box has been
    // answered.
    answerer.answerBoxes({answer});

    // QTEST compares with the named column of the current row, so expected values need no QFETCH
    // of their own.
    QTEST(show(&window), "result");
    // Besides ruling out a second box, this guards the next line, as first() may not be called on
    // an empty list.
    QCOMPARE(answerer.boxes.size(), 1);
    const DialogSeam::MessageBoxRecord &box = answerer.boxes.first();
    QTEST(box.title, "title");
    QTEST(box.text, "text");
    // Converted because the column holds an int.
    QTEST(int(box.icon), "icon");
    QTEST(sorted(box.buttons), "buttons");
    QTEST(box.defaultButton, "defaultButton");
}

// The two captions come back as standard button values: Yes for adding and No for replacing.
// Escape gives No too.
void TestMessageDialogs::addOrReplace_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("result");

    QTest::newRow("add") << "Add Profiles" << int(QMessageBox::Yes);
    QTest::newRow("replace") << "Replace Profiles" << int(QMessageBox::No);
    QTest::newRow("closed") << DialogSeam::pressEscape << int(QMessageBox::No);
}

void TestMessageDialogs::addOrReplace()
{
    QFETCH(QString, answer);
    ScopedAnswerer answerer;
    answerer.answerBoxes({answer});
    QTEST(MessageDialogs::askAddOrReplaceProfiles(nullptr), "result");
    const DialogSeam::MessageBoxRecord &box = answerer.boxes.first();
    QCOMPARE(box.title, QStringLiteral("Add Profiles to List?"));
    QCOMPARE(box.text, QStringLiteral("Do you want to add the imported profiles to the current list of profiles, or "
                                      "replace them?<br>"));
    QCOMPARE(box.icon, QMessageBox::Question);
    QCOMPARE(sorted(box.buttons), (QStringList{"Add Profiles", "Replace Profiles"}));
}

// The text puts each name on a line of its own and a blank line after the last.
void TestMessageDialogs::incompatibleProfilesText_data()
{
    QTest::addColumn<QString>("voltage");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("text");

    QTest::newRow("72 V, one profile")
        << "72" << QStringList{"Fast - Li cells"}
        << "The following profiles aren't compatible with the 72V Brenmora's hardware limits. \n\nFast - Li "
           "cells\n\nThey can not be imported.";
    // The voltage is inserted as the string it is given, so "0" appears as 0V and gets no wording
    // of its own.
    QTest::newRow("no model matched")
        << "0" << QStringList{"A - x", "B - y"}
        << "The following profiles aren't compatible with the 0V Brenmora's hardware limits. \n\nA - x\nB - "
           "y\n\nThey can not be imported.";
}

void TestMessageDialogs::incompatibleProfilesText()
{
    QFETCH(QString, voltage);
    QFETCH(QStringList, names);
    // No answer is queued for this box, and it is still expected to return Ok.
    ScopedAnswerer answerer;
    QCOMPARE(MessageDialogs::showProfilesNotImported(nullptr, voltage, names), int(QMessageBox::Ok));
    const DialogSeam::MessageBoxRecord &box = answerer.boxes.first();
    QCOMPARE(box.title, QStringLiteral("Incompatible Profiles"));
    QTEST(box.text, "text");
    QCOMPARE(box.icon, QMessageBox::Information);
    // A single button has no order to depend on, so the list is compared unsorted.
    QCOMPARE(box.buttons, QStringList{"OK"});
}

// A box record does not tell how the box is laid out, so this test installs its own answerer and
// looks at the real widget while the box is open. The values it finds are kept in locals and
// checked after the box has closed.
void TestMessageDialogs::basicUsageIsWideHelp()
{
    int spacerWidth = 0;
    bool spacerSpansLastRow = false;
    QString text;
    // The lambda writes to this function's locals by reference, so it may not stay installed after
    // the function returns. The answerer that was set before is kept, to be put back.
    const DialogSeam::MessageBoxAnswerer previous =
        DialogSeam::setMessageBoxAnswerer([&](const DialogSeam::MessageBoxRecord &record) {
            text = record.text;
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                // The condition covers both tests, as && binds tighter than the conditional
                // operator: layout is null unless the widget is a visible message box with a grid
                // layout.
                auto *layout = qobject_cast<QMessageBox *>(widget) && widget->isVisible()
                                   ? qobject_cast<QGridLayout *>(widget->layout())
                                   : nullptr;
                // A null layout ends the loop before its first pass.
                for (int i = 0; layout && i < layout->count(); ++i) {
                    // spacerItem() returns null for cells that hold a widget or a nested layout.
                    // Were there several spacers, the values of the last one would count.
                    if (QSpacerItem *spacer = layout->itemAt(i)->spacerItem()) {
                        int row, column, rowSpan, columnSpan;
                        layout->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
                        spacerWidth = spacer->sizeHint().width();
                        // A spacer that starts in column 0 of the last row and spans all columns
                        // forces its width on the whole box. That is how the help gets at least
                        // 520 pixels.
                        spacerSpansLastRow = row == layout->rowCount() - 1 && column == 0
                                             && columnSpan == layout->columnCount();
                    }
                }
            }
            return DialogSeam::pressEscape;
        });
    const int result = MessageDialogs::showBasicUsage(nullptr);
    // Put back before the checks, because a failing check returns at once and would leave the
    // lambda installed.
    DialogSeam::setMessageBoxAnswerer(previous);

    QCOMPARE(result, int(QMessageBox::Ok));
    QCOMPARE(spacerWidth, 520);
    QVERIFY(spacerSpansLastRow);
    QVERIFY(text.startsWith(QStringLiteral("<b><font size = \"5\">Brenmora Software Suite Basic Usage:</font></b>"
                                           "<font size = \"4\"><ol><li>Connect the USB end")));
    // Four items, of which the first follows the opening list tag directly. The other three have a
    // line break before them, hence the count of three below.
    QCOMPARE(text.count(QStringLiteral("<li>")), 4);
    QCOMPARE(text.count(QStringLiteral("<br><li>")), 3);
    QVERIFY(text.contains(QStringLiteral("</li></ol><b>Notes:</b><br/><br/>- If you are unsure about the meaning of "
                                         "any setting, hover over it's name.")));
    QVERIFY(text.contains(QStringLiteral("selecting \"Connect to PC\".")));
    // The link must start with the host from init(), which shows that the text takes it from the
    // environment.
    QVERIFY(text.contains(QStringLiteral("refer to our web app the <a href=\"http://updates.test:8080/")));
    QVERIFY(text.endsWith(QStringLiteral("</a>.</font>")));
}

void TestMessageDialogs::aboutNamesVersions_data()
{
    QTest::addColumn<QString>("bundleVersion");
    QTest::newRow("before a bundle was chosen") << "";
    QTest::newRow("with a bundle") << "1.010";
}

void TestMessageDialogs::aboutNamesVersions()
{
    QFETCH(QString, bundleVersion);
    // showAbout() receives no version as an argument, so each row stores its own value first, the
    // empty one included.
    GlobalValues::setValue(GlobalValues::BUNDLE_VERSION_KEY, bundleVersion);
    ScopedAnswerer answerer;
    QCOMPARE(MessageDialogs::showAbout(nullptr), int(QMessageBox::Ok));
    const DialogSeam::MessageBoxRecord &box = answerer.boxes.first();
    QCOMPARE(box.title, QStringLiteral("About Brenmora Software Suite"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    // The three groups of eight hexadecimal digits are matched by form, not by value. The bundle
    // version is escaped, so the dot in 1.010 matches nothing but a dot. For the empty version the
    // pattern expects a bare v followed directly by the line break tag. Each " {22}" stands for
    // exactly 22 spaces.
    const QRegularExpression about(
        QStringLiteral("^<center><b>Brenmora Software Suite<br> {22}Build: v1\\.101 - [0-9A-F]{8}\\|[0-9A-F]{8}\\|"
                       "[0-9A-F]{8} - Windows<br> {22}<br> {22}</b>Brenmora Bundle Version: v%1<br> {22}<br> {22}"
                       ".*<a href=\"[^\"]+\">[^<]+</a></center>$")
            .arg(QRegularExpression::escape(bundleVersion)));
    // Prints the whole text on failure, as a failed match alone would not show where it differs.
    QVERIFY2(about.match(box.text).hasMatch(), qPrintable(box.text));
}

// Creates the QApplication that message boxes need.
QTEST_MAIN(TestMessageDialogs)
#include "tst_messagedialogs.moc"
