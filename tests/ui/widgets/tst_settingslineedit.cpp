/*
 * Checks SettingsLineEdit, a line edit bound to one StructSetting, for number, text, list and
 * boolean settings. Tests that need typing and focus put the field into a window through
 * EditFixture, send real key events, then compare three things: the value stored, the text shown
 * and the number of valueChanged signals. The others bind a bare edit and read its state directly.
 * Each test works on its own copy of the "Lithium" sample or on a small number struct, so only the
 * default locale is shared, and cleanup() resets it.
 */
#include "SettingsLineEdit.h"

#include "Formula.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "TextFit.h"
#include "WidgetTestData.h"

#include <QDoubleValidator>
#include <QLocale>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using HParser::StructSetting;
using HParser::StructSettings;
using WidgetTestData::Host;

// A line edit bound to one setting, in a window with a second field to Tab into.
struct EditFixture {
    // The setting is bound before the field enters the window. The edit goes into the layout ahead
    // of the second field, and the tests rely on Tab leading from the first to the second and
    // Backtab leading back. Both widgets go to the host with the layout; the fixture never deletes
    // them itself.
    explicit EditFixture(StructSetting *setting)
        : edit(new SettingsLineEdit(true))
        , next(new QLineEdit)
    {
        edit->setSetting(setting);
        auto *layout = new QVBoxLayout;
        layout->addWidget(edit);
        layout->addWidget(next);
        host = std::make_unique<Host>(layout);
        edit->setFocus();
    }

    // Replaces the whole content as a user would: the selection is overwritten by the first key
    // typed. With an empty text no key is sent and the old content stays, so this can't be used to
    // clear the field. The finishing key chooses the way of committing, Return in place or Tab by
    // leaving.
    void type(const QString &text, Qt::Key finish = Qt::Key_Return)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, finish);
    }

    SettingsLineEdit *edit;
    QLineEdit *next;
    std::unique_ptr<Host> host;
};

class TestSettingsLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void construction_data();
    void construction();
    void showsTheValueWithItsDecimals_data();
    void showsTheValueWithItsDecimals();
    void committingShowsWhatTheSettingStored_data();
    void committingShowsWhatTheSettingStored();
    void textCommitIsCutToTheDeclaredLength_data();
    void textCommitIsCutToTheDeclaredLength();
    void grownFieldShowsItsTextWithoutToolTip_data();
    void grownFieldShowsItsTextWithoutToolTip();
    void listTakesOnlyItsOptions_data();
    void listTakesOnlyItsOptions();
    void followsChangesFromElsewhere_data();
    void followsChangesFromElsewhere();
    void validatorIgnoresTheSystemLocale_data();
    void validatorIgnoresTheSystemLocale();
    void commaDecimalLocaleReadsAndShowsPoints();
    void passingThroughKeepsTheValue_data();
    void passingThroughKeepsTheValue();
    void abandonedInputShowsTheStoredValueAgain();
    void enabledStateFollowsAdvancedView();
    void destroyingTheEditLeavesTheSettingIntact();
};

// Runs after each test function and data row, also after a failed check, so the German locale set
// by some tests does not reach the next one.
void TestSettingsLineEdit::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

// 32767 is QLineEdit's own default, so number and boolean settings set no limit. The title is
// limited to 15 characters, and the list to 7, the length of "Current", the longer of its two
// options. A boolean shows no text.
void TestSettingsLineEdit::construction_data()
{
    QTest::addColumn<QString>("settingName");
    QTest::addColumn<bool>("hasValidator");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("text");
    QTest::newRow("number") << "bulk_I" << true << 32767 << "5.0";
    QTest::newRow("text") << "title" << false << 15 << "Lithium";
    QTest::newRow("list") << "termination" << false << 7 << "Current";
    QTest::newRow("boolean") << "auto_restart" << false << 32767 << "";
}

