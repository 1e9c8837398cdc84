/*
 * Works the wizard's settings form as a user would and checks both what the widgets show and what
 * the profile stores. One generator is loaded for the whole run, while each test gets a fresh
 * Nickel profile and a form built on it, so edits do not carry over. The form test swaps in a form
 * over a short struct to check the drawn layout; the others use the loaded chemistry, whose longer
 * list of settings makes the form grow.
 */
#include "NewProfileEdit.h"

#include "EditorTestData.h"
#include "Generator.h"
#include "ProfileSettings.h"
#include "SettingsCheckBox.h"
#include "SettingsLineEdit.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "ViewTestData.h"
#include "WidgetTestData.h"

#include <QFrame>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using EditorTestData::clickBox;
using EditorTestData::editorOf;
using EditorTestData::typeInto;
using HParser::StructSetting;

class TestNewProfileEdit : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once before the tests, and init and cleanup around each test
    // function.
    void initTestCase();
    void init();
    void cleanup();

    void form();
    void manySettingsGrowTheAdvancedPane();
    void nameAndBasicSettingsEditableAtOnce();
    void advancedSettingsOnlyUnderOverride();
    void screenshot();

private:
    // The result is used without a null check, so the name must exist in the chemistry.
    StructSetting *setting(const QString &name) const { return profile->structSettings->getSetting(name); }
    QPushButton *editAdvanced() const { return editor->findChild<QPushButton *>(QStringLiteral("editAdvanced")); }
    // Searches at any depth by object name and gives null for an unknown one.
    QWidget *pane(const char *name) const { return editor->findChild<QWidget *>(QString::fromLatin1(name)); }

    // Members are destroyed in reverse order, so the form goes before the profile and the profile
    // before the generator it was made from.
    std::unique_ptr<HParser::Generator> generator;
    std::unique_ptr<ProfileSettings> profile;
    std::unique_ptr<NewProfileEdit> editor;
};

void TestNewProfileEdit::initTestCase()
{
    // The font is set before any form is built, since text sizes affect layouts and screenshots.
    ViewTestData::useProgramFont();
    generator = ViewTestData::loadedGenerator();
    // A failure here keeps Qt Test from running the test functions.
    QVERIFY(generator);
}

void TestNewProfileEdit::init()
{
    profile = std::make_unique<ProfileSettings>();
    QVERIFY(profile->createFromChemistry(QStringLiteral("Nickel"), generator.get()));
    editor = std::make_unique<NewProfileEdit>(generator.get(), profile.get());
}

void TestNewProfileEdit::cleanup()
{
    // The form was built on the profile's pointer, so it goes first.
    editor.reset();
    profile.reset();
}

void TestNewProfileEdit::form()
{
    // The struct stays owned here and the profile gets a plain pointer to it. Declared first, it
    // outlives the profile.
    const std::unique_ptr<HParser::StructSettings> fewSettings = EditorTestData::shortChemistry();
    ProfileSettings shortProfile;
    shortProfile.structSettings = fewSettings.get();
    // Replaces the form made by init, which is destroyed by this assignment.
    editor = std::make_unique<NewProfileEdit>(generator.get(), &shortProfile);
    QCOMPARE(editor->objectName(), QStringLiteral("NewProfileEdit"));
    QCOMPARE(editor->size(), QSize(430, 520));
    QCOMPARE(editor->windowTitle(), QStringLiteral("Form"));
    // The list follows creation order, so a reordered child fails just as a moved one does.
    // Editors inside the panes are not part of it. The advanced pane keeps its drawn height of 260
    // here because the few settings fit.
    QCOMPARE(EditorTestData::childWidgets(editor.get()), (QStringList{"editAdvanced 0,220 430x27", "profileSettings 0,94 430x120",
                                                                   "profileName 0,0 430x91", "hline2 20,210 390x10",
                                                                   "hline 20,90 390x10", "profileSettingsAdvanced 0,250 430x260"}));

    QPushButton *button = editAdvanced();
    QVERIFY(button->isCheckable());
    QVERIFY(!button->isChecked());
    QVERIFY(!button->isDefault());
    QVERIFY(!button->autoDefault());
    QCOMPARE(button->text(), QStringLiteral("Override Defaults"));
    QVERIFY(button->toolTip().contains(QStringLiteral("Leaving this button clicked disables autopopulating defaults.")));
    QCOMPARE(button->styleSheet(), QStringLiteral("color: red;"));
    QCOMPARE(qobject_cast<QFrame *>(pane("hline"))->frameShape(), QFrame::HLine);
    QCOMPARE(qobject_cast<QFrame *>(pane("hline2"))->frameShadow(), QFrame::Sunken);
    // The two fields are the title and the description.
    QCOMPARE(pane("profileName")->findChildren<SettingsLineEdit *>().size(), 2);
    // The form points at locals of this function, so it is destroyed here instead of waiting for
    // cleanup.
    editor.reset();
}

