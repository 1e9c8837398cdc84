/*
 * Opens the profile wizard through the dialog seam and walks it from the chemistry page to the
 * settings page and on to Finish, Cancel or Back. Finished profiles arrive by the newProfileMade
 * signal and are kept in a list the fixture owns. The wizard deletes itself on closing, so it is
 * held by a QPointer that turns null, and tests wait for that before checking the outcome.
 * Snapshots of the generator taken before and after show that the wizard leaves the templates
 * unchanged.
 */
#include "NewProfileWizard.h"

#include "DialogSeam.h"
#include "EditorTestData.h"
#include "EmbeddedResources.h"
#include "Generator.h"
#include "NewProfileEdit.h"
#include "ProfileSettings.h"
#include "SettingsLineEdit.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "ViewTestData.h"
#include "WidgetTestData.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

using EditorTestData::clickBox;
using EditorTestData::editorOf;
using EditorTestData::typeInto;
using HParser::StructSettings;

namespace {

// Everything of the generator a wizard could touch: values and formulas of every
// template, and the tooltips.
QStringList generatorState(const HParser::Generator *generator)
{
    // A flat list of strings lets QCOMPARE name the first entry that differs between two
    // snapshots.
    QStringList state;
    // This is a list of its own, so appending the other three structs does not alter the
    // generator's.
    QList<StructSettings *> templates = generator->getChemistrySettings();
    templates << generator->getGlobalSettings() << generator->getProfileStats() << generator->getGlobalStats();
    for (const StructSettings *structSettings : qAsConst(templates)) {
        // The plus binds tighter than the stream operator, so name and flag form one entry, such
        // as "Lithium advanced=0".
        state << structSettings->getDescriptiveName() + QStringLiteral(" advanced=")
                     + QString::number(structSettings->isAdvancedEdited());
        state << WidgetTestData::exactValues(structSettings) << WidgetTestData::formulaTexts(structSettings);
    }
    // Held in a local so that both iterators of the loop come from the same container.
    const auto tooltips = generator->getTooltips();
    for (auto type = tooltips.cbegin(); type != tooltips.cend(); ++type) {
        // Tooltips are keyed twice, and an entry reads "type/key=text". Key and text go in through
        // one arg() call, so a percent marker inside a key is not replaced by the text.
        for (auto tip = type->cbegin(); tip != type->cend(); ++tip)
            state << QStringLiteral("%1/%2=%3").arg(type.key()).arg(tip.key(), tip.value());
    }
    return state;
}

} // namespace

// There is no init slot: each test opens its own wizard with openWizard, and cleanup removes
// whatever a failed test left open.
class TestNewProfileWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void opensOnTheChemistryPage();
    void opensWithoutWarnings();
    void walkedThroughEachChemistry_data();
    void walkedThroughEachChemistry();
    void cancelledAtEachPage_data();
    void cancelledAtEachPage();
    void backThenAnotherChemistryStartsAfresh();
    void returnPressesNeitherBackNorFinish();
    void finishWithNobodyToTakeTheProfileFreesIt();
    void screenshots();

private:
    // Opens a wizard through the dialog seam; `work` runs as the seam's answer,
    // which then finishes the dialog with `code` (letItRun leaves it open).
    void openWizard(const std::function<void(NewProfileWizard &)> &work = {}, int code = DialogSeam::letItRun);
    // Afterwards the wizard pointer is null, so the helpers that search inside the wizard must not
    // be called again until another is opened.
    void waitUntilClosed();
    QPushButton *button(const char *name) const { return wizard->findChild<QPushButton *>(QString::fromLatin1(name)); }
    // Finds a child widget of any kind by object name, so it serves for labels and buttons as well
    // as pages.
    QWidget *page(const char *name) const { return wizard->findChild<QWidget *>(QString::fromLatin1(name)); }
    QString subtitle() const { return wizard->findChild<QLabel *>(QStringLiteral("subtitle"))->text(); }
    QStringList chemistryButtons() const;
    NewProfileEdit *shownEditor() const;
    // These take the wizard as an argument, so they also work inside the seam's answer, which is
    // handed the dialog.
    static void choose(NewProfileWizard &shown, const QString &chemistry);
    // Goes to a page of the wizard, editing on the way; returns the struct being edited.
    static QPointer<StructSettings> goTo(NewProfileWizard &shown, const QString &where);

    // Declared first, so it is constructed before the generator and the other members and
    // destroyed after them.
    EmbeddedResources resources;
    std::unique_ptr<HParser::Generator> generator;
    std::unique_ptr<DialogSeam::ScopedAnswerer> answerer;
    // The wizard is deleted on close, which turns this pointer null.
    QPointer<NewProfileWizard> wizard;
    bool answered = false;
    // Takes ownership of the profiles received from the signal until cleanup clears it.
    std::vector<std::unique_ptr<ProfileSettings>> made;
};

