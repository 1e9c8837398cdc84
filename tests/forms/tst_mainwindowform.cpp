/*
 * Checks the main window that Ui::MainWindow builds, along with the images and the style sheet
 * reached through resource paths. Two tables, centralWidgets() and actionSpecs(), describe the
 * widgets and the actions; several tests read them, and the order of their entries is part of what
 * is expected. A new window is set up before each test and each data row, and the row's tag
 * usually names the object or path to look up. The window is never shown, so sizes and positions
 * are those the form has set.
 */
#include "EmbeddedResources.h"
#include "MainWindowForm.h"

#include <QFile>
#include <QImageReader>
#include <QMainWindow>
#include <QResource>
#include <QtTest>

namespace {

// The form's widgets and the rules of the tests, one place for all of them.
struct WidgetSpec
{
    const char *name;
    const char *className;
    // x, y, width and height, counted from the top left corner of the central widget.
    QRect geometry;
};

// Read twice: entry by entry for names, classes and geometry, and as one ordered list in
// stackingFollowsTheForm. Moving an entry therefore changes the expected stacking, even if its
// values stay the same.
const QList<WidgetSpec> &centralWidgets()
{
    // Listed from the lowest to the topmost, as they stack.
    static const QList<WidgetSpec> specs = {
        {"settingsList", "QListWidget", {210, 3, 491, 661}},
        {"unitSettingsDisplay", "QScrollArea", {218, 50, 475, 520}},
        {"containerScroll", "QScrollArea", {230, 110, 450, 540}},
        {"unitSettingsTitle", "QLabel", {240, 20, 231, 28}},
        {"profileNamesList", "ProfileListView", {5, 35, 200, 571}},
        {"addProfileButton", "QPushButton", {5, 2, 98, 31}},
        {"profileNameUpButton", "QPushButton", {5, 610, 98, 22}},
        {"profileNameDownButton", "QPushButton", {107, 610, 98, 22}},
        {"editProfileButton", "QPushButton", {567, 25, 111, 44}},
        {"saveChangesButton", "QPushButton", {230, 620, 220, 21}},
        {"viewDeviceSettings", "QPushButton", {5, 630, 200, 31}},
        {"profileActiveButton", "QPushButton", {230, 24, 71, 21}},
        {"profileDefaultButton", "QPushButton", {230, 48, 71, 21}},
        {"profileModifiableButton", "QPushButton", {230, 72, 70, 21}},
        {"profileSettingsName", "QLineEdit", {360, 24, 250, 35}},
        {"resetDefaults", "QPushButton", {560, 594, 120, 20}},
        {"openProfilesXML", "QPushButton", {105, 2, 32, 31}},
        {"saveProfilesXML", "QPushButton", {139, 2, 32, 31}},
        {"deleteAllProfiles", "QPushButton", {173, 2, 32, 31}},
        {"profileSettingsDescription", "QLineEdit", {360, 63, 250, 30}},
        {"cancelChangesButton", "QPushButton", {567, 72, 111, 21}},
    };
    return specs;
}

struct ActionSpec
{
    const char *menu; // null: in no menu
    const char *name;
    const char *text;
    // The state right after setupUi().
    bool enabled;
    // A separator follows this action directly in its menu.
    bool separatorAfter;
};

// The entries of one menu stand in the order of that menu, since menusHoldTheirActionsInOrder
// builds its expected list from them. Entries with a null menu are left out there and picked up by
// actionsOutsideMenusAreNowhere; the actions test covers both kinds.
const QList<ActionSpec> &actionSpecs()
{
    static const QList<ActionSpec> specs = {
        {"menuFile", "actionExportXMLProfiles", "Save Profiles to File...", true, false},
        {"menuFile", "actionExportXMLProfilesAndSettings", "Save Profiles and Device Settings to File...", true, false},
        {"menuFile", "actionImportXML", "Load Profiles from File...", true, true},
        {"menuFile", "actionConnectToBren", "Connect to Brenmora...", true, false},
        {"menuFile", "actionDisconnectAndRestart", "Disconnect and Reset Brenmora", false, false},
        {"menuFile", "actionWriteProfiles", "Save Data to Brenmora...", false, false},
        {"menuFile", "actionReadProfiles", "Read Data from Brenmora", false, true},
        {"menuFile", "actionCheckNewSoftware", "Check for new Software...", true, false},
        {"menuFile", "actionCheckNewFirmware", "Check for new Firmware...", true, false},
        {"menuFile", "actionChangeAutoUpdates", "Change Auto Update...", true, true},
        {"menuFile", "actionFlashFirmware", "Update Brenmora Firmware...", true, true},
        {"menuFile", "actionExit", "Exit", true, false},
        {"menuEdit", "actionEditGlobalSettings", "Edit Device Settings", true, true},
        {"menuEdit", "actionDeleteAllProfiles", "Delete all Profiles...", true, false},
        {"menuHelp", "actionHelp_2", "Getting Started...", true, false},
        {"menuHelp", "actionAbout", "About...", true, true},
        {"menuHelp", "actionAboutDevice", "View Device Stats...", false, false},
        {nullptr, "actionImportHEX", "Import from HEX...", true, false},
        {nullptr, "actionExportHEX", "Export as HEX...", true, false},
        {nullptr, "actionHelp", "Help...", true, false},
        {nullptr, "actionNew_firmware_tool", "new firmware tool", true, false},
        {nullptr, "actionEditAutoUpdates", "Edit Auto Updates...", true, false},
    };
    return specs;
}

// Puts the text into the rich-text frame that the tooltips carry. The text goes in unescaped, so a
// "<" or "&" in it would count as markup.
QString htmlTip(const QString &text)
{
    return QStringLiteral("<html><head/><body><p>") + text + QStringLiteral("</p></body></html>");
}

// Compared as a whole string in profileLineEdits, so the blanks, the empty line and the missing
// line break at the end all count.
const QString lineEditStyle = QStringLiteral(
    "QLineEdit{\n"
    "background-color: rgb(238, 238, 238);\n"
    "border-color: rgb(176, 174, 171);\n"
    "border-width:  2px;\n"
    "border-style: inset;\n"
    "border-radius: 3px;\n"
    "padding: 1px;\n"
    "padding-top: 0px;\n"
    "padding-bottom: 0px;\n"
    "}\n"
    "\n"
    "QLineEdit:!enabled{\n"
    "background: rgb(255, 255, 255);\n"
    "border: none;\n"
    "color: black;\n"
    "}");

} // namespace

class TestMainWindowForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void window();
    void widgetNamesClassesAndGeometry_data();
    void widgetNamesClassesAndGeometry();
    void stackingFollowsTheForm();
    void tabOrder();
    void buttonTextsAndCheckability_data();
    void buttonTextsAndCheckability();
    void flagButtonsHaveArrowCursorAndTips_data();
    void flagButtonsHaveArrowCursorAndTips();
    void fileButtons_data();
    void fileButtons();
    void profileLineEdits_data();
    void profileLineEdits();
    void scrollAreas();
    void deviceSettingsTitleAndButton();
    void menusHoldTheirActionsInOrder_data();
    void menusHoldTheirActionsInOrder();
    void actions_data();
    void actions();
    void actionsOutsideMenusAreNowhere();
    void barsOfTheWindow();
    void resourcePathsArePresent_data();
    void resourcePathsArePresent();
    void sliderStyleSheetIsCompressedText();
    void newProfileButtonShowsItsIcon();

private:
    // Looks for an object of type T with this name at any depth below the window. It warns and
    // returns null when there is none: QVERIFY can't be used here, because it leaves with a plain
    // return and this function returns a value. Callers check the result with QVERIFY before they
    // use it.
    template<typename T> T *child(const char *name) const
    {
        T *found = m_window->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qWarning("missing %s", name);
        return found;
    }

    // A member of the test object, so it exists before the first init() builds a window and stays
    // until the last test is done.
    EmbeddedResources m_resources;
    QMainWindow *m_window = nullptr;
    Ui::MainWindow *m_ui = nullptr;
};

// Runs before each test function and each data row, so a test may change its window without
// touching the next one. The _data functions must get by with the tables.
void TestMainWindowForm::init()
{
    m_window = new QMainWindow;
    m_ui = new Ui::MainWindow;
    m_ui->setupUi(m_window);
}

