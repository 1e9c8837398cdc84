// The charger-model box on the tool bar takes the wheel only while it has the
// focus, as the settings' controls do: a wheel passing over it unfocused neither
// switches the model nor asks to remove the profiles another model would not hold.
#include "HardwareDropdown.h"
#include "StartedWindow.h"
#include "WheelNotch.h"

#include <QListWidget>
#include <QtTest>

class tst_ChargerModelWheel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void wheelChangesTheModelOnlyWithFocus_data();
    void wheelChangesTheModelOnlyWithFocus();

private:
    StartedWindow started;
};

void tst_ChargerModelWheel::init()
{
    QVERIFY(started.start());
    // A Nickel profile's default voltages are beyond what "24V" allows.
    QVERIFY(started.addProfileThroughWizard(QStringLiteral("Nickel")));
    started.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(started.window.get()));
}

void tst_ChargerModelWheel::cleanup()
{
    started.stop();
}

void tst_ChargerModelWheel::wheelChangesTheModelOnlyWithFocus_data()
{
    QTest::addColumn<bool>("focused");
    QTest::addColumn<int>("notches");
    QTest::addColumn<QString>("model");
    QTest::newRow("unfocused, towards 24V") << false << 1 << "48V";
    QTest::newRow("unfocused, towards 72V") << false << -1 << "48V";
    QTest::newRow("focused, towards 72V") << true << -1 << "72V";
}

void tst_ChargerModelWheel::wheelChangesTheModelOnlyWithFocus()
{
    QFETCH(bool, focused);
    QFETCH(int, notches);
    QFETCH(QString, model);
    auto *box = started.window->findChild<HardwareDropdown *>();
    auto *list = started.window->findChild<QListWidget *>(QStringLiteral("profileNamesList"));
    QVERIFY(box && list);
    QCOMPARE(box->currentText(), QStringLiteral("48V"));
    if (focused)
        box->setFocus();
    QCOMPARE(box->hasFocus(), focused);
    const int boxesBefore = started.answerer->boxes.size();
    const int profiles = list->count();

    turnWheel(box, notches);

    QCOMPARE(box->currentText(), model);
    // The wheel gives no focus either: a second notch would change nothing.
    QCOMPARE(box->hasFocus(), focused);
    QCOMPARE(started.answerer->boxes.size(), boxesBefore);
    QCOMPARE(list->count(), profiles);
}

QTEST_MAIN(tst_ChargerModelWheel)
#include "tst_chargermodelwheel.moc"