void TestSettingsLineEdit::construction()
{
    QFETCH(QString, settingName);
    QFETCH(bool, hasValidator);
    QFETCH(int, maxLength);
    QFETCH(QString, text);
    const auto lithium = WidgetTestData::copyOf("Lithium");
    SettingsLineEdit edit(true);
    QCOMPARE(edit.objectName(), QStringLiteral("SettingsLineEdit"));
    QCOMPARE(edit.minimumHeight(), 20);
    QCOMPARE(edit.maximumHeight(), 20);
    QCOMPARE(edit.styleSheet(), QStringLiteral("QLineEdit:enabled{background-color: rgb(238, 238, 238);}"));
    // The constructor's argument decides about the grey background: true sets the style, false
    // leaves the style sheet empty.
    QVERIFY(SettingsLineEdit(false).styleSheet().isEmpty());
    QVERIFY(!edit.getSetting());

    StructSetting *setting = lithium->getSetting(settingName);
    edit.setSetting(setting);
    QCOMPARE(edit.getSetting(), setting);
    QCOMPARE(edit.text(), text);
    QCOMPARE(edit.maxLength(), maxLength);
    // The cast yields null when there is no validator, which is what the text, list and boolean
    // rows expect.
    const auto *validator = qobject_cast<const QDoubleValidator *>(edit.validator());
    QCOMPARE(validator != nullptr, hasValidator);
    if (validator) {
        // The bounds are the largest finite doubles, so the validator judges only the form of the
        // input. The setting's own limits are applied on commit: 9 typed into bulk_I is accepted
        // and becomes 8.0.
        QCOMPARE(validator->bottom(), -1.7976931348623157e308);
        QCOMPARE(validator->top(), 1.7976931348623157e308);
        QCOMPARE(validator->decimals(), 20);
        QCOMPARE(validator->notation(), QDoubleValidator::ScientificNotation);
    }
}

// Numbers are padded to the setting's decimals and shown in fixed notation: 0.00001 with 6
// decimals gives "0.000010", not an exponent, and 1234.568 gets no group separator.
void TestSettingsLineEdit::showsTheValueWithItsDecimals_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("2.5 with 2") << 2 << 2.5 << "2.50";
    QTest::newRow("3 with 1") << 1 << 3.0 << "3.0";
    QTest::newRow("12 with 0") << 0 << 12.0 << "12";
    QTest::newRow("1234.568 with 3") << 3 << 1234.568 << "1234.568";
    QTest::newRow("negative") << 1 << -2.5 << "-2.5";
    QTest::newRow("small, no exponent") << 6 << 0.00001 << "0.000010";
}

void TestSettingsLineEdit::showsTheValueWithItsDecimals()
{
    QFETCH(int, decimals);
    QFETCH(double, value);
    QFETCH(QString, shown);
    const auto structSettings = WidgetTestData::numberStruct(-10, 2000, decimals, value);
    // Makes sure the setting holds the value unchanged, so that a mismatch below can only come
    // from how the edit formats it.
    QCOMPARE(structSettings->getSettingsList().first()->value(), value);
    SettingsLineEdit edit(true);
    edit.setSetting(structSettings->getSettingsList().first());
    QCOMPARE(edit.text(), shown);
}