void TestNewProfileWizard::initTestCase()
{
    ViewTestData::useProgramFont();
    generator = ViewTestData::loadedGenerator();
    QVERIFY(generator);
}

void TestNewProfileWizard::cleanup()
{
    // Harmless when the wizard has already deleted itself, since the pointer is then null. The
    // wizard goes before the answerer that was installed for it.
    delete wizard;
    answerer.reset();
    made.clear();
}

void TestNewProfileWizard::openWizard(const std::function<void(NewProfileWizard &)> &work, int code)
{
    answered = false;
    // Installed before the wizard is constructed, because the constructor already shows the
    // dialog, as the visibility check below requires.
    answerer = std::make_unique<DialogSeam::ScopedAnswerer>();
    // The work is captured by copy, since the answerer keeps the callback after this function
    // returns.
    answerer->answerDialog([this, work, code](QDialog &dialog) {
        answered = true;
        // Calling an empty std::function would throw, and most tests pass no work.
        if (work)
            work(static_cast<NewProfileWizard &>(dialog));
        return code;
    });
    wizard = new NewProfileWizard(generator.get());
    // Takes ownership of the profile. A test that wants the signal to have no receiver has to undo
    // this connection.
    connect(wizard, &NewProfileWizard::newProfileMade, this,
            [this](ProfileSettings *profile) { made.emplace_back(profile); });
    QVERIFY(wizard->isVisible());
    // Runs the event loop until the seam has answered, for up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    // A second dialog opened along the way would fail here.
    QCOMPARE(answerer->dialogs.size(), 1);
}

void TestNewProfileWizard::waitUntilClosed()
{
    // Deletion on close is deferred to the event loop, which this wait keeps running.
    QTRY_VERIFY_WITH_TIMEOUT(wizard.isNull(), 10000);
}

QStringList TestNewProfileWizard::chemistryButtons() const
{
    QStringList texts;
    // Reads the layout, not the child list, because the buttons' order on screen differs from the
    // order they were created in. Without a row the result is empty.
    const auto *row = page("setChem")->findChild<QHBoxLayout *>();
    for (int index = 0; row && index < row->count(); ++index) {
        // Spacers have no widget, so the cast gives null and they are skipped.
        if (auto *chemistry = qobject_cast<QPushButton *>(row->itemAt(index)->widget()))
            texts << chemistry->text();
    }
    return texts;
}

NewProfileEdit *TestNewProfileWizard::shownEditor() const
{
    // After Back the old editor may still await deletion as a child of the page. The missing
    // layout tells that it is no longer shown; without this test findChild could return it.
    return page("editSettings")->layout() ? page("editSettings")->findChild<NewProfileEdit *>() : nullptr;
}

void TestNewProfileWizard::choose(NewProfileWizard &shown, const QString &chemistry)
{
    // A name that matches no button clicks nothing, so callers check the outcome afterwards.
    for (QPushButton *candidate : shown.findChild<QWidget *>(QStringLiteral("setChem"))->findChildren<QPushButton *>()) {
        if (candidate->text() == chemistry)
            QTest::mouseClick(candidate, Qt::LeftButton);
    }
}

