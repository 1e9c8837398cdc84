/*
 * Checks the dialog that lists the device lifetime statistics: its form, the rows it builds from
 * the generator's global statistics, and when it goes away. Before each test init() loads a new
 * generator and the test builds its dialogs on it, so a value changed in one test does not reach
 * the next. Tests about closing create the dialog on the heap, since it deletes itself, and watch
 * for its end through a QPointer or the parent's children.
 */
#include "DisplayUnitStats.h"

#include "AdvancedSettingsGrid.h"
#include "Generator.h"
#include "SettingsLineEdit.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "ViewTestData.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using HParser::StructSetting;

class TestDisplayUnitStats : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void form();
    void rowsOfTheLifetimeStatistics();
    void followsLaterChanges();
    void okClosesAndFrees();
    void aNewStructureClosesIt();
    void openingAgainLeavesNothingBehind();
    void screenshot();

private:
    std::unique_ptr<HParser::Generator> generator;
};

void TestDisplayUnitStats::init()
{
    generator = ViewTestData::loadedGenerator();
    // When a check in init() fails, Qt Test skips the test function, so no test runs with a null
    // generator.
    QVERIFY(generator);
}

void TestDisplayUnitStats::form()
{
    DisplayUnitStats dialog(generator.get());
    QCOMPARE(dialog.objectName(), QStringLiteral("DisplayUnitStats"));
    QCOMPARE(dialog.size(), QSize(400, 275));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
    QVERIFY(!dialog.isModal());
    auto *layout = qobject_cast<QVBoxLayout *>(dialog.layout());
    // QVERIFY returns from the test on failure, so a null layout is not dereferenced below.
    QVERIFY(layout);
    QCOMPARE(layout->objectName(), QStringLiteral("verticalLayout"));
    const QStringList order = {"title", "line", "unitstats", "buttonWidget"};
    for (int i = 0; i < order.size(); ++i)
        QCOMPARE(layout->itemAt(i)->widget()->objectName(), order.at(i));

    auto *title = dialog.findChild<QLabel *>("title");
    QCOMPARE(title->text(), QStringLiteral("Device Lifetime Stats"));
    QCOMPARE(title->font().family(), QStringLiteral("Sans"));
    QCOMPARE(title->font().pointSize(), 14);
    QCOMPARE(title->alignment(), Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(title->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
    auto *line = dialog.findChild<QFrame *>("line");
    QCOMPARE(line->frameShape(), QFrame::HLine);
    QCOMPARE(line->frameShadow(), QFrame::Sunken);
    auto *unitstats = dialog.findChild<QFrame *>("unitstats");
    QCOMPARE(unitstats->frameShape(), QFrame::StyledPanel);
    QCOMPARE(unitstats->frameShadow(), QFrame::Sunken);
    QCOMPARE(unitstats->styleSheet(), QStringLiteral("background-color: white;"));
    QVERIFY(qobject_cast<AdvancedSettingsGrid *>(unitstats->layout()));
    auto *buttons = dialog.findChild<QWidget *>("buttonWidget");
    QCOMPARE(buttons->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
    QCOMPARE(buttons->layout()->objectName(), QStringLiteral("horizontalLayout"));
    // spacerItem() is null for a widget, so this demands that the button row begins with a spacer.
    QVERIFY(buttons->layout()->itemAt(0)->spacerItem());
    QCOMPARE(dialog.findChild<QPushButton *>("ok")->text(), QStringLiteral("&OK"));
}

void TestDisplayUnitStats::rowsOfTheLifetimeStatistics()
{
    HParser::StructSettings *stats = generator->getGlobalStats();
    stats->getSetting("total_cycles")->setAdvancedViewFlag(true);
    // Set before the dialog exists, so the 321 checked at the end must be read while the row is
    // built.
    stats->getSetting("total_cycles")->setValue(321);
    DisplayUnitStats dialog(generator.get());
    auto *grid = qobject_cast<QGridLayout *>(dialog.findChild<QFrame *>("unitstats")->layout());
    const QStringList names = {"total_cycles", "total_Ah", "on_time", "highest_T", "lowest_T", "faults"};
    // The row number is the index in names: total_cycles must be in row 0 and faults in row 5.
    // Column 1 holds the title, column 3 the value and column 4 the units.
    for (int row = 0; row < names.size(); ++row) {
        auto *edit = qobject_cast<SettingsLineEdit *>(grid->itemAtPosition(row, 3)->widget());
        QVERIFY(edit);
        StructSetting *setting = edit->getSetting();
        QCOMPARE(setting, stats->getSetting(names.at(row)));
        QVERIFY(!edit->isEnabled());
        QCOMPARE(qobject_cast<QLabel *>(grid->itemAtPosition(row, 1)->widget())->text(),
                 "<b>" + setting->displayName() + ":</b>");
        QCOMPARE(qobject_cast<QLabel *>(grid->itemAtPosition(row, 4)->widget())->text(), setting->units());
    }
    // The loop looks only at the six expected rows; the count rules out a further one.
    QCOMPARE(dialog.findChildren<SettingsLineEdit *>().size(), names.size());
    QCOMPARE(qobject_cast<SettingsLineEdit *>(grid->itemAtPosition(0, 3)->widget())->text(), QStringLiteral("321"));
}

void TestDisplayUnitStats::followsLaterChanges()
{
    // Built before the value changes, so the 4 can only appear if the open dialog follows the
    // setting.
    DisplayUnitStats dialog(generator.get());
    StructSetting *faults = generator->getGlobalStats()->getSetting("faults");
    faults->setAdvancedViewFlag(true);
    faults->setValue(4);
    SettingsLineEdit *shown = nullptr;
    // The field is found by the setting it shows, so the test does not depend on the row order.
    for (SettingsLineEdit *edit : dialog.findChildren<SettingsLineEdit *>()) {
        if (edit->getSetting() == faults)
            shown = edit;
    }
    QVERIFY(shown);
    QCOMPARE(shown->text(), QStringLiteral("4"));
}

void TestDisplayUnitStats::okClosesAndFrees()
{
    QWidget mainWindow;
    QPointer<DisplayUnitStats> dialog = new DisplayUnitStats(generator.get(), &mainWindow);
    dialog->setWindowTitle("Device Stats");
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
    QTest::mouseClick(dialog->findChild<QPushButton *>("ok"), Qt::LeftButton);
    // Deletion on close is left to the event loop, so the check repeats while events are handled.
    // The QPointer turns null once the dialog is destroyed.
    QTRY_VERIFY(dialog.isNull());
}

// The statistics it shows are freed with the structure that held them.
void TestDisplayUnitStats::aNewStructureClosesIt()
{
    QWidget mainWindow;
    QPointer<DisplayUnitStats> dialog = new DisplayUnitStats(generator.get(), &mainWindow);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
    // Loading the same file again is enough to replace the structure. The result is checked so
    // that a failed load is not taken for a dialog that stayed open.
    QVERIFY(generator->loadVQFile(generator->getFileName()));
    QTRY_VERIFY(dialog.isNull());
}

void TestDisplayUnitStats::openingAgainLeavesNothingBehind()
{
    QWidget mainWindow;
    for (int i = 0; i < 3; ++i) {
        auto *dialog = new DisplayUnitStats(generator.get(), &mainWindow);
        dialog->show();
        dialog->close();
    }
    // The main window is the parent of all three dialogs, so one that was closed but not deleted
    // would still be among its children.
    QTRY_VERIFY(mainWindow.findChildren<DisplayUnitStats *>().isEmpty());
}

void TestDisplayUnitStats::screenshot()
{
    DisplayUnitStats dialog(generator.get());
    // This dialog lives on the stack, so it must not delete itself when closed; its destructor
    // runs at the end of the test.
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.setWindowTitle("Device Stats");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(ViewTestData::saveScreenshot(&dialog, "DisplayUnitStats"));
}

// The moc include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestDisplayUnitStats)
#include "tst_displayunitstats.moc"