// Each row gives what is typed, what the setting keeps and how many changes it reports. In bulk_I
// 2.25 must become 2.3; since 2.25 is exact in binary, rounding half to even would give 2.2.
// Typing the value already stored reports nothing. With the advanced view off full_V stays at
// 42.00 when 50 is typed, and with it on takes the 50.
void TestSettingsLineEdit::committingShowsWhatTheSettingStored_data()
{
    QTest::addColumn<QString>("settingName");
    QTest::addColumn<bool>("advancedView");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("changes");
    QTest::newRow("within limits") << "bulk_I" << false << "7.5" << 7.5 << "7.5" << 1;
    QTest::newRow("above the maximum") << "bulk_I" << false << "9" << 8.0 << "8.0" << 1;
    QTest::newRow("below the minimum") << "bulk_I" << false << "0.1" << 0.5 << "0.5" << 1;
    QTest::newRow("rounded half up") << "bulk_I" << false << "2.25" << 2.3 << "2.3" << 1;
    QTest::newRow("scientific") << "bulk_I" << false << "6e0" << 6.0 << "6.0" << 1;
    QTest::newRow("stored value again") << "bulk_I" << false << "5" << 5.0 << "5.0" << 0;
    QTest::newRow("two decimals") << "nominal_full_V" << false << "40" << 40.0 << "40.0" << 1;
    QTest::newRow("not advanced: default") << "full_V" << false << "50" << 42.0 << "42.00" << 0;
    QTest::newRow("advanced") << "full_V" << true << "50" << 50.0 << "50.00" << 1;
    QTest::newRow("advanced, 4 shows 4.00") << "max_V" << true << "45" << 45.0 << "45.00" << 1;
    QTest::newRow("negative") << "min_T" << true << "-5" << -5.0 << "-5" << 1;
}

void TestSettingsLineEdit::committingShowsWhatTheSettingStored()
{
    QFETCH(QString, settingName);
    QFETCH(bool, advancedView);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, shown);
    QFETCH(int, changes);
    const auto lithium = WidgetTestData::copyOf("Lithium");
    StructSetting *setting = lithium->getSetting(settingName);
    // Set before the spy is attached, so the switch itself can't add to the count.
    setting->setAdvancedView(advancedView);
    EditFixture fixture(setting);
    QSignalSpy changed(setting, &StructSetting::valueChanged);
    fixture.type(typed);
    QCOMPARE(setting->value(), stored);
    QCOMPARE(fixture.edit->text(), shown);
    QCOMPARE(changed.count(), changes);
    // Leaving the field afterwards commits nothing more.
    QTest::keyClick(fixture.edit, Qt::Key_Tab);
    // Focus may move only once events are processed, so this check retries. Without it the final
    // count could be read before the field was left, and a second commit on losing focus would go
    // unnoticed.
    QTRY_VERIFY(fixture.next->hasFocus());
    QCOMPARE(changed.count(), changes);
}

void TestSettingsLineEdit::textCommitIsCutToTheDeclaredLength_data()
{
    QTest::addColumn<QString>("settingName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("title") << "title" << "My pack" << "My pack";
    // The title holds 15 characters, so of these 18 the last three, "fgh", are dropped.
    QTest::newRow("title too long") << "title" << "0123456789abcdefgh" << "0123456789abcde";
    QTest::newRow("list") << "termination" << "Timer" << "Timer";
}

void TestSettingsLineEdit::textCommitIsCutToTheDeclaredLength()
{
    QFETCH(QString, settingName);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    const auto lithium = WidgetTestData::copyOf("Lithium");
    StructSetting *setting = lithium->getSetting(settingName);
    EditFixture fixture(setting);
    // Finished with Tab instead of Return, so that this test covers the commit made by leaving the
    // field.
    fixture.type(typed, Qt::Key_Tab);
    QCOMPARE(setting->stringValue(), stored);
    QCOMPARE(fixture.edit->text(), stored);
}

void TestSettingsLineEdit::grownFieldShowsItsTextWithoutToolTip_data()
{
    QTest::addColumn<QString>("settingName");
    QTest::addColumn<QString>("text");
    QTest::newRow("title") << "title" << "Scooter 52V";
    QTest::newRow("description") << "description" << "Folding pack";
}

// A text field grows to show its text: grown to exactly its text's width it
// shows the text whole, and a tool tip repeating it would only be noise.
void TestSettingsLineEdit::grownFieldShowsItsTextWithoutToolTip()
{
    QFETCH(QString, settingName);
    QFETCH(QString, text);
    const auto lithium = WidgetTestData::copyOf("Lithium");
    StructSetting *setting = lithium->getSetting(settingName);
    // Stored directly in the setting before the edit is bound, so no typing is involved. "Scooter
    // 52V" has 11 characters and fits the title's limit of 15.
    setting->setStringValue(text);
    EditFixture fixture(setting);
    SettingsLineEdit *edit = fixture.edit;
    // With 0 as the first argument the text stays whole, whereas passingThroughKeepsTheValue()
    // passes 6 there and sees the description cut to six characters.
    edit->setField(0, 20);
    QCOMPARE(edit->text(), text);
    // The expected width is computed for this very edit, so the test holds for any font and style.
    QCOMPARE(edit->width(), TextFit::lineEditWidthShowing(edit, text));
    QVERIFY2(edit->toolTip().isEmpty(), qPrintable(edit->toolTip()));
    // One pixel less cuts it, and the tool tip then holds the whole text.
    edit->setFixedWidth(edit->width() - 1);
    QCOMPARE(edit->toolTip(), text);
}

void TestSettingsLineEdit::listTakesOnlyItsOptions_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("changes");
    QTest::newRow("an option") << "Timer" << "Timer" << 1;
    QTest::newRow("an option in other case") << "tIMER" << "Timer" << 1;
    QTest::newRow("the stored option") << "Current" << "Current" << 0;
    QTest::newRow("no option") << "Bogus" << "Current" << 0;
    QTest::newRow("part of an option") << "Time" << "Current" << 0;
    QTest::newRow("empty") << "" << "Current" << 0;
}

