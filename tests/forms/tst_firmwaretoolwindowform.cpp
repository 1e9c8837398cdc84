/*
 * Checks the window that Ui::BrenmoraFirmwareToolWindow sets up: the grid cells, widths and size
 * policies, the overwrite check box, the spacer and the menus. The grid is described once, in
 * cells(), and each entry becomes a data row whose tag is the object name used to find the widget.
 * A new window is built before each test and each row and deleted afterwards, so nothing carries
 * over. A change to the grid needs the same change in the table.
 */
#include "FirmwareToolWindowForm.h"

#include <QMainWindow>
#include <QtTest>

namespace {

struct CellSpec
{
    const char *name;
    const char *className;
    int row;
    int column;
    int rowSpan;
    int columnSpan;
    // nullptr for widgets whose text textOf() doesn't read. The expected string is then null,
    // which QString treats as equal to an empty one.
    const char *text;
};

const QList<CellSpec> &cells()
{
    static const QList<CellSpec> specs = {
        {"fileInputBox", "QLineEdit", 0, 0, 1, 3, ""},
        {"selectFileButton", "QPushButton", 0, 3, 1, 2, "Browse..."},
        {"fileSelectedLabel", "QLabel", 1, 0, 1, 3, "No File Selected"},
        {"deleteProfilesCB", "QCheckBox", 1, 3, 1, 2, "Overwrite Profile Data"},
        {"line", "QFrame", 4, 0, 1, 5, nullptr},
        {"submitButton", "QPushButton", 5, 0, 1, 2, "Update Firmware"},
        {"comPortsDropdown", "QComboBox", 5, 2, 1, 3, nullptr},
        {"eraseFlashPB", "QProgressBar", 6, 0, 1, 3, nullptr},
        {"eraseLable", "QLabel", 6, 3, 1, 1, "Erasing Flash"},
        // The erase row holds loadFileCM and the load row eraseFlashCM.
        {"loadFileCM", "QLabel", 6, 4, 1, 1, ""},
        {"loadFilePB", "QProgressBar", 7, 0, 1, 3, nullptr},
        {"loadingLable", "QLabel", 7, 3, 1, 1, "Loading File"},
        {"eraseFlashCM", "QLabel", 7, 4, 1, 1, ""},
        {"uploadPB", "QProgressBar", 8, 0, 1, 3, nullptr},
        {"uploadingLabel", "QLabel", 8, 3, 1, 1, "Uploading"},
        {"uploadCM", "QLabel", 8, 4, 1, 1, ""},
        {"verifyPB", "QProgressBar", 9, 0, 1, 3, nullptr},
        {"verifyingLabel", "QLabel", 9, 3, 1, 1, "Verifying"},
        {"verifyCM", "QLabel", 9, 4, 1, 1, ""},
        {"closeButton", "QPushButton", 11, 3, 1, 2, "Close"},
    };
    return specs;
}

// QAbstractButton covers both push buttons and the check box. The line, the combo box and the
// progress bars fall through to a null string, so a progress bar's own text is not compared.
QString textOf(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    return QString();
}

} // namespace

class TestFirmwareToolWindowForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void window();
    void cellsOfTheGrid_data();
    void cellsOfTheGrid();
    void widthsAndPolicies();
    void overwriteChoice();
    void spacerBeforeClose();
    void menus();

private:
    QMainWindow *m_window = nullptr;
    Ui::BrenmoraFirmwareToolWindow *m_form = nullptr;
};

// QTest calls this before each test function and before each data row. The _data functions can't
// count on the window, which is why cellsOfTheGrid_data reads only the table.
void TestFirmwareToolWindowForm::init()
{
    m_window = new QMainWindow;
    m_form = new Ui::BrenmoraFirmwareToolWindow;
    m_form->setupUi(m_window);
}

// Deleting the window also deletes its child widgets, so the pointers in the form must not be used
// after this.
void TestFirmwareToolWindowForm::cleanup()
{
    delete m_form;
    delete m_window;
}

void TestFirmwareToolWindowForm::window()
{
    QCOMPARE(m_window->objectName(), QStringLiteral("BrenmoraFirmwareToolWindow"));
    QCOMPARE(m_window->size(), QSize(535, 309));
    QCOMPARE(m_window->centralWidget()->objectName(), QStringLiteral("centralwidget"));
    QCOMPARE(m_form->gridLayout->objectName(), QStringLiteral("gridLayout"));
    // The grid has to be the layout of the central widget itself, not one nested in another
    // layout.
    QCOMPARE(m_window->centralWidget()->layout(), m_form->gridLayout);
}

