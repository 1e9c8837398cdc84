/*
 * Checks that the widgets bound to a boolean setting stay in step with it both ways: a click
 * writes the setting, and a change made to the setting elsewhere shows in the widget. Each test
 * works on its own structure copy, so a changed value does not reach the next test. The copy is
 * declared before the widgets bound to it and therefore outlives them. Signal spies count the
 * notifications, which shows both a missing signal and a doubled one.
 */
#include "SettingCheckboxExtended.h"
#include "SettingLabel.h"
#include "SettingsCheckBox.h"

#include "EmbeddedResources.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "WidgetTestData.h"

#include <QBitmap>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using HParser::StructSetting;

// The widgets that follow one boolean setting: the grids' check box, the device
// settings' check-box row with its picture, and the label whose look follows a setting.
class TestBooleanWidgets : public QObject
{
    Q_OBJECT

private slots:
    void checkBoxShowsAndCommits_data();
    void checkBoxShowsAndCommits();
    void checkBoxFollowsChangesFromElsewhere();
    void checkBoxEnabledStateFollowsAdvancedView();
    void rowIsLaidOut();
    void rowRelaysChangesAndIsEditable();
    void pictureTurnsWithTheSetting_data();
    void pictureTurnsWithTheSetting();
    void missingPictureLeavesTheLabelEmpty();
    void labelLookFollowsTheSetting();

private:
    // Constructed with the test object, so it is there before the first test function runs and
    // until the last one has ended.
    EmbeddedResources resources;
};

// Both start values are needed: a new check box is unchecked, so only the row that starts true
// shows that setSetting loads the value.
void TestBooleanWidgets::checkBoxShowsAndCommits_data()
{
    QTest::addColumn<QString>("settingName");
    QTest::addColumn<bool>("initially");
    QTest::newRow("starts false") << "auto_restart" << false;
    QTest::newRow("starts true") << "beep_done" << true;
}

void TestBooleanWidgets::checkBoxShowsAndCommits()
{
    QFETCH(QString, settingName);
    QFETCH(bool, initially);
    const auto lithium = WidgetTestData::copyOf("Lithium");
    StructSetting *setting = lithium->getSetting(settingName);
    // The box of an advanced setting is disabled outside advanced view, and click() does nothing
    // on a disabled button.
    setting->setAdvancedView(true);
    SettingsCheckBox box;
    QCOMPARE(box.objectName(), QStringLiteral("SettingsCheckBox"));
    // This spy is connected before setSetting, so a clicked signal caused by merely loading the
    // value would be counted.
    QSignalSpy clicked(&box, &QCheckBox::clicked);
    box.setSetting(setting);
    QCOMPARE(box.getSetting(), setting);
    QCOMPARE(box.isChecked(), initially);
    QCOMPARE(clicked.count(), 0);

    // These two spies start after the binding, so they count the coming click alone.
    QSignalSpy changed(setting, &StructSetting::valueChanged);
    QSignalSpy relayed(&box, &SettingsCheckBox::settingChangedSig);
    box.click();
    QCOMPARE(setting->boolValue(), !initially);
    QCOMPARE(box.isChecked(), !initially);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(relayed.count(), 1);

    // The setting already has this value, so nothing may be emitted and the count stays at 1. The
    // next call passes the opposite value and has to reach the setting.
    box.setValue(!initially);
    QCOMPARE(changed.count(), 1);
    box.setValue(initially);
    QCOMPARE(setting->boolValue(), initially);
    QCOMPARE(box.isChecked(), initially);
}

void TestBooleanWidgets::checkBoxFollowsChangesFromElsewhere()
{
    const auto lithium = WidgetTestData::copyOf("Lithium");
    StructSetting *setting = lithium->getSetting("float_charge");
    setting->setAdvancedView(true);
    SettingsCheckBox box;
    box.setSetting(setting);
    // The two boxes share nothing but the setting, so a click on one can reach the other only
    // through the setting's own notification.
    SettingsCheckBox other;
    other.setSetting(setting);
    other.click();
    QVERIFY(box.isChecked());
    // The default here is false, so the reset has to clear both boxes, including the one that made
    // the change.
    setting->resetToDefault();
    QVERIFY(!box.isChecked());
    QVERIFY(!other.isChecked());
}