// Only the declared options are taken, as declared; other text is refused and
// the stored option shown again.
void TestSettingsLineEdit::listTakesOnlyItsOptions()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(int, changes);
    const auto lithium = WidgetTestData::copyOf("Lithium");
    StructSetting *setting = lithium->getSetting("termination");
    // Pins the sample's options, because the rows depend on them: "Time" must be only a part of an
    // option and "Bogus" none at all.
    QCOMPARE(setting->listOptions(), QStringList({"Current", "Timer"}));
    EditFixture fixture(setting);
    QSignalSpy changed(setting, &StructSetting::valueChanged);
    fixture.edit->setFocus();
    fixture.edit->selectAll();
    // Clears the field explicitly instead of using EditFixture::type(). For the empty row type()
    // would press no key, "Current" would stay in place, and the row would pass without testing
    // anything.
    QTest::keyClick(fixture.edit, Qt::Key_Delete);
    QTest::keyClicks(fixture.edit, typed);
    QTest::keyClick(fixture.edit, Qt::Key_Return);
    // A refused text leaves both the setting and the field on "Current", with no signal.
    QCOMPARE(setting->valueString(), stored);
    QCOMPARE(fixture.edit->text(), stored);
    QCOMPARE(changed.count(), changes);
}

// All three rows go through the same changes; the row only picks the setting that is watched. In
// the first, two edits share bulk_I, and the one not edited must follow. In the second, term_I is
// never touched, but must show 0.7 once bulk_I is 6.5.
void TestSettingsLineEdit::followsChangesFromElsewhere_data()
{
    QTest::addColumn<QString>("settingName");
    QTest::addColumn<QString>("shown");
    QTest::newRow("number by another widget") << "bulk_I" << "6.5";
    QTest::newRow("number by its formula") << "term_I" << "0.7";
    QTest::newRow("text by an import") << "title" << "Imported";
}

void TestSettingsLineEdit::followsChangesFromElsewhere()
{
    QFETCH(QString, settingName);
    QFETCH(QString, shown);
    const auto lithium = WidgetTestData::copyOf("Lithium");
    SettingsLineEdit edit(true);
    edit.setSetting(lithium->getSetting(settingName));
    SettingsLineEdit other(true);
    other.setSetting(lithium->getSetting("bulk_I"));
    lithium->getSetting("title")->setStringValue("Imported");
    // Another editor of the charge current; the termination current's default follows it.
    other.setText("6.5");
    // QLineEdit::setText() clears the modified flag and emits no editingFinished. The flag is
    // therefore set after the text, and the slot called by hand, to stand for a user who typed and
    // finished.
    other.setModified(true);
    other.on_editingFinished();
    QCOMPARE(edit.text(), shown);
}