void TestNewProfileEdit::manySettingsGrowTheAdvancedPane()
{
    QWidget *advanced = pane("profileSettingsAdvanced");
    // The height gained over the drawn 260. The form must grow by the same amount: a pane of 300
    // gives an excess of 40 and a form of 560, which keeps the 10 pixels below the pane, as 250 +
    // 300 is 550.
    const int excess = advanced->height() - 260;
    QVERIFY(excess > 0);
    QCOMPARE(advanced->geometry(), QRect(0, 250, 430, 260 + excess));
    QCOMPARE(editor->minimumHeight(), 520 + excess);
    QCOMPARE(editor->size(), QSize(430, 520 + excess));
    // The growth must also be enough to keep the editors apart.
    QVERIFY(!EditorTestData::editorsOverlap(advanced));
}

void TestNewProfileEdit::nameAndBasicSettingsEditableAtOnce()
{
    // Nothing was switched while building: the struct stays out of advanced edit.
    QVERIFY(!profile->structSettings->isAdvancedEdited());
    // Looking inside the named pane also proves that the field was placed there.
    auto *title = editorOf<SettingsLineEdit>(pane("profileName"), QStringLiteral("title"));
    auto *description = editorOf<SettingsLineEdit>(pane("profileName"), QStringLiteral("description"));
    QVERIFY(title && title->isEnabled());
    QVERIFY(description && description->isEnabled());
    for (SettingsLineEdit *basic : pane("profileSettings")->findChildren<SettingsLineEdit *>())
        QVERIFY(basic->isEnabled());
    // settingEditors is used here because the advanced pane holds check boxes as well as line
    // edits.
    for (QWidget *advanced : EditorTestData::settingEditors(pane("profileSettingsAdvanced")))
        QVERIFY(!advanced->isEnabled());

    EditorTestData::type(title, QStringLiteral("AA cells"));
    EditorTestData::type(description, QStringLiteral("Eight in a row"));
    QVERIFY(typeInto(pane("profileSettings"), QStringLiteral("bulk_I"), QStringLiteral("2.5")));
    QCOMPARE(setting(QStringLiteral("title"))->stringValue(), QStringLiteral("AA cells"));
    QCOMPARE(setting(QStringLiteral("description"))->stringValue(), QStringLiteral("Eight in a row"));
    QCOMPARE(setting(QStringLiteral("bulk_I"))->value(), 2.5);
}

void TestNewProfileEdit::advancedSettingsOnlyUnderOverride()
{
    QSignalSpy advancedSignals(editor.get(), &NewProfileEdit::editAdvancedSignal);
    // Before the override the advanced editors take no input.
    QVERIFY(typeInto(editor.get(), QStringLiteral("full_V"), QStringLiteral("50")));
    // typeInto succeeded because the field exists; the unchanged 43.2 is what shows that the keys
    // had no effect.
    QCOMPARE(setting(QStringLiteral("full_V"))->value(), 43.2);

    QTest::mouseClick(editAdvanced(), Qt::LeftButton);
    QCOMPARE(advancedSignals.count(), 1);
    // The signal carries the button's new checked state.
    QCOMPARE(advancedSignals.at(0).at(0).toBool(), true);
    QVERIFY(profile->structSettings->isAdvancedEdited());
    for (QWidget *advanced : EditorTestData::settingEditors(pane("profileSettingsAdvanced")))
        QVERIFY(advanced->isEnabled());
    // The same input as before the override, which now has to be stored.
    QVERIFY(typeInto(editor.get(), QStringLiteral("full_V"), QStringLiteral("50")));
    QVERIFY(clickBox(editor.get(), QStringLiteral("auto_restart")));
    QCOMPARE(setting(QStringLiteral("full_V"))->value(), 50.0);
    QCOMPARE(setting(QStringLiteral("auto_restart"))->boolValue(), true);

    // Switching the override off puts the defaults back: full_V goes from 50 to 43.2 and
    // auto_restart from true to false.
    QTest::mouseClick(editAdvanced(), Qt::LeftButton);
    QCOMPARE(advancedSignals.last().at(0).toBool(), false);
    QVERIFY(!profile->structSettings->isAdvancedEdited());
    QCOMPARE(setting(QStringLiteral("full_V"))->value(), 43.2);
    QCOMPARE(setting(QStringLiteral("auto_restart"))->boolValue(), false);
    for (QWidget *advanced : EditorTestData::settingEditors(pane("profileSettingsAdvanced")))
        QVERIFY(!advanced->isEnabled());
    // The name lines and basic settings stay editable throughout.
    QVERIFY(editorOf<SettingsLineEdit>(editor.get(), QStringLiteral("title"))->isEnabled());
    QVERIFY(editorOf<SettingsLineEdit>(editor.get(), QStringLiteral("bulk_I"))->isEnabled());
}

void TestNewProfileEdit::screenshot()
{
    // Clicked before showing, so that the picture has the advanced editors enabled.
    QTest::mouseClick(editAdvanced(), Qt::LeftButton);
    editor->show();
    // Until the window is exposed there may be nothing drawn to save.
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    QVERIFY(ViewTestData::saveScreenshot(editor.get(), QStringLiteral("NewProfileEdit")));
    QVERIFY(editAdvanced()->isChecked());
}

QTEST_MAIN(TestNewProfileEdit)
#include "tst_newprofileedit.moc"