void TestBooleanWidgets::checkBoxEnabledStateFollowsAdvancedView()
{
    const auto lithium = WidgetTestData::copyOf("Lithium");
    StructSetting *setting = lithium->getSetting("auto_restart");
    SettingsCheckBox box;
    box.setSetting(setting);
    setting->setAdvancedView(true);
    box.click();
    QVERIFY(setting->boolValue());
    // Leaving advanced view disables the box and puts the default back.
    setting->setAdvancedView(false);
    QVERIFY(!box.isEnabled());
    QVERIFY(!box.isChecked());
}

void TestBooleanWidgets::rowIsLaidOut()
{
    // The title spans the four columns of row 0. Row 1 has the box in column 0 and a spacer in
    // column 3, and its column 2 stays empty as long as no picture is set.
    const auto device = WidgetTestData::copyOf("Device Settings");
    SettingCheckboxExtended row(device->getSetting("key_beep"));
    auto *grid = qobject_cast<QGridLayout *>(row.layout());
    QVERIFY(grid);
    auto *title = qobject_cast<QLabel *>(grid->itemAtPosition(0, 0)->widget());
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("<b>Key Beep?</b>"));
    int row0 = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(title), &row0, &column, &rowSpan, &columnSpan);
    QCOMPARE(columnSpan, 4);
    // Measured against a fresh label, because the default font size differs between platforms.
    QCOMPARE(title->font().pointSize(), QLabel().font().pointSize() + 2);
    auto *box = qobject_cast<SettingsCheckBox *>(grid->itemAtPosition(1, 0)->widget());
    QVERIFY(box);
    QCOMPARE(box->getSetting(), device->getSetting("key_beep"));
    QVERIFY(box->isChecked());
    QVERIFY(grid->itemAtPosition(1, 3)->spacerItem());
    QVERIFY(!grid->itemAtPosition(1, 2));

    row.setRowToolTip("Beeps");
    // The tags make Qt treat the tip as rich text, which it wraps over several lines. An empty tip
    // still leaves the pair of tags.
    QCOMPARE(title->toolTip(), QStringLiteral("<FONT>Beeps</FONT>"));
    row.setRowToolTip(QString());
    QCOMPARE(title->toolTip(), QStringLiteral("<FONT></FONT>"));
}

void TestBooleanWidgets::rowRelaysChangesAndIsEditable()
{
    const auto device = WidgetTestData::copyOf("Device Settings");
    StructSetting *setting = device->getSetting("show_fahrenheit");
    SettingCheckboxExtended row(setting);
    auto *box = row.findChild<SettingsCheckBox *>();
    QSignalSpy relayed(&row, &SettingCheckboxExtended::settingChanged);
    box->click();
    QVERIFY(setting->boolValue());
    setting->resetToDefault();
    // The setting starts false, so the click and the reset are one change each, and the row has to
    // relay both.
    QCOMPARE(relayed.count(), 2);
    row.setEditable(false);
    QVERIFY(!box->isEnabled());
    // Only the box is locked; the title stays enabled and is not greyed out.
    QVERIFY(row.findChild<QLabel *>()->isEnabled());
    row.setEditable(true);
    QVERIFY(box->isEnabled());
}

void TestBooleanWidgets::pictureTurnsWithTheSetting_data()
{
    QTest::addColumn<bool>("flippedAtFirst");
    QTest::newRow("upright at first") << false;
    QTest::newRow("flipped at first") << true;
}