// The window takes its child widgets with it. Both pointers go back to null so that no stale
// address is left between two tests.
void TestMainWindowForm::cleanup()
{
    delete m_ui;
    delete m_window;
    m_ui = nullptr;
    m_window = nullptr;
}

void TestMainWindowForm::window()
{
    QCOMPARE(m_window->objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(m_window->size(), QSize(707, 730));
    QCOMPARE(m_window->minimumSize(), QSize(700, 350));
    // This is (1 << 24) - 1, Qt's own limit for a widget's size: the form sets no maximum.
    QCOMPARE(m_window->maximumSize(), QSize(16777215, 16777215));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Brenmora Software Suite"));
    QVERIFY(m_window->isAnimated());
    QCOMPARE(m_window->tabShape(), QTabWidget::Rounded);
    QCOMPARE(m_window->centralWidget(), m_ui->centralWidget);
    QCOMPARE(m_ui->centralWidget->objectName(), QStringLiteral("centralWidget"));
}

void TestMainWindowForm::widgetNamesClassesAndGeometry_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    for (const WidgetSpec &spec : centralWidgets())
        QTest::newRow(spec.name) << QString::fromLatin1(spec.className) << spec.geometry;
}

void TestMainWindowForm::widgetNamesClassesAndGeometry()
{
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    // Asked for as a plain QWidget because the rows hold different classes; the class itself is
    // compared below.
    QWidget *widget = child<QWidget>(QTest::currentDataTag());
    QVERIFY(widget);
    // className() names the most derived class that has Q_OBJECT. A ProfileListView without that
    // macro would show up under the name of its base class.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    // The widget must be a direct child of the central widget, otherwise its geometry would count
    // from another origin and the numbers of the table would mean another place.
    QCOMPARE(widget->parentWidget(), m_ui->centralWidget);
    QCOMPARE(widget->geometry(), geometry);
}

// Overlapping widgets make the order matter: settingsList covers the area in which the profile
// fields and buttons lie, so it has to be below them.
void TestMainWindowForm::stackingFollowsTheForm()
{
    QStringList expected;
    for (const WidgetSpec &spec : centralWidgets())
        expected << QString::fromLatin1(spec.name);
    QStringList stacked;
    // Qt keeps child widgets in stacking order, the lowest first; raise() moves a widget to the
    // end of the list and lower() to its front.
    for (QObject *object : m_ui->centralWidget->children()) {
        // Children that are not widgets, such as layouts, have no place in the stack.
        if (object->isWidgetType())
            stacked << object->objectName();
    }
    // Equality of the whole lists also catches a widget that is in the form but not in the table.
    QCOMPARE(stacked, expected);
}

// The expected list holds the names in the order in which Tab should reach them. That order
// differs from the stacking order in centralWidgets(), so the two lists can't share one table.
void TestMainWindowForm::tabOrder()
{
    const QStringList expected = {
        "addProfileButton", "openProfilesXML", "saveProfilesXML", "deleteAllProfiles",
        "settingsList", "profileNamesList", "profileActiveButton", "profileDefaultButton",
        "unitSettingsDisplay", "profileModifiableButton", "containerScroll", "profileSettingsName",
        "profileSettingsDescription", "editProfileButton", "saveChangesButton",
        "cancelChangesButton", "resetDefaults", "profileNameUpButton", "profileNameDownButton",
        "viewDeviceSettings"};
    // Walk the focus chain once round from the first widget, keeping the form's own widgets.
    QWidget *first = m_ui->addProfileButton;
    QStringList chain;
    QWidget *widget = first;
    // The focus chain is a ring, so the walk ends when it is back at the first widget. A do-while
    // is needed because the walk also starts there, and a test at the top would end it at once.
    do {
        // The ring also holds widgets outside the list, for example the contents of the scroll
        // areas; these are passed over. A widget of the list that is not in the ring is missing
        // from the chain, and the comparison below fails.
        if (expected.contains(widget->objectName()) && !chain.contains(widget->objectName()))
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != first);
    QCOMPARE(chain, expected);
}