void TestFirmwareToolWindowForm::cellsOfTheGrid_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QList<int>>("cell");
    QTest::addColumn<QString>("text");
    for (const CellSpec &spec : cells())
        QTest::newRow(spec.name) << QString::fromLatin1(spec.className)
                                 << QList<int>{spec.row, spec.column, spec.rowSpan, spec.columnSpan}
                                 << (spec.text ? QString::fromUtf8(spec.text) : QString());
}

void TestFirmwareToolWindowForm::cellsOfTheGrid()
{
    QFETCH(QString, className);
    QFETCH(QList<int>, cell);
    QFETCH(QString, text);
    // The row's tag is the object name; the search goes through all levels below the window.
    auto *widget = m_window->findChild<QWidget *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);
    // Compares the exact class, so a subclass of the expected widget would fail here.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    const int index = m_form->gridLayout->indexOf(widget);
    // indexOf() gives -1 for a widget that exists but is not placed directly in this grid.
    QVERIFY(index >= 0);
    int row = -1, column = -1, rowSpan = -1, columnSpan = -1;
    m_form->gridLayout->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    QCOMPARE((QList<int>{row, column, rowSpan, columnSpan}), cell);
    QCOMPARE(textOf(widget), text);
}

void TestFirmwareToolWindowForm::widthsAndPolicies()
{
    for (QProgressBar *bar : {m_form->eraseFlashPB, m_form->loadFilePB, m_form->uploadPB, m_form->verifyPB})
        QCOMPARE(bar->minimumWidth(), 326);
    QCOMPARE(m_form->loadingLable->minimumWidth(), 100);
    // Minimum and maximum are equal, which fixes these two labels at 100 pixels; for loadingLable
    // only the minimum is checked.
    for (QLabel *label : {m_form->uploadingLabel, m_form->verifyingLabel}) {
        QCOMPARE(label->minimumWidth(), 100);
        QCOMPARE(label->maximumWidth(), 100);
    }
    for (QLabel *mark : {m_form->loadFileCM, m_form->eraseFlashCM, m_form->uploadCM, m_form->verifyCM}) {
        // Maximum makes the size hint the upper limit, so a mark column does not take width that
        // the bars could use.
        QCOMPARE(mark->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
        QCOMPARE(mark->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
    }
    QCOMPARE(m_form->line->frameShape(), QFrame::HLine);
    QCOMPARE(m_form->line->frameShadow(), QFrame::Sunken);
}

void TestFirmwareToolWindowForm::overwriteChoice()
{
    QVERIFY(!m_form->deleteProfilesCB->isChecked());
    QCOMPARE(m_form->deleteProfilesCB->toolTip(),
             QStringLiteral("Check this if you are getting an \"Invalid Type\" error when attempting to connect"));
}

void TestFirmwareToolWindowForm::spacerBeforeClose()
{
    // The spacer fills row 10, between the verify row and the close button in row 11. With a fixed
    // vertical policy it keeps its height of 6 pixels when the window grows.
    QLayoutItem *item = m_form->gridLayout->itemAtPosition(10, 4);
    QVERIFY(item && item->spacerItem());
    QCOMPARE(item->spacerItem()->sizeHint(), QSize(20, 6));
    QCOMPARE(item->spacerItem()->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    // itemAtPosition() also finds items that reach a cell by their span, so rows 2 and 3 must be
    // free in all five columns.
    for (int row : {2, 3})
        for (int column = 0; column < 5; ++column)
            QVERIFY(!m_form->gridLayout->itemAtPosition(row, column));
}

void TestFirmwareToolWindowForm::menus()
{
    QCOMPARE(m_form->menubar->actions(),
             (QList<QAction *>{m_form->menuFile->menuAction(), m_form->menuHelp->menuAction()}));
    QCOMPARE(m_form->menuFile->title(), QStringLiteral("File"));
    QCOMPARE(m_form->menuHelp->title(), QStringLiteral("Help"));
    const QList<QAction *> file = m_form->menuFile->actions();
    // A separator is an action too, so two entries and one separator make 3. QCOMPARE leaves the
    // test on a mismatch, which keeps the at() calls below within range.
    QCOMPARE(file.size(), 3);
    QCOMPARE(file.at(0), m_form->actionLoad_File);
    QVERIFY(file.at(1)->isSeparator());
    QCOMPARE(file.at(2), m_form->actionExit);
    QCOMPARE(m_form->menuHelp->actions(), QList<QAction *>{m_form->actionHelp});
    QCOMPARE(m_form->actionLoad_File->text(), QStringLiteral("Load File..."));
    QCOMPARE(m_form->actionExit->text(), QStringLiteral("Exit"));
    QCOMPARE(m_form->actionHelp->text(), QStringLiteral("Getting Started..."));
}

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestFirmwareToolWindowForm)
#include "tst_firmwaretoolwindowform.moc"