QPointer<StructSettings> TestNewProfileWizard::goTo(NewProfileWizard &shown, const QString &where)
{
    // Null tells the caller that no struct is being edited yet.
    if (where == QLatin1String("chemistry page"))
        return {};
    // The first word is the chemistry and the rest says what to do there: "Lead then back" chooses
    // Lead, and its ending triggers the Back click below.
    const QString chemistry = where.section(QLatin1Char(' '), 0, 0);
    choose(shown, chemistry);
    auto *title = editorOf<SettingsLineEdit>(&shown, QStringLiteral("title"));
    // The struct is reached as the parent of the title's setting. The QPointer lets the caller see
    // when it is destroyed.
    QPointer<StructSettings> edited = title ? qobject_cast<StructSettings *>(title->getSetting()->parent()) : nullptr;
    // These edits give a cancelled wizard something to leave behind: had they reached a template,
    // the generator snapshots would differ.
    typeInto(&shown, QStringLiteral("title"), QStringLiteral("Cancelled"));
    typeInto(&shown, QStringLiteral("bulk_I"), QStringLiteral("0.7"));
    if (where.endsWith(QLatin1String("overridden"))) {
        // Clicked before the next two edits, as advanced editors take no input without the
        // override.
        QTest::mouseClick(shown.findChild<QPushButton *>(QStringLiteral("editAdvanced")), Qt::LeftButton);
        typeInto(&shown, QStringLiteral("full_V"), QStringLiteral("55"));
        clickBox(&shown, QStringLiteral("beep_done"));
    }
    // Back is pressed after the edits, so the wizard is later cancelled from the chemistry page
    // with a used profile behind it.
    if (where.endsWith(QLatin1String("then back")))
        QTest::mouseClick(shown.findChild<QPushButton *>(QStringLiteral("backButton")), Qt::LeftButton);
    return edited;
}

void TestNewProfileWizard::opensOnTheChemistryPage()
{
    openWizard();
    const DialogSeam::DialogRecord record = answerer->dialogs.at(0);
    QCOMPARE(record.className, QStringLiteral("NewProfileWizard"));
    QCOMPARE(record.objectName, QStringLiteral("newprofilewizard"));
    QCOMPARE(record.title, QStringLiteral("Profile Wizard"));
    QVERIFY(!record.modal);

    // The record's modal flag is false while the wizard's own modality blocks the application, so
    // the two are checked separately.
    QCOMPARE(wizard->windowModality(), Qt::ApplicationModal);
    // Equal minimum and maximum sizes keep the user from resizing the window.
    QCOMPARE(wizard->minimumSize(), QSize(470, 630));
    QCOMPARE(wizard->maximumSize(), QSize(470, 630));
    QVERIFY(wizard->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!wizard->windowIcon().isNull());

    // Listed in creation order, not by place. The two pages have the same rectangle, so just one
    // of them may be visible at a time.
    QCOMPARE(EditorTestData::childWidgets(wizard), (QStringList{"title 30,13 180x20", "subtitle 30,43 180x20",
                                                                   "backButton 10,601 75x21", "cancelButton 383,601 75x21",
                                                                   "editSettings 10,75 450x520", "finishButton 300,601 75x21",
                                                                   "setChem 10,75 450x520"}));
    // Pairs of object name and expected text, walked two at a time: index 4 is "backButton" and
    // index 5 its "< Back". The list must keep an even length, or the last lookup runs past its
    // end.
    const QStringList texts{"title", "Profile Wizard", "subtitle", "------------------", "backButton", "< Back",
                            "cancelButton", "Cancel", "finishButton", "Finish"};
    for (int index = 0; index < texts.size(); index += 2) {
        QWidget *widget = page(qPrintable(texts.at(index)));
        if (auto *label = qobject_cast<QLabel *>(widget))
            QCOMPARE(label->text(), texts.at(index + 1));
        auto *pushButton = qobject_cast<QPushButton *>(widget);
        if (!pushButton)
            continue;
        QCOMPARE(pushButton->text(), texts.at(index + 1));
        // Push buttons in a dialog are auto-default unless told otherwise, and Return would then
        // press one of them.
        QVERIFY(!pushButton->autoDefault());
        QVERIFY(!pushButton->isDefault());
        QCOMPARE(pushButton->font().pointSize(), 9);
    }
    QCOMPARE(wizard->findChild<QLabel *>(QStringLiteral("title"))->font().pointSize(), 18);
    QCOMPARE(wizard->findChild<QLabel *>(QStringLiteral("subtitle"))->font().pointSize(), 14);

    // The generator lists Lithium, Nickel, Lead; each goes in at the front of the row.
    QCOMPARE(chemistryButtons(), (QStringList{"Lead", "Nickel", "Lithium"}));
    for (QPushButton *chemistry : page("setChem")->findChildren<QPushButton *>())
        QCOMPARE(chemistry->focusPolicy(), Qt::NoFocus);
    auto *prompt = page("setChem")->findChild<QLabel *>();
    QVERIFY(prompt->text().startsWith(QStringLiteral("Please choose which type of battery chemistry")));
    // The whole question shows inside the page, wrapped when the font is wider.
    QVERIFY(prompt->wordWrap());
    // right() is x + width - 1, so on a page 450 wide it may be 449 at most.
    QVERIFY(prompt->geometry().right() < page("setChem")->width());
    // The text wrapped at the label's width must need no more height than the label has.
    QVERIFY(prompt->heightForWidth(prompt->width()) <= prompt->height());
    QVERIFY(page("setChem")->isVisible());
    QVERIFY(!page("editSettings")->isVisible());
    // Neither button has anything to act on until a chemistry is chosen; Cancel works from the
    // start.
    QVERIFY(!button("backButton")->isEnabled());
    QVERIFY(!button("finishButton")->isEnabled());
    QVERIFY(button("cancelButton")->isEnabled());

    QTest::mouseClick(button("cancelButton"), Qt::LeftButton);
    waitUntilClosed();
    QVERIFY(made.empty());
}