void TestMainWindowForm::buttonTextsAndCheckability_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("checkable");
    QTest::newRow("addProfileButton") << "New Profile" << false;
    QTest::newRow("profileNameUpButton") << "Move Up" << false;
    QTest::newRow("profileNameDownButton") << "Move Down" << false;
    QTest::newRow("editProfileButton") << "Edit Profile" << true;
    QTest::newRow("saveChangesButton") << "Save Settings to Brenmora" << false;
    QTest::newRow("viewDeviceSettings") << "View Device Settings" << true;
    QTest::newRow("profileActiveButton") << "Active?" << true;
    QTest::newRow("profileDefaultButton") << "Default?" << true;
    QTest::newRow("profileModifiableButton") << "Editable?" << true;
    QTest::newRow("resetDefaults") << "Load Defaults" << false;
    QTest::newRow("cancelChangesButton") << "Cancel" << false;
    // The three file buttons have no text; their tooltips are checked in fileButtons.
    QTest::newRow("openProfilesXML") << "" << false;
    QTest::newRow("saveProfilesXML") << "" << false;
    QTest::newRow("deleteAllProfiles") << "" << false;
}

// text() returns a mnemonic's "&" as well, so adding a keyboard shortcut to a label would need the
// same change in the table.
void TestMainWindowForm::buttonTextsAndCheckability()
{
    QFETCH(QString, text);
    QFETCH(bool, checkable);
    QPushButton *button = child<QPushButton>(QTest::currentDataTag());
    QVERIFY(button);
    QCOMPARE(button->text(), text);
    QCOMPARE(button->isCheckable(), checkable);
}

void TestMainWindowForm::flagButtonsHaveArrowCursorAndTips_data()
{
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("profileActiveButton") << htmlTip(
        "Check this button for the profile to be in the active profile list on the Brenmora.");
    QTest::newRow("profileDefaultButton") << htmlTip(
        "Default profile will be preselected by the Brenmroa on powerup. To select a different "
        "profile you must first press and hold the top button to get to the profile list.");
    QTest::newRow("profileModifiableButton") << htmlTip(
        "Check this button to allow the profile parameters to be changed from onboard the "
        "Brenmroa itself. Otherwise profile can only be deactivated or deleted, but not "
        "modified through the buttons.");
}

// The tooltips are compared as full rich text, including the frame that htmlTip() puts around
// them.
void TestMainWindowForm::flagButtonsHaveArrowCursorAndTips()
{
    QFETCH(QString, toolTip);
    QPushButton *button = child<QPushButton>(QTest::currentDataTag());
    QVERIFY(button);
    QCOMPARE(button->toolTip(), toolTip);
    // A widget without a cursor of its own reports its parent's, which is normally the arrow too.
    // The attribute is set only by setCursor(), so it is this check that shows the form chose the
    // cursor.
    QVERIFY(button->testAttribute(Qt::WA_SetCursor));
    QCOMPARE(button->cursor().shape(), Qt::ArrowCursor);
}

void TestMainWindowForm::fileButtons_data()
{
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("openProfilesXML") << htmlTip("Open Profiles from File");
    QTest::newRow("saveProfilesXML") << htmlTip("Save Profiles to File");
    QTest::newRow("deleteAllProfiles") << htmlTip("Delete All Profiles");
}

// Covers the buttons that buttonTextsAndCheckability_data lists with an empty text.
void TestMainWindowForm::fileButtons()
{
    QFETCH(QString, toolTip);
    QPushButton *button = child<QPushButton>(QTest::currentDataTag());
    QVERIFY(button);
    QCOMPARE(button->toolTip(), toolTip);
    // The icon size is an upper limit, and an icon keeps its shape within it. The buttons are 32
    // pixels wide, so for a square icon the height of 23 is the limit that counts, not the 200.
    QCOMPARE(button->iconSize(), QSize(200, 23));
}

void TestMainWindowForm::profileLineEdits_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("text");
    // As long as the title and description the structure files declare.
    QTest::newRow("profileSettingsName") << 18 << 15 << "01234567890";
    QTest::newRow("profileSettingsDescription") << 15 << 23 << "0123456789012";
}