void TestBooleanWidgets::pictureTurnsWithTheSetting()
{
    QFETCH(bool, flippedAtFirst);
    const auto device = WidgetTestData::copyOf("Device Settings");
    StructSetting *setting = device->getSetting("flip_display");
    // Set before the row exists, so setPicture has to draw the right orientation itself instead of
    // waiting for a change signal.
    setting->setBoolValue(flippedAtFirst);
    SettingCheckboxExtended row(setting);
    row.setPicture(":/new/images/brenmora.png");
    auto *grid = qobject_cast<QGridLayout *>(row.layout());
    auto *picture = qobject_cast<QLabel *>(grid->itemAtPosition(1, 2)->widget());
    QVERIFY(picture);
    QVERIFY(grid->itemAtPosition(1, 1)->spacerItem());
    QCOMPARE(grid->itemAtPosition(1, 1)->spacerItem()->sizeHint().width(), 15);
    QCOMPARE(picture->maximumHeight(), 33);
    QVERIFY(picture->hasScaledContents());

    // The expected images come from the same resource, scaled to the label's height of 33 and then
    // turned by 180 degrees.
    const QImage upright = QPixmap(":/new/images/brenmora.png").scaledToHeight(33).toImage();
    const QImage turned = upright.transformed(QTransform().rotate(180));
    // Reads the label's pixmap anew at each call, so the same lambda serves before and after the
    // click. Both sides are converted to ARGB32, so that a different pixel format alone does not
    // make equal pictures compare unequal.
    const auto shown = [&picture] { return picture->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32); };
    QCOMPARE(picture->pixmap(Qt::ReturnByValue).height(), 33);
    QCOMPARE(shown(), (flippedAtFirst ? turned : upright).convertToFormat(QImage::Format_ARGB32));
    row.findChild<SettingsCheckBox *>()->click();
    QCOMPARE(setting->boolValue(), !flippedAtFirst);
    QCOMPARE(shown(), (flippedAtFirst ? upright : turned).convertToFormat(QImage::Format_ARGB32));
}

void TestBooleanWidgets::missingPictureLeavesTheLabelEmpty()
{
    const auto device = WidgetTestData::copyOf("Device Settings");
    StructSetting *setting = device->getSetting("flip_display");
    SettingCheckboxExtended row(setting);
    row.setPicture(":/new/images/no-such-picture.png");
    // Changing the setting after the failed load runs the turning step without a picture. The
    // label must still be in its cell, with a null pixmap.
    setting->setBoolValue(true);
    auto *grid = qobject_cast<QGridLayout *>(row.layout());
    auto *picture = qobject_cast<QLabel *>(grid->itemAtPosition(1, 2)->widget());
    QVERIFY(picture->pixmap(Qt::ReturnByValue).isNull());
}

void TestBooleanWidgets::labelLookFollowsTheSetting()
{
    const auto lithium = WidgetTestData::copyOf("Lithium");
    StructSetting *named = lithium->getSetting("max_T");
    StructSetting *bound = lithium->getSetting("external_thermistor");
    bound->setAdvancedView(true);
    // The first setting supplies the text and the second one decides the look, so changes to the
    // second must leave the text alone.
    SettingLabel label(named, bound);
    QCOMPARE(label.text(), QStringLiteral("<b>Maximum Temperature:</b>"));
    bound->setBoolValue(true);
    QVERIFY(label.styleSheet().isEmpty());
    // The sheets take effect at once: the bound setting is true at this point, so the first sheet
    // applies without a further change.
    label.setStyleSheets("color: black;", "color: grey;");
    QCOMPARE(label.styleSheet(), QStringLiteral("color: black;"));
    bound->setBoolValue(false);
    QCOMPARE(label.styleSheet(), QStringLiteral("color: grey;"));
    // With an empty first sheet the label keeps the look it had. After the setting turns true it
    // is still grey, neither the earlier black nor the new red.
    label.setStyleSheets(QString(), "color: red;");
    bound->setBoolValue(true);
    QCOMPARE(label.styleSheet(), QStringLiteral("color: grey;"));
}

// Supplies a main() with a QApplication, which widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestBooleanWidgets)
#include "tst_booleanwidgets.moc"
