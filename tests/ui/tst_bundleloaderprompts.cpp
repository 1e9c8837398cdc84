/*
 * Checks the message boxes that BundleLoaderPrompts::hooksFor() puts behind the loader's hooks:
 * their texts, their parent window and the value a hook returns for an answer. A hook, called by
 * the test or by BundleLoader, shows its box; ParentRecorder notes the box's parent and hands the
 * record on to the ScopedAnswerer, whose answer closes it. The recorder wraps the answerer
 * installed before it, so a test has to create the ScopedAnswerer first.
 */
#include "BundleLoader.h"
#include "BundleLoaderPrompts.h"
#include "DialogSeam.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using DialogSeam::ScopedAnswerer;

namespace {

// While alive, notes the parent of every box shown, then lets the answerer
// installed before it answer.
class ParentRecorder
{
public:
    ParentRecorder()
    {
        // Installing returns the answerer that was active until now. It is kept both to pass the
        // record on and to be put back in the destructor.
        m_previous = DialogSeam::setMessageBoxAnswerer([this](const DialogSeam::MessageBoxRecord &record) {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                // The parent is taken from the live widget. A message box is a top-level window
                // even when it has a parent, so it is found here; the visibility test leaves out
                // boxes that are already closed.
                if (qobject_cast<QMessageBox *>(widget) && widget->isVisible())
                    parents << widget->parentWidget();
            }
            // Needs a callable answerer from before, so a ScopedAnswerer must be alive for as long
            // as this object is.
            return m_previous(record);
        });
    }
    // Has to run before the earlier ScopedAnswerer is destroyed. Local variables die in reverse
    // order, so declaring the recorder after it is enough.
    ~ParentRecorder() { DialogSeam::setMessageBoxAnswerer(m_previous); }
    // The installed lambda holds this object's address, and a copy would restore the previous
    // answerer a second time.
    ParentRecorder(const ParentRecorder &) = delete;
    ParentRecorder &operator=(const ParentRecorder &) = delete;

    QList<QWidget *> parents;

private:
    DialogSeam::MessageBoxAnswerer m_previous;
};

} // namespace

class TestBundleLoaderPrompts : public QObject
{
    Q_OBJECT

private slots:
    void questions_data();
    void questions();
    void softwareUpdateRequired();
    void updateDialogIsLeftToTheApplication();
    void loaderAsksThroughTheBoxes();
    void missingDeviceDescription();
};

void TestBundleLoaderPrompts::questions_data()
{
    QTest::addColumn<bool>("outdated");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("download");

    // Closing a box with Escape counts as No, so a download starts on an explicit Yes and on
    // nothing else.
    QTest::newRow("no bundles: Yes") << false << "Yes" << true;
    QTest::newRow("no bundles: No") << false << "No" << false;
    QTest::newRow("no bundles: closed") << false << DialogSeam::pressEscape << false;
    QTest::newRow("outdated: Yes") << true << "Yes" << true;
    QTest::newRow("outdated: No") << true << "No" << false;
    QTest::newRow("outdated: closed") << true << DialogSeam::pressEscape << false;
}