// Both sample texts fit their limits, 11 characters of 15 and 13 of 23. That matters because a
// line edit cuts a text that is longer than its maxLength, and the comparison below would then see
// only the first part.
void TestMainWindowForm::profileLineEdits()
{
    QFETCH(int, pointSize);
    QFETCH(int, maxLength);
    QFETCH(QString, text);
    QLineEdit *edit = child<QLineEdit>(QTest::currentDataTag());
    QVERIFY(edit);
    // pointSize() is -1 for a font set in pixels, so this also checks the unit.
    QCOMPARE(edit->font().pointSize(), pointSize);
    QCOMPARE(edit->maxLength(), maxLength);
    QCOMPARE(edit->text(), text);
    // Both line edits share one style sheet, so a change to only one of them in the form fails
    // here.
    QCOMPARE(edit->styleSheet(), lineEditStyle);
}

// Checks both scroll areas, the list behind them and the contents widgets, whose names the style
// sheets use as selectors.
void TestMainWindowForm::scrollAreas()
{
    QScrollArea *container = m_ui->containerScroll;
    QCOMPARE(container->frameShape(), QFrame::NoFrame);
    QCOMPARE(container->frameShadow(), QFrame::Sunken);
    QCOMPARE(container->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(container->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // With a resizable widget the contents follow the width of the area. The horizontal bar is
    // switched off, so contents with a larger minimum width would be cut off without a way to
    // scroll.
    QVERIFY(container->widgetResizable());
    QCOMPARE(container->widget(), m_ui->scrollAreaWidgetContents);
    // The style sheet below selects this widget by "#scrollAreaWidgetContents". A different object
    // name would silently lose the white background.
    QCOMPARE(m_ui->scrollAreaWidgetContents->objectName(), QStringLiteral("scrollAreaWidgetContents"));
    QCOMPARE(container->styleSheet(),
             QStringLiteral("QScrollArea{background-color:white;}\n"
                            "QWidget#scrollAreaWidgetContents{background-color:white;}\n"
                            "QWidget#profileStats{background-color:white;}\n"
                            "QWidget#profileSettings{background-color:white;}\n"
                            "QWidget#profileSettingsAdvanced{background-color:white;}\n"
                            "QWidget#label{background-color:white;}\n"
                            "QWidget#ProfileEdit{background-color:white;}\n"
                            "QWidget#hline{background-color:white;}\n"
                            "QWidget#hline2{background-color:white;}\n"
                            "QLineEdit{background-color:white;}"));

    QScrollArea *unit = m_ui->unitSettingsDisplay;
    QCOMPARE(unit->frameShape(), QFrame::NoFrame);
    QCOMPARE(unit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(unit->widgetResizable());
    QCOMPARE(unit->widget(), m_ui->unitSettingsDisplayContents);
    QCOMPARE(m_ui->unitSettingsDisplayContents->objectName(), QStringLiteral("unitSettingsDisplayContents"));
    // A selector with a leading dot matches the exact class only: ".QLabel" leaves subclasses of
    // QLabel alone, while the plain "QLineEdit" of the sheet above includes subclasses.
    QCOMPARE(unit->styleSheet(),
             QStringLiteral("QScrollArea{background-color:white;}\n"
                            "QWidget#unitSettingsDisplayContents{background-color:white;}\n"
                            "QWidget#UnitSettingsDisplay{background-color:white;}\n"
                            ".QLabel{background-color:white;}\n"
                            ".QLineEdit{background-color:white;}"));

    QCOMPARE(m_ui->settingsList->frameShape(), QFrame::StyledPanel);
    // The form brings no rows of its own into the list.
    QCOMPARE(m_ui->settingsList->count(), 0);
}

void TestMainWindowForm::deviceSettingsTitleAndButton()
{
    QLabel *title = m_ui->unitSettingsTitle;
    QCOMPARE(title->text(), QStringLiteral("Device Settings"));
    QCOMPARE(title->font().pointSize(), 18);
    // This is also the default of a QLabel, so the check passes whether or not the form sets it.
    QCOMPARE(title->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(title->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    QCOMPARE(title->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);

    QPushButton *view = m_ui->viewDeviceSettings;
    QCOMPARE(view->iconSize(), QSize(200, 23));
    // The eight blanks before margin-top belong to the string and have to match as well.
    QCOMPARE(view->styleSheet(), QStringLiteral("QPushButton {\n        margin-top: 3px;\n}"));
}

void TestMainWindowForm::menusHoldTheirActionsInOrder_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("menuFile") << "File";
    QTest::newRow("menuEdit") << "Edit";
    QTest::newRow("menuHelp") << "Help";
}

// Turns the table and the real menu into two lists of names and compares them, so a missing, extra
// or misplaced entry shows up, separators included.
void TestMainWindowForm::menusHoldTheirActionsInOrder()
{
    QFETCH(QString, title);
    const QString menuName = QString::fromLatin1(QTest::currentDataTag());
    QMenu *menu = child<QMenu>(QTest::currentDataTag());
    QVERIFY(menu);
    QCOMPARE(menu->title(), title);

    QStringList expected;
    for (const ActionSpec &spec : actionSpecs()) {
        // The null check comes first because actions outside the menus have no menu name to
        // compare.
        if (spec.menu && menuName == QLatin1String(spec.menu)) {
            expected << QString::fromLatin1(spec.name);
            // A "|" stands for a separator on both sides. For menuHelp the list is actionHelp_2,
            // actionAbout, "|", actionAboutDevice.
            if (spec.separatorAfter)
                expected << QStringLiteral("|");
        }
    }
    QStringList actual;
    // A separator is an action as well, so it is told apart by isSeparator() and not by its name.
    for (QAction *action : menu->actions())
        actual << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
    QCOMPARE(actual, expected);
}

// Takes in the actions without a menu too, so their texts and states are checked although they
// appear nowhere in the window.
void TestMainWindowForm::actions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    for (const ActionSpec &spec : actionSpecs())
        QTest::newRow(spec.name) << QString::fromLatin1(spec.text) << spec.enabled;
}

void TestMainWindowForm::actions()
{
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    // Found below the window, so an action that belongs to no menu must still be a child of the
    // window or of something in it.
    QAction *action = child<QAction>(QTest::currentDataTag());
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->isEnabled(), enabled);
    // No action of the form has a shortcut or an icon; adding one in the form has to be matched by
    // a change here.
    QVERIFY(action->shortcut().isEmpty());
    QVERIFY(action->icon().isNull());
}

void TestMainWindowForm::actionsOutsideMenusAreNowhere()
{
    for (const ActionSpec &spec : actionSpecs()) {
        if (spec.menu)
            continue;
        QAction *action = child<QAction>(spec.name);
        QVERIFY(action);
        // associatedWidgets() lists the widgets an action was added to. Empty means that no menu
        // and no toolbar holds it; the action's name is printed on failure.
        QVERIFY2(action->associatedWidgets().isEmpty(), spec.name);
    }
    // The menu bar holds the three menus and nothing else, in their order.
    QStringList menus;
    // An entry that opens no menu is listed under its own name, so a plain action in the bar would
    // make the lists differ.
    for (QAction *action : m_ui->menuBar->actions())
        menus << (action->menu() ? action->menu()->objectName() : action->objectName());
    QCOMPARE(menus, QStringList({"menuFile", "menuEdit", "menuHelp"}));
    // The toolbar exists but holds no actions.
    QVERIFY(m_ui->mainToolBar->actions().isEmpty());
}

void TestMainWindowForm::barsOfTheWindow()
{
    // menuBar() creates an empty bar when the window has none, so a null check would always pass.
    // Comparing the pointers shows that the form's own bar is installed; the same goes for
    // statusBar() below.
    QCOMPARE(m_window->menuBar(), m_ui->menuBar);
    QCOMPARE(m_ui->menuBar->objectName(), QStringLiteral("menuBar"));
    // The width equals the window's 707 pixels from window(); a change of the window size in the
    // form may touch both numbers.
    QCOMPARE(m_ui->menuBar->geometry(), QRect(0, 0, 707, 25));
    QCOMPARE(m_ui->mainToolBar->objectName(), QStringLiteral("mainToolBar"));
    // For a toolbar that was never added to the window this would be NoToolBarArea.
    QCOMPARE(m_window->toolBarArea(m_ui->mainToolBar), Qt::TopToolBarArea);
    QCOMPARE(m_window->statusBar(), m_ui->statusBar);
    QCOMPARE(m_ui->statusBar->objectName(), QStringLiteral("statusBar"));
}

// The tag of each row is the full resource path. Resource paths are case-sensitive, so ".PNG" and
// ".png" have to be written as they stand here.
void TestMainWindowForm::resourcePathsArePresent_data()
{
    QTest::addColumn<QSize>("size");
    // The one .ico file in the table; reading it needs Qt's ICO image plugin when the test runs.
    QTest::newRow(":/new/images/new_file.ico") << QSize(16, 16);
    QTest::newRow(":/new/images/LEDoff.png") << QSize(20, 20);
    QTest::newRow(":/new/images/LEDon.png") << QSize(20, 20);
    QTest::newRow(":/new/images/redLEDon.png") << QSize(20, 20);
    QTest::newRow(":/new/images/download.png") << QSize(20, 20);
    QTest::newRow(":/new/images/upload.png") << QSize(20, 20);
    QTest::newRow(":/new/images/tavik_logo.png") << QSize(92, 24);
    QTest::newRow(":/new/images/upload_download.png") << QSize(48, 48);
    QTest::newRow(":/new/images/greenlight.PNG") << QSize(16, 16);
    QTest::newRow(":/new/images/nolight.PNG") << QSize(16, 16);
    QTest::newRow(":/new/images/brenmora.png") << QSize(100, 33);
    QTest::newRow(":/new/images/addprofilebutton.PNG") << QSize(32, 32);
    QTest::newRow(":/new/images/help2.png") << QSize(48, 48);
    QTest::newRow(":/new/images/help.png") << QSize(32, 32);
    QTest::newRow(":/new/images/arrowUp.png") << QSize(16, 16);
    QTest::newRow(":/new/images/arrowDown.png") << QSize(16, 16);
    QTest::newRow(":/new/images/tavik_logo_screen.png") << QSize(320, 80);
}

void TestMainWindowForm::resourcePathsArePresent()
{
    QFETCH(QSize, size);
    const QString path = QString::fromLatin1(QTest::currentDataTag());
    // Checked apart from the decoding below, so that a path that is not there fails differently
    // from an image that can't be read.
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QImageReader reader(path);
    const QImage image = reader.read();
    // On failure the reader's own message says why the decoding went wrong.
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
    // Depends on the decoded format: an image saved again without an alpha channel fails here,
    // even if it looks the same.
    QVERIFY(image.hasAlphaChannel());
}

void TestMainWindowForm::sliderStyleSheetIsCompressedText()
{
    const QString path = QStringLiteral(":/style/slider.qss");
    QResource resource(path);
    QVERIFY(resource.isValid());
    // QResource looks at the stored entry and so can tell that it is compressed. QFile unpacks
    // such an entry while reading, which is why plain text is expected below.
    QVERIFY(resource.compressionAlgorithm() != QResource::NoCompression);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(file.readAll());
    // Two selectors serve as samples, one for the groove and one for the disabled handle; the rest
    // of the sheet can change freely.
    QVERIFY(text.contains(QLatin1String("QSlider::groove:horizontal")));
    QVERIFY(text.contains(QLatin1String("QSlider::handle:horizontal:disabled")));
}

void TestMainWindowForm::newProfileButtonShowsItsIcon()
{
    const QIcon icon = m_ui->addProfileButton->icon();
    QVERIFY(!icon.isNull());
    // An icon made from a file name may load the file only when a pixmap is asked for, so a
    // non-null icon alone doesn't prove that its image can be read. The 16 by 16 pixmap forces the
    // load.
    QVERIFY(!icon.pixmap(16, 16).isNull());
}

// Creates the QApplication that widgets, icons and pixmaps need, then runs the slots of the class.
// The moc output is included below because the class is defined in this source file.
QTEST_MAIN(TestMainWindowForm)
#include "tst_mainwindowform.moc"