namespace {
// Kept at file level because a Qt message handler is a plain function and cannot capture a fixture
// member.
QStringList warnings;
void collectWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Collects warnings and worse. While installed it replaces the usual handler, so debug and
    // info messages are dropped.
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings << message;
}
} // namespace

// Setting up the form connects slots by name; none may be left unmatched.
void TestNewProfileWizard::opensWithoutWarnings()
{
    // The list outlives a single test, so earlier messages are removed first.
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarning);
    openWizard();
    // Restored before the comparison, since a failed QCOMPARE returns at once and would leave the
    // handler installed.
    qInstallMessageHandler(previous);
    QCOMPARE(warnings, QStringList());
    choose(*wizard, QStringLiteral("Nickel"));
    QCOMPARE(wizard->findChild<QLabel *>(QStringLiteral("subtitle"))->text(), QStringLiteral("Nickel"));
    QTest::mouseClick(button("cancelButton"), Qt::LeftButton);
    waitUntilClosed();
}

void TestNewProfileWizard::walkedThroughEachChemistry_data()
{
    QTest::addColumn<QString>("chemistry");
    // The word override has a special meaning just after a function's declarator, so it can name a
    // column and a variable.
    QTest::addColumn<bool>("override");
    // Two rows for each of the three chemistries, six in all.
    for (const char *chemistry : {"Lithium", "Nickel", "Lead"}) {
        QTest::addRow("%s", chemistry) << QString::fromLatin1(chemistry) << false;
        QTest::addRow("%s, defaults overridden", chemistry) << QString::fromLatin1(chemistry) << true;
    }
}