// A German validator would take "2,5" as a number, so the comma rows tell whether the field keeps
// to the C notation. A lone "-" is intermediate, since a digit may still follow; were it invalid,
// no negative number could be typed.
void TestSettingsLineEdit::validatorIgnoresTheSystemLocale_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    QTest::newRow("point") << "2.5" << int(QValidator::Acceptable);
    QTest::newRow("comma") << "2,5" << int(QValidator::Invalid);
    QTest::newRow("group separator") << "1,000" << int(QValidator::Invalid);
    QTest::newRow("exponent") << "1e3" << int(QValidator::Acceptable);
    QTest::newRow("sign alone") << "-" << int(QValidator::Intermediate);
    QTest::newRow("word") << "abc" << int(QValidator::Invalid);
}

void TestSettingsLineEdit::validatorIgnoresTheSystemLocale()
{
    QFETCH(QString, text);
    QFETCH(int, state);
    // Both locales must give the same verdict. The default is set before the edit is created,
    // because a validator picks up the default locale when it is constructed.
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        const auto lithium = WidgetTestData::copyOf("Lithium");
        SettingsLineEdit edit(true);
        edit.setSetting(lithium->getSetting("bulk_I"));
        // validate() takes its text and cursor position by non-const reference and may change
        // them, so each locale starts from a fresh copy.
        QString input = text;
        int position = 0;
        QCOMPARE(int(edit.validator()->validate(input, position)), state);
    }
}

void TestSettingsLineEdit::commaDecimalLocaleReadsAndShowsPoints()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto lithium = WidgetTestData::copyOf("Lithium");
    StructSetting *setting = lithium->getSetting("max_V");
    // max_V is edited in advanced view here, as in the committing test, so that the 44.5 typed
    // below is stored.
    setting->setAdvancedView(true);
    EditFixture fixture(setting);
    QCOMPARE(fixture.edit->text(), QStringLiteral("42.50"));

    fixture.type("44.5");
    QCOMPARE(setting->value(), 44.5);
    QCOMPARE(fixture.edit->text(), QStringLiteral("44.50"));

    // The comma is refused as it is typed, so it can never be read as a point or a group separator.
    fixture.edit->selectAll();
    QTest::keyClicks(fixture.edit, "4,5");
    QVERIFY(!fixture.edit->text().contains(','));
}

// A length of -1 means that setField() is not called. In the second row "12.3" would need four
// characters where the field allows three, so only "12" is shown; in the third the description is
// cut to "Li-ion".
void TestSettingsLineEdit::passingThroughKeepsTheValue_data()
{
    QTest::addColumn<QString>("settingName");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("shown");
    QTest::newRow("finer number") << "bulk_I" << -1 << "3.1";
    QTest::newRow("finer number, short field") << "nominal_full_V" << 3 << "12";
    QTest::newRow("text cut by the field") << "description" << 6 << "Li-ion";
}

