// A calculated setting (export name "calculated") is not stored on the charger:
// what the window shows for it is what its formula gives from the values shown
// beside it, and so what a read of the saved profile shows again.
#include "ChargerSession.h"
#include "EditorTestData.h"
#include "MainWindow.h"
#include "SettingsLineEdit.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using EditorTestData::editorOf;
using EditorTestData::typeInto;

namespace {

const QString PROFILE = QStringLiteral("Scooter 48V");

} // namespace

class tst_CalculatedValues : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void savedAndReadShowsTheSameValue_data();
    void savedAndReadShowsTheSameValue();

private:
    QString shownChargePower() const;
    // The power the profiles file (File > Save Profiles to File...) gives the profile.
    QString exportedChargePower();

    std::unique_ptr<ChargerSession> session;
};

void tst_CalculatedValues::init()
{
    session = std::make_unique<ChargerSession>();
    QVERIFY2(session->problem().isEmpty(), qPrintable(session->problem()));
}

void tst_CalculatedValues::cleanup()
{
    session.reset();
}

QString tst_CalculatedValues::shownChargePower() const
{
    auto *edit = editorOf<SettingsLineEdit>(session->widget("containerScroll"), QStringLiteral("charge_power"));
    return edit ? edit->text() : QStringLiteral("(no field)");
}

QString tst_CalculatedValues::exportedChargePower()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("profiles.xml"));
    session->answerFileDialogs({file});
    session->window()->findChild<QAction *>(QStringLiteral("actionExportXMLProfiles"))->trigger();
    QFile exported(file);
    if (!exported.open(QIODevice::ReadOnly))
        return QStringLiteral("(no file)");
    const QString text = QString::fromUtf8(exported.readAll());
    // The scooter is the list's second profile.
    const QString profile = text.section(QStringLiteral("<profile "), 2, 2);
    return profile.section(QStringLiteral("<calculated>"), 1, 1).section(QStringLiteral("</calculated>"), 0, 0);
}

void tst_CalculatedValues::savedAndReadShowsTheSameValue_data()
{
    QTest::addColumn<QString>("settingName");
    QTest::addColumn<QString>("typed");
    // With defaults overridden: the members the power's formula names.
    QTest::newRow("full voltage") << "full_V" << "54.3";
    QTest::newRow("charge current") << "bulk_I" << "3.7";
    QTest::newRow("full voltage at its maximum") << "full_V" << "63";
}

void tst_CalculatedValues::savedAndReadShowsTheSameValue()
{
    QFETCH(QString, settingName);
    QFETCH(QString, typed);
    QVERIFY(session->connectCharger());
    session->showProfile(PROFILE);
    QWidget *pane = session->widget("containerScroll");
    session->button("editProfileButton")->click();
    auto *override = pane->findChild<QPushButton *>(QStringLiteral("editAdvanced"));
    QVERIFY(override && override->isEnabled());
    override->click();
    const QString before = shownChargePower();

    QVERIFY(typeInto(pane, settingName, typed));
    const QString shown = shownChargePower();
    QVERIFY2(shown != before, qPrintable(shown));
    // Typed into the calculated field itself, nothing is taken.
    QVERIFY(typeInto(pane, QStringLiteral("charge_power"), QStringLiteral("150")));
    QCOMPARE(shownChargePower(), shown);
    session->button("editProfileButton")->click();
    // The profiles file says what the window shows.
    QCOMPARE(exportedChargePower(), shown);

    QVERIFY(session->saveData());
    QVERIFY(session->readCharger());
    session->showProfile(PROFILE);
    QCOMPARE(shownChargePower(), shown);
}

QTEST_MAIN(tst_CalculatedValues)
#include "tst_calculatedvalues.moc"