void TestNewProfileWizard::walkedThroughEachChemistry()
{
    QFETCH(QString, chemistry);
    QFETCH(bool, override);
    // Taken before the wizard exists, so that changes made while opening it count too.
    const QStringList generatorBefore = generatorState(generator.get());
    openWizard();
    choose(*wizard, chemistry);
    QCOMPARE(subtitle(), chemistry);
    QVERIFY(button("backButton")->isEnabled());
    QVERIFY(button("finishButton")->isEnabled());
    QVERIFY(!page("setChem")->isVisible());
    QVERIFY(page("editSettings")->isVisible());
    // Checked for null before the next line uses it.
    QVERIFY(shownEditor());
    // Shown on the next turn of the event loop, as any widget put into a shown window.
    QTRY_VERIFY(shownEditor()->isVisible());
    // A new profile's title starts out as the chemistry's name.
    QCOMPARE(editorOf<SettingsLineEdit>(wizard, QStringLiteral("title"))->text(), chemistry);

    QVERIFY(typeInto(wizard, QStringLiteral("title"), QStringLiteral("My pack")));
    QVERIFY(typeInto(wizard, QStringLiteral("description"), QStringLiteral("Garage")));
    QVERIFY(typeInto(wizard, QStringLiteral("bulk_I"), QStringLiteral("2.5")));
    if (override) {
        // max_T is typed under the override, so rows without it do not touch that setting.
        QTest::mouseClick(shownEditor()->findChild<QPushButton *>(QStringLiteral("editAdvanced")), Qt::LeftButton);
        QVERIFY(typeInto(wizard, QStringLiteral("max_T"), QStringLiteral("40")));
    }
    QTest::mouseClick(button("finishButton"), Qt::LeftButton);
    waitUntilClosed();

    // Cast so that both sides of QCOMPARE have the same type.
    QCOMPARE(made.size(), size_t(1));
    ProfileSettings *profile = made.front().get();
    QCOMPARE(profile->chemistryName, chemistry);
    QCOMPARE(profile->structSettings->getDescriptiveName(), chemistry);
    // Looks settings up without a null check, so the names below must exist in all three
    // chemistries.
    const auto value = [profile](const char *name) {
        return profile->structSettings->getSetting(QString::fromLatin1(name))->valueString();
    };
    QCOMPARE(value("title"), QStringLiteral("My pack"));
    QCOMPARE(value("description"), QStringLiteral("Garage"));
    QCOMPARE(value("bulk_I"), QStringLiteral("2.5"));
    // The test edits neither this setting nor the next, so these are the values a new profile
    // starts with.
    QCOMPARE(value("profile_id"), QStringLiteral("255"));
    QCOMPARE(value("scheduled_for_deletion"), QStringLiteral("false"));
    QVERIFY(profile->isModifiable());
    // The override state goes along with the finished profile.
    QCOMPARE(profile->structSettings->isAdvancedEdited(), override);
    if (override)
        QCOMPARE(value("max_T"), QStringLiteral("40"));
    // The edits must have landed in the new profile and not in the template it was made from.
    QCOMPARE(generatorState(generator.get()), generatorBefore);
}

void TestNewProfileWizard::cancelledAtEachPage_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("how");
    const QStringList pages{"chemistry page", "Lithium",           "Nickel",       "Lead", "Lithium overridden",
                            "Nickel overridden", "Lead overridden", "Lead then back"};
    // Eight places times four ways of leaving give 32 rows.
    for (const QString &where : pages) {
        for (const char *how : {"Cancel", "window closed", "Escape", "dialog rejected"})
            QTest::addRow("%s, %s", qPrintable(where), how) << where << QString::fromLatin1(how);
    }
}

void TestNewProfileWizard::cancelledAtEachPage()
{
    QFETCH(QString, where);
    QFETCH(QString, how);
    const QStringList generatorBefore = generatorState(generator.get());
    QPointer<StructSettings> edited;
    bool editing = false;
    // This way out needs the edits done inside the seam's answer, because the dialog is finished
    // with the returned code right after it.
    if (how == QLatin1String("dialog rejected")) {
        openWizard(
            [&](NewProfileWizard &shown) {
                edited = goTo(shown, where);
                // Noted while the wizard is still open; once it has closed, the pointer is null
                // whether or not something was edited.
                editing = !edited.isNull();
            },
            QDialog::Rejected);
    } else {
        openWizard();
        edited = goTo(*wizard, where);
        editing = !edited.isNull();
        if (how == QLatin1String("Cancel"))
            QTest::mouseClick(button("cancelButton"), Qt::LeftButton);
        else if (how == QLatin1String("window closed"))
            wizard->close();
        else
            QTest::keyClick(wizard, Qt::Key_Escape);
    }
    // Proves that the walk reached a struct, so that the null pointer checked below means it was
    // destroyed. For "Lead then back" the struct must therefore still exist just after the Back
    // click.
    QCOMPARE(editing, where != QLatin1String("chemistry page"));
    waitUntilClosed();

    QVERIFY(made.empty());
    // The profile went with the wizard, and nothing else changed.
    QVERIFY(edited.isNull());
    QCOMPARE(generatorState(generator.get()), generatorBefore);
}