void TestSettingsLineEdit::passingThroughKeepsTheValue()
{
    QFETCH(QString, settingName);
    QFETCH(int, maxLength);
    QFETCH(QString, shown);
    const auto lithium = WidgetTestData::copyOf("Lithium");
    // Both numbers get more digits than their fields show. Had a mere visit to the field committed
    // its text, 3.14159265358979 would become 3.1.
    WidgetTestData::storeFinerValue(lithium->getSetting("bulk_I"), 3.14159265358979);
    WidgetTestData::storeFinerValue(lithium->getSetting("nominal_full_V"), 12.3456789);
    StructSetting *setting = lithium->getSetting(settingName);
    EditFixture fixture(setting);
    if (maxLength >= 0)
        fixture.edit->setField(maxLength, 60);
    QCOMPARE(fixture.edit->text(), shown);
    // Taken after the edit is bound and sized, so the comparison at the end isolates the key
    // presses.
    const QStringList before = WidgetTestData::exactValues(lithium.get());
    QSignalSpy changed(setting, &StructSetting::valueChanged);

    QTRY_VERIFY(fixture.edit->hasFocus());
    // Goes through both ways of finishing without typing: Return, then leaving with Tab, coming
    // back with Backtab and leaving again. The waits between make sure each focus change has
    // really happened before the next key.
    QTest::keyClick(fixture.edit, Qt::Key_Return);
    QTest::keyClick(fixture.edit, Qt::Key_Tab);
    QTRY_VERIFY(fixture.next->hasFocus());
    QTest::keyClick(fixture.next, Qt::Key_Backtab);
    QTRY_VERIFY(fixture.edit->hasFocus());
    QTest::keyClick(fixture.edit, Qt::Key_Tab);
    QTRY_VERIFY(fixture.next->hasFocus());

    QCOMPARE(changed.count(), 0);
    QCOMPARE(WidgetTestData::exactValues(lithium.get()), before);
}

void TestSettingsLineEdit::abandonedInputShowsTheStoredValueAgain()
{
    const auto lithium = WidgetTestData::copyOf("Lithium");
    StructSetting *setting = lithium->getSetting("bulk_I");
    EditFixture fixture(setting);
    QSignalSpy changed(setting, &StructSetting::valueChanged);
    // A lone "-" is only intermediate to the validator, and QLineEdit doesn't emit editingFinished
    // on Return for such input. The text therefore stays as typed, and only leaving the field
    // brings back "5.0", with the setting unchanged.
    fixture.type("-", Qt::Key_Return);
    QCOMPARE(fixture.edit->text(), QStringLiteral("-"));
    QTest::keyClick(fixture.edit, Qt::Key_Tab);
    QTRY_VERIFY(fixture.next->hasFocus());
    QCOMPARE(fixture.edit->text(), QStringLiteral("5.0"));
    QCOMPARE(setting->value(), 5.0);
    QCOMPARE(changed.count(), 0);
}

void TestSettingsLineEdit::enabledStateFollowsAdvancedView()
{
    const auto lithium = WidgetTestData::copyOf("Lithium");
    StructSetting *setting = lithium->getSetting("full_V");
    SettingsLineEdit edit(true);
    edit.setSetting(setting);
    // Toggled after the edit is bound, in both directions, so the edit has to react to the
    // setting's changes and not just read the state once.
    setting->setAdvancedView(false);
    QVERIFY(!edit.isEnabled());
    setting->setAdvancedView(true);
    QVERIFY(edit.isEnabled());
}

void TestSettingsLineEdit::destroyingTheEditLeavesTheSettingIntact()
{
    const auto lithium = WidgetTestData::copyOf("Lithium");
    StructSetting *setting = lithium->getSetting("bulk_I");
    const QStringList before = WidgetTestData::exactValues(lithium.get());
    {
        // The edit lives only in this scope, so the comparison below shows that neither binding
        // nor destroying it altered a value.
        SettingsLineEdit edit(true);
        edit.setSetting(setting);
    }
    QCOMPARE(WidgetTestData::exactValues(lithium.get()), before);
    // Both the value and the view flag are changed once the edit is gone, which would reach any
    // connection left behind. 7 lies within the limits of bulk_I, so it is stored as it is.
    setting->setValue(7);
    setting->setAdvancedView(true);
    QCOMPARE(setting->value(), 7.0);
}

QTEST_MAIN(TestSettingsLineEdit)
#include "tst_settingslineedit.moc"
