// A profile's title and description in the settings pane and the wizard: as long
// as the loaded structure lets them be, read whole while edited, read from their
// start when not, and held as the charger holds them.
#include "ChargerImage.h"
#include "ChargerSession.h"
#include "EditorTestData.h"
#include "HardwareDropdown.h"
#include "LabelFont.h"
#include "MainWindow.h"
#include "MainWindowLook.h"
#include "ProfileSettings.h"
#include "SettingsLineEdit.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "TextFit.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

using BundleEdits = QList<QPair<QString, QString>>;

// Title and description arrays longer than the sample's, in every structure file.
const BundleEdits longerArrays{{QStringLiteral("char title[16];"), QStringLiteral("char title[24];")},
                               {QStringLiteral("char description[24];"), QStringLiteral("char description[32];")}};
// Longer than any field shows whole, even in its smallest type.
const BundleEdits longestArrays{{QStringLiteral("char title[16];"), QStringLiteral("char title[64];")},
                                {QStringLiteral("char description[24];"), QStringLiteral("char description[64];")}};

// The text repeated and cut to the length.
QString toLength(const QString &text, int length)
{
    // The division rounds down, so one more copy makes sure there is enough to cut. 31 from a text
    // of 24 characters gives 31 / 24 + 1 = 2 copies, 48 characters, cut to 31. The text must not
    // be empty, as its size is the divisor.
    return text.repeated(length / text.size() + 1).left(length);
}

// The pane's line edit for a setting. Any name other than "title" gives the description field, and
// the result is null if the widget is not a QLineEdit.
QLineEdit *field(const ChargerSession &session, const QString &settingName)
{
    return qobject_cast<QLineEdit *>(
        session.widget(settingName == QLatin1String("title") ? "profileSettingsName" : "profileSettingsDescription"));
}

// Replaces the field's text key by key, so that the field's own limits act on it as they do on a
// user's typing. The text that stays can therefore be shorter than the one given; callers compare
// edit->text() afterwards.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    // With everything selected, the first key replaces the old text instead of adding to it.
    edit->selectAll();
    // One key a character, as a keyboard gives letters beyond ASCII: by their text.
    for (const uint character : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString::fromUcs4(&character, 1), Qt::NoModifier);
    // Return ends the entry in a line edit without the focus having to move elsewhere.
    QTest::keyClick(edit, Qt::Key_Return);
}

// Turns the pairs a session was started with into the form ChargerImage takes. An image read from
// such a session has to be parsed with the same array lengths, or its fields would not lie where
// the parser looks for them.
QList<ProfileImageBench::VqEdit> vqEdits(const BundleEdits &edits)
{
    QList<ProfileImageBench::VqEdit> changes;
    for (const auto &[from, to] : edits)
        changes << ProfileImageBench::VqEdit{QString(), from, to};
    return changes;
}

// Every number of the profile within the limits in force for it; the ones that are not.
QStringList outsideLimits(const ProfileSettings *profile)
{
    QStringList outside;
    for (const HParser::StructSetting *setting : profile->structSettings->getSettingsList()) {
        // Calculated settings are passed over: their values follow from other settings. The cancel
        // test checks one of them, charge_power, on its own.
        if (setting->settingType() != HParser::StructSetting::numType || setting->isCalculated())
            continue;
        // The limits are formulas, so they are evaluated at the time of the call and follow
        // whatever they depend on then. A value equal to a limit counts as inside.
        const double low = setting->minFormula()->evaluate();
        const double high = setting->maxFormula()->evaluate();
        if (setting->value() < low || setting->value() > high)
            outside << QStringLiteral("%1 %2 not in %3..%4").arg(setting->name()).arg(setting->value()).arg(low).arg(high);
    }
    return outside;
}

} // namespace

// Qt Test runs a slot once for each row of the _data slot of the same name, with cleanup() after
// each run. Each test starts its own session, because the structure edits are given when the
// session is made.
class tst_NameTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void typedTextIsWhatTheChargerHolds_data();
    void typedTextIsWhatTheChargerHolds();
    void fullLengthReadsWholeAndIsSaved_data();
    void fullLengthReadsWholeAndIsSaved();
    void wizardTakesTheFullLength_data();
    void wizardTakesTheFullLength();
    void longTextShownReadsFromItsStart();
    void cancelHoldsTheLimitsOfTheModelChosenSince();