void TestNewProfileWizard::backThenAnotherChemistryStartsAfresh()
{
    openWizard();
    choose(*wizard, QStringLiteral("Lithium"));
    QVERIFY(typeInto(wizard, QStringLiteral("title"), QStringLiteral("First try")));
    // Watches the first editor, so that its destruction can be seen below.
    QPointer<NewProfileEdit> firstEditor = shownEditor();

    QTest::mouseClick(button("backButton"), Qt::LeftButton);
    QCOMPARE(subtitle(), QStringLiteral("------------------"));
    // The layout is gone at once, while the editor itself may be deleted later by the event loop;
    // hence the waiting check further down.
    QVERIFY(!page("editSettings")->layout());
    QVERIFY(!button("backButton")->isEnabled());
    QVERIFY(!button("finishButton")->isEnabled());
    QVERIFY(page("setChem")->isVisible());
    QTRY_VERIFY(firstEditor.isNull());

    // A different chemistry and its own name as title show that "First try" was not carried over.
    choose(*wizard, QStringLiteral("Nickel"));
    QCOMPARE(subtitle(), QStringLiteral("Nickel"));
    QCOMPARE(editorOf<SettingsLineEdit>(wizard, QStringLiteral("title"))->text(), QStringLiteral("Nickel"));
    // The field shows two decimals, so the value 43.2 appears as "43.20".
    QCOMPARE(editorOf<SettingsLineEdit>(wizard, QStringLiteral("full_V"))->text(), QStringLiteral("43.20"));
    QTest::mouseClick(button("finishButton"), Qt::LeftButton);
    waitUntilClosed();
    QCOMPARE(made.size(), size_t(1));
    QCOMPARE(made.front()->chemistryName, QStringLiteral("Nickel"));
    QCOMPARE(made.front()->structSettings->getSetting(QStringLiteral("title"))->stringValue(), QStringLiteral("Nickel"));
}

void TestNewProfileWizard::returnPressesNeitherBackNorFinish()
{
    openWizard();
    choose(*wizard, QStringLiteral("Lead"));
    // Watches for the dialog being accepted or rejected. The template needs the plain pointer,
    // hence data().
    QSignalSpy finished(wizard.data(), &QDialog::finished);
    // Return is pressed twice: typeInto sends it to the title field, and the next line sends it to
    // the dialog itself.
    QVERIFY(typeInto(wizard, QStringLiteral("title"), QStringLiteral("Return")));
    QTest::keyClick(wizard, Qt::Key_Return);
    QVERIFY(wizard->isVisible());
    QCOMPARE(finished.count(), 0);
    QCOMPARE(subtitle(), QStringLiteral("Lead"));
    QVERIFY(shownEditor());
    QVERIFY(made.empty());
    QTest::mouseClick(button("cancelButton"), Qt::LeftButton);
    waitUntilClosed();
    QVERIFY(made.empty());
}

void TestNewProfileWizard::finishWithNobodyToTakeTheProfileFreesIt()
{
    openWizard();
    // Removes the connection made by openWizard, so that the signal reaches no receiver in this
    // test.
    disconnect(wizard, &NewProfileWizard::newProfileMade, this, nullptr);
    choose(*wizard, QStringLiteral("Lithium"));
    // The new profile's struct, watched to learn whether it is destroyed.
    QPointer<StructSettings> edited = qobject_cast<StructSettings *>(
        editorOf<SettingsLineEdit>(wizard, QStringLiteral("title"))->getSetting()->parent());
    QVERIFY(edited);
    QTest::mouseClick(button("finishButton"), Qt::LeftButton);
    waitUntilClosed();
    // With no receiver to take ownership, the struct must be gone once the wizard has closed.
    QVERIFY(edited.isNull());
}

void TestNewProfileWizard::screenshots()
{
    openWizard();
    // The picture needs a window that is already on screen.
    QVERIFY(QTest::qWaitForWindowExposed(wizard));
    QVERIFY(ViewTestData::saveScreenshot(wizard, QStringLiteral("NewProfileWizard-chemistry")));
    choose(*wizard, QStringLiteral("Lithium"));
    QTest::mouseClick(shownEditor()->findChild<QPushButton *>(QStringLiteral("editAdvanced")), Qt::LeftButton);
    // The editor becomes visible on a later turn of the event loop, so the second picture waits
    // for it.
    QTRY_VERIFY(shownEditor()->isVisible());
    QVERIFY(ViewTestData::saveScreenshot(wizard, QStringLiteral("NewProfileWizard-settings")));
    QCOMPARE(subtitle(), QStringLiteral("Lithium"));
    QTest::mouseClick(button("cancelButton"), Qt::LeftButton);
    waitUntilClosed();
}

QTEST_MAIN(TestNewProfileWizard)
#include "tst_newprofilewizard.moc"