void TestBundleLoaderPrompts::questions()
{
    QFETCH(bool, outdated);
    QFETCH(QString, answer);
    QWidget window;
    const BundleLoaderHooks hooks = BundleLoaderPrompts::hooksFor(&window);
    ScopedAnswerer answerer;
    answerer.answerBoxes({answer});
    ParentRecorder shownOver;

    // The conditional calls just one of the two hooks, so a single box appears and the one queued
    // answer suffices.
    QTEST(outdated ? hooks.askDownloadWhenOutdated() : hooks.askDownloadWhenNoBundles(), "download");
    // Comparing the whole list checks two things: exactly one box was shown, and it was shown over
    // the given window.
    QCOMPARE(shownOver.parents, QList<QWidget *>{&window});
    const DialogSeam::MessageBoxRecord &box = answerer.boxes.first();
    QCOMPARE(box.title, outdated ? QStringLiteral("Outdated Bundle") : QStringLiteral("No Bundles"));
    QCOMPARE(box.text, outdated ? QStringLiteral("Your bundle is out-of-date and not compatible with this software. "
                                                 "Would you like to download the latest version?")
                                : QStringLiteral("No valid bundles were found! Would you like to download the "
                                                 "latest?"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QStringList buttons = box.buttons;
    // Sorted so that the check does not depend on the order in which the record lists the buttons.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"No", "Yes"}));
}

void TestBundleLoaderPrompts::softwareUpdateRequired()
{
    QWidget window;
    const BundleLoaderHooks hooks = BundleLoaderPrompts::hooksFor(&window);
    ScopedAnswerer answerer;
    ParentRecorder shownOver;
    hooks.showSoftwareUpdateRequired(QStringLiteral("1.200"), VersionString(QStringLiteral("2.0")));
    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(shownOver.parents, QList<QWidget *>{&window});
    QCOMPARE(answerer.boxes.first().title, QStringLiteral("Software Update Required"));
    QVERIFY(answerer.boxes.first().text.startsWith(
        QStringLiteral("Brenmora Bundle v1.200 requires Brenmora Software Suite v2.0 or higher.")));
}

void TestBundleLoaderPrompts::updateDialogIsLeftToTheApplication()
{
    QWidget window;
    // The hook is left empty and tests as false; the caller assigns its own, as
    // loaderAsksThroughTheBoxes() does.
    QVERIFY(!BundleLoaderPrompts::hooksFor(&window).runUpdateDialog);
}

void TestBundleLoaderPrompts::loaderAsksThroughTheBoxes()
{
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    // The loader runs with an empty folder as current directory, so it finds no bundle there.
    QDir::setCurrent(folder.path());
    QWidget window;
    int updateDialogs = 0;
    BundleLoader loader;
    BundleLoaderHooks hooks = BundleLoaderPrompts::hooksFor(&window);
    hooks.runUpdateDialog = [&updateDialogs] { ++updateDialogs; };
    loader.setHooks(hooks);
    ScopedAnswerer answerer;
    answerer.answerBoxes({QStringLiteral("Yes"), QStringLiteral("No")});

    // Yes to the first box runs the update dialog, which here just counts to 1 and brings no
    // bundle. The loader then asks again, gets No and gives up with false: two boxes, one update
    // dialog.
    const bool loaded = loader.loadBundle();
    // Put back before the first check, because a failing QVERIFY returns at once and would leave
    // later tests in the temporary folder.
    QDir::setCurrent(previous);
    QVERIFY(!loaded);
    QCOMPARE(updateDialogs, 1);
    QCOMPARE(answerer.boxes.size(), 2);
    QCOMPARE(answerer.boxes.at(1).title, QStringLiteral("No Bundles"));
}

void TestBundleLoaderPrompts::missingDeviceDescription()
{
    QWidget window;
    const BundleLoaderHooks hooks = BundleLoaderPrompts::hooksFor(&window);
    ScopedAnswerer answerer;
    ParentRecorder shownOver;
    hooks.showMissingDeviceDescription(QStringLiteral("device_overwrite_profiles.txt"));
    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(shownOver.parents, QList<QWidget *>{&window});
    QCOMPARE(answerer.boxes.first().title, QStringLiteral("Incomplete Bundle"));
    QCOMPARE(answerer.boxes.first().icon, QMessageBox::Warning);
    QCOMPARE(answerer.boxes.first().text,
             QStringLiteral("The bundle has no \"device_overwrite_profiles.txt\". The device description of the bundle "
                            "used before stays in place, so reading and writing the charger may not suit this bundle. "
                            "Download the latest bundle to complete it."));
}

QTEST_MAIN(TestBundleLoaderPrompts)
#include "tst_bundleloaderprompts.moc"