private:
    // Returns false if the session reports a problem. The session is set even then, so the caller
    // can print problem().
    bool startSession(const BundleEdits &edits = {});

    std::unique_ptr<ChargerSession> session;
};

// Runs once, before any session exists. Whether a text fits its field depends on font and style,
// so the application's own must be in force before widgets are made and measured.
void tst_NameTexts::initTestCase()
{
    qApp->setStyleSheet(MainWindowLook::APPLICATION_STYLE_SHEET);
    QApplication::setFont(LabelFont::applicationFont());
}

// Runs after failed rows too, so no session reaches the next row. It also leaves the pointer empty
// for startSession(), where the assignment would otherwise build the new session while the old one
// still lives.
void tst_NameTexts::cleanup()
{
    session.reset();
}

bool tst_NameTexts::startSession(const BundleEdits &edits)
{
    session = std::make_unique<ChargerSession>(edits);
    return session->problem().isEmpty();
}

void tst_NameTexts::typedTextIsWhatTheChargerHolds_data()
{
    QTest::addColumn<QString>("settingName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("held");
    // Fifteen characters, as title[16] lets the field take, in 18 bytes.
    QTest::newRow("title, two-byte letters") << "title" << "Gr\u00F6\u00DFe \u00D6lpumpe 5" << "Gr\u00F6\u00DFe \u00D6lpump";
    // 21 characters, 7 of them two bytes long, make 28 bytes. description[24] holds 23 beside the
    // terminating zero, and the text up to the "h" is 18 characters in exactly 23 bytes.
    QTest::newRow("description, two-byte letters")
        << "description" << "\u00DCberl\u00E4nge f\u00FCr M\u00E4\u00E4h \u00F6\u00F6"
        << "\u00DCberl\u00E4nge f\u00FCr M\u00E4\u00E4h";
    // Five signs of three bytes fill the 15 bytes that title[16] has for text.
    QTest::newRow("title, three-byte letters") << "title" << QString(15, QChar(0x20AC)) << QString(5, QChar(0x20AC));
    // Seven letters take 21 of the 23 bytes. An eighth would need 24, so the last two bytes stay
    // unused: a letter is kept whole or dropped, not split.
    QTest::newRow("description, three-byte letters")
        << "description" << toLength(QStringLiteral("\u3042\u3044\u3046"), 23) << toLength(QStringLiteral("\u3042\u3044\u3046"), 7);
    // One byte a letter: the cut comes after 15 characters, and the space at the end is kept.
    QTest::newRow("title, plain letters as before") << "title" << "Workshop Spare 18V" << "Workshop Spare ";
}

// Typed to the full length the field takes, saved: what the pane showed, the
// list, the charger's memory and a read of it all hold the same text.
void tst_NameTexts::typedTextIsWhatTheChargerHolds()
{
    QFETCH(QString, settingName);
    QFETCH(QString, typed);
    QFETCH(QString, held);
    QVERIFY2(startSession(), qPrintable(session->problem()));
    QVERIFY(session->connectCharger());
    session->showProfile(QStringLiteral("Scooter 48V"));
    // The same button opens the edit and, clicked again, ends it and keeps what was typed.
    session->button("editProfileButton")->click();
    QLineEdit *edit = field(*session, settingName);
    typeInto(edit, typed);
    session->button("editProfileButton")->click();
    const QString shown = edit->text();
    QCOMPARE(shown, held);
    // A title row renames the profile, so from here on it is looked up by its new name. A
    // description row leaves the name as it was.
    const QString title = settingName == QLatin1String("title") ? held : QStringLiteral("Scooter 48V");
    // The list marks a profile with changes not yet saved by two asterisks. After saving and
    // reading the charger, the plain title is expected.
    QVERIFY(session->titles().contains(title + QStringLiteral("**")));
    QCOMPARE(session->listedProfile(title)->structSettings->getSetting(settingName)->stringValue(), held);

    QVERIFY(session->saveData());
    QVERIFY(session->boxes().isEmpty());
    QVERIFY(session->readCharger());
    QVERIFY(session->titles().contains(title));
    session->showProfile(title);
    QCOMPARE(field(*session, settingName)->text(), shown);

    // The charger's memory is parsed on its own here, so the check does not rest on what the
    // application's list or fields say.
    const ChargerImage image(session->readChargerImage());
    QCOMPARE(image.code, ImportProfiles::ImportCode::success);
    QVERIFY(image.profileTitled(title));
    QCOMPARE(ChargerImage::valueOf(image.profileTitled(title), settingName), held);

    // Typed again, the text cuts to what the charger holds: no change, nothing to ask.
    session->button("editProfileButton")->click();
    typeInto(field(*session, settingName), typed);
    session->button("editProfileButton")->click();
    QCOMPARE(field(*session, settingName)->text(), held);
    QVERIFY(session->titles().contains(title));
    session->window()->close();
    QCOMPARE(session->boxTitles(), QStringList());
    // The window is really gone, so the missing question is not just a close that had no effect.
    QVERIFY(!session->window()->isVisible());
}

void tst_NameTexts::fullLengthReadsWholeAndIsSaved_data()
{
    QTest::addColumn<bool>("longer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    // Each length is one less than its array, leaving room for the terminating zero: 15 of 16 and
    // 23 of 24, or 23 of 24 and 31 of 32. The texts are plain ASCII, so characters and bytes are
    // the same in number.
    for (const auto &[name, longer, titleLength, descriptionLength] :
         {std::tuple{"sample arrays", false, 15, 23}, std::tuple{"longer arrays", true, 23, 31}}) {
        QTest::addRow("%s, plain", name) << longer << toLength(QStringLiteral("Workshop Spare 18V Pack "), titleLength)
                                         << toLength(QStringLiteral("Workshop Spare 18V Pack "), descriptionLength);
        QTest::addRow("%s, capitals", name) << longer << toLength(QStringLiteral("MOWER BATTERY BANK 24 V "), titleLength)
                                            << toLength(QStringLiteral("MOWER BATTERY BANK 24 V "), descriptionLength);
        QTest::addRow("%s, widest capitals", name) << longer << QString(titleLength, QLatin1Char('W'))
                                                   << QString(descriptionLength, QLatin1Char('W'));
    }
}

// Typed to the full length the loaded structure holds: read whole while edited,
// at the window's opening size, and saved and read back whole.
void tst_NameTexts::fullLengthReadsWholeAndIsSaved()
{
    QFETCH(bool, longer);
    QFETCH(QString, title);
    const BundleEdits edits = longer ? longerArrays : BundleEdits();
    QFETCH(QString, description);
    QVERIFY2(startSession(edits), qPrintable(session->problem()));
    QVERIFY(session->connectCharger());
    session->showProfile(QStringLiteral("Scooter 48V"));
    session->button("editProfileButton")->click();
    // Both fields are filled within one edit, and each is measured while the edit is still open.
    for (const auto &[settingName, text] : {std::pair{QStringLiteral("title"), title},
                                            std::pair{QStringLiteral("description"), description}}) {
        QLineEdit *edit = field(*session, settingName);
        typeInto(edit, text);
        QCOMPARE(edit->text(), text);
        QVERIFY2(TextFit::lineEditShowsWhole(edit, text),
                 qPrintable(QStringLiteral("%1 needs %2 of %3 px").arg(settingName).arg(TextFit::lineEditWidthShowing(edit, text)).arg(edit->width())));
    }
    session->button("editProfileButton")->click();
    // The renamed profile is expected at its place in the list, index 1, first with the mark and
    // after saving without it.
    QCOMPARE(session->titles().at(1), title + QStringLiteral("**"));

    QVERIFY(session->saveData());
    QVERIFY(session->boxes().isEmpty());
    QCOMPARE(session->titles().at(1), title);
    // The image gets the same edits as the session, so that both read the memory with the same
    // array lengths.
    const ChargerImage image(session->readChargerImage(), vqEdits(edits));
    QVERIFY(image.profileTitled(title));
    QCOMPARE(ChargerImage::valueOf(image.profileTitled(title), QStringLiteral("description")), description);
    session->showProfile(title);
    QCOMPARE(field(*session, QStringLiteral("title"))->text(), title);
    QCOMPARE(field(*session, QStringLiteral("description"))->text(), description);
}

void tst_NameTexts::wizardTakesTheFullLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "Workshop Spare 18V Pack ";
    QTest::newRow("capitals") << "MOWER BATTERY BANK 24 V ";
}

// The wizard's name lines take the loaded structure's lengths and show them whole.
void tst_NameTexts::wizardTakesTheFullLength()
{
    QFETCH(QString, text);
    QVERIFY2(startSession(longerArrays), qPrintable(session->problem()));
    const QString title = toLength(text, 23);
    const QString description = toLength(text, 31);
    // Findings are gathered here and checked after the wizard has closed. QVERIFY cannot stand in
    // the dialog's function: on failure it returns without a value, and it would leave before the
    // wizard is finished.
    QStringList notWhole;
    // The answer has to be set before addProfileButton is clicked, since that click opens the
    // wizard.
    session->answerDialog([&](QDialog &wizard) {
        wizard.findChild<QWidget *>(QStringLiteral("setChem"))->findChildren<QPushButton *>().first()->click();
        for (const auto &[settingName, typed] : {std::pair{QStringLiteral("title"), title},
                                                 std::pair{QStringLiteral("description"), description}}) {
            EditorTestData::typeInto(&wizard, settingName, typed);
            // Laid out as the user sees it.
            QApplication::processEvents();
            for (const SettingsLineEdit *edit : wizard.findChildren<SettingsLineEdit *>()) {
                // Whole in the field, and the field whole in view on the page.
                if (edit->getSetting()->name() == settingName
                    && (edit->text() != typed || !TextFit::lineEditShowsWhole(edit, typed)
                        || edit->visibleRegion().boundingRect() != edit->rect()))
                    notWhole << QStringLiteral("%1 shows \"%2\" in %3 of %4 px, %5 px in view")
                                    .arg(settingName, edit->text())
                                    .arg(edit->width())
                                    .arg(TextFit::lineEditWidthShowing(edit, typed))
                                    .arg(edit->visibleRegion().boundingRect().width());
            }
        }
        wizard.findChild<QPushButton *>(QStringLiteral("finishButton"))->click();
        return DialogSeam::letItRun;
    });
    session->button("addProfileButton")->click();
    // The list is polled until the title appears or the time limit passes. No charger is
    // connected, so the new profile must be the only entry.
    QTRY_COMPARE_WITH_TIMEOUT(session->titles(), QStringList{title}, ChargerSession::RUN_LIMIT_MS);
    QVERIFY2(notWhole.isEmpty(), qPrintable(notWhole.join(QStringLiteral("; "))));
    const ProfileSettings *made = session->listedProfile(title);
    QVERIFY(made);
    QCOMPARE(made->structSettings->getSetting(QStringLiteral("description"))->stringValue(), description);
}

// Too long for its field even in its smallest type: shown and not edited, a text
// reads from its start, and its tool tip holds it whole.
void tst_NameTexts::longTextShownReadsFromItsStart()
{
    QVERIFY2(startSession(longestArrays), qPrintable(session->problem()));
    // 11 characters and 52 wide capitals make 63, the most that title[64] holds beside its
    // terminating zero.
    const QString title = QStringLiteral("Long Title ") + QString(52, QLatin1Char('W'));
    const QString description = toLength(QStringLiteral("A DESCRIPTION THAT GOES ON AND ON "), 63);
    QVERIFY(session->connectCharger());
    session->showProfile(QStringLiteral("Scooter 48V"));
    session->button("editProfileButton")->click();
    typeInto(field(*session, QStringLiteral("title")), title);
    typeInto(field(*session, QStringLiteral("description")), description);
    session->button("editProfileButton")->click();
    // A failed check in here leaves the lambda, not the test: the test is marked as failed, and
    // the steps after the call still run.
    const auto readsFromStart = [this](const QString &settingName, const QString &text) {
        const QLineEdit *edit = field(*session, settingName);
        QVERIFY(!edit->isEnabled());
        QCOMPARE(edit->text(), text);
        QVERIFY2(!TextFit::lineEditShowsWhole(edit, text), "the text must be too long for its field");
        QCOMPARE(edit->cursorPosition(), 0);
        QCOMPARE(edit->toolTip(), text);
    };
    readsFromStart(QStringLiteral("title"), title);
    readsFromStart(QStringLiteral("description"), description);
    // Shown again after another profile, and after a cancelled edit.
    session->showProfile(QStringLiteral("Golf Cart"));
    // The changes were not saved to the charger, so the list still has the title with its mark.
    session->showProfile(title + QStringLiteral("**"));
    readsFromStart(QStringLiteral("title"), title);
    readsFromStart(QStringLiteral("description"), description);
    session->button("editProfileButton")->click();
    // End moves the cursor away from the start. Without it, position 0 after the cancel could
    // simply be left over from before.
    QTest::keyClick(field(*session, QStringLiteral("title")), Qt::Key_End);
    session->button("cancelChangesButton")->click();
    readsFromStart(QStringLiteral("title"), title);
    readsFromStart(QStringLiteral("description"), description);
}

// Not connected: a new Lithium profile at 7 A on the 48V model (8 A), Edit, 4 A,
// the 72V model (5 A, which 4 A fits), Cancel: the value of Edit, held within 5 A.
void tst_NameTexts::cancelHoldsTheLimitsOfTheModelChosenSince()
{
    QVERIFY2(startSession(), qPrintable(session->problem()));
    session->answerDialog([](QDialog &wizard) {
        for (QPushButton *chemistry : wizard.findChild<QWidget *>(QStringLiteral("setChem"))->findChildren<QPushButton *>()) {
            if (chemistry->text() == QLatin1String("Lithium"))
                chemistry->click();
        }
        // No title is typed, and the profile is expected under the name of its chemistry.
        wizard.findChild<QPushButton *>(QStringLiteral("finishButton"))->click();
        return DialogSeam::letItRun;
    });
    session->button("addProfileButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(session->titles(), QStringList{QStringLiteral("Lithium")}, ChargerSession::RUN_LIMIT_MS);
    const ProfileSettings *profile = session->listedProfile(QStringLiteral("Lithium"));
    QVERIFY(profile);
    // The pointer is captured by reference, so after profile is looked up again below, this reads
    // the new object.
    const auto bulkCurrent = [&profile] { return profile->structSettings->getSetting(QStringLiteral("bulk_I"))->value(); };
    session->showProfile(QStringLiteral("Lithium"));
    session->button("editProfileButton")->click();
    QVERIFY(EditorTestData::typeInto(session->widget("containerScroll"), QStringLiteral("bulk_I"), QStringLiteral("7")));
    // Ends the first edit with 7 A, the value that the later cancel goes back to.
    session->button("editProfileButton")->click();
    QCOMPARE(bulkCurrent(), 7.0);

    session->button("editProfileButton")->click();
    QVERIFY(EditorTestData::typeInto(session->widget("containerScroll"), QStringLiteral("bulk_I"), QStringLiteral("4")));
    // The typed value reaches the profile while the edit is still open, so the model is changed
    // with 4 A in force.
    QCOMPARE(bulkCurrent(), 4.0);
    auto *model = session->window()->findChild<HardwareDropdown *>();
    model->setCurrentIndex(model->findText(QStringLiteral("72V")));
    // 4 A is within the new limit of 5 A, so the change of model has nothing to ask.
    QVERIFY(session->boxes().isEmpty());
    QCOMPARE(session->titles(), QStringList{QStringLiteral("Lithium")});
    // Going back to 7 A would break the 5 A limit of the model now chosen, so 5 A is expected:
    // neither the 7 of before nor the 4 typed since.
    session->button("cancelChangesButton")->click();

    // Looked up anew, so the checks read the profile listed after the cancel and not a pointer
    // taken before it.
    profile = session->listedProfile(QStringLiteral("Lithium"));
    QVERIFY(profile);
    QCOMPARE(bulkCurrent(), 5.0);
    const QStringList outside = outsideLimits(profile);
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral("; "))));
    // What shows the current and what follows from it have the held value, not the one of Edit.
    const auto shown = [this](const char *name) {
        const auto *edit = EditorTestData::editorOf<SettingsLineEdit>(session->widget("containerScroll"),
                                                                      QLatin1String(name));
        // A missing editor gives a text that fails the comparison readably, where a null pointer
        // would end the whole run.
        return edit ? edit->text() : QStringLiteral("no editor");
    };
    const HParser::StructSetting *power = profile->structSettings->getSetting(QStringLiteral("charge_power"));
    const double fullVoltage = profile->structSettings->getSetting(QStringLiteral("full_V"))->value();
    // The power must come from the held current: full_V times 5, rounded. One still worked out
    // from 7 A would be full_V times 7.
    QCOMPARE(power->value(), HParser::StructSetting::roundHalfUp(fullVoltage * 5.0));
    QCOMPARE(shown("bulk_I"), QStringLiteral("5.0"));
    QCOMPARE(shown("charge_power"), power->valueString());
}

// The class is declared in this source file, so the moc output for its Q_OBJECT has to be included
// here, after the class.
QTEST_MAIN(tst_NameTexts)
#include "tst_nametexts.moc"
