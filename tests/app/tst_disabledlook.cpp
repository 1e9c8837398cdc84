// A disabled tool-bar button keeps black text, so the disabled Connect button's
// "Connected!" reads as the state the window is in, while its icon takes the
// disabled look. A disabled menu item's text is drawn in another colour than
// that of an enabled one beside it. All in the program's font and style sheets.
#include "LabelFont.h"
#include "MainWindowLook.h"
#include "StartedWindow.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// The darkest grey in the area, where the text's strokes are drawn.
int darkestGrey(const QImage &image, const QRect &area)
{
    int darkest = 255;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            darkest = qMin(darkest, qGray(image.pixel(x, y)));
    }
    return darkest;
}

// Where a tool button draws its text, beside the icon, in the button's own pixels.
int textLeftOf(const QToolButton *button)
{
    return button->iconSize().width() + 6;
}

QRect textAreaOf(const QToolButton *button, const QImage &image)
{
    const int left = textLeftOf(button);
    return QRect(left, 0, image.width() - left, image.height()).intersected(image.rect());
}

QRect iconAreaOf(const QToolButton *button, const QImage &image)
{
    return QRect(0, 0, textLeftOf(button), image.height()).intersected(image.rect());
}

// Pixels of the area whose colour is no grey.
int colouredPixels(const QImage &image, const QRect &area)
{
    int coloured = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            const int spread = qMax(colour.red(), qMax(colour.green(), colour.blue()))
                               - qMin(colour.red(), qMin(colour.green(), colour.blue()));
            if (spread > 40)
                ++coloured;
        }
    }
    return coloured;
}

int textGreyOf(QMenu *menu, QAction *action)
{
    const QImage image = menu->grab().toImage();
    const QRect item = menu->actionGeometry(action);
    // The text starts after the space kept for check marks and icons.
    return darkestGrey(image, item.adjusted(item.height(), 2, -2, -2));
}

} // namespace

class tst_DisabledLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void disabledToolButtonKeepsBlackTextBesideItsDisabledIcon_data();
    void disabledToolButtonKeepsBlackTextBesideItsDisabledIcon();
    void disabledMenuItemTextDiffers();

private:
    StartedWindow started;
};

void tst_DisabledLook::initTestCase()
{
    qApp->setStyleSheet(MainWindowLook::APPLICATION_STYLE_SHEET);
    QApplication::setFont(LabelFont::applicationFont());
}

void tst_DisabledLook::init()
{
    QVERIFY(started.start());
    QVERIFY(QTest::qWaitForWindowExposed(started.window.get()));
}

void tst_DisabledLook::cleanup()
{
    started.stop();
}

void tst_DisabledLook::disabledToolButtonKeepsBlackTextBesideItsDisabledIcon_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("text");
    // Qt greys an icon without a disabled image of its own; Connect shows the lit LED.
    QTest::addColumn<bool>("greyIcon");
    QTest::newRow("Read Data, not connected") << false << "Read Data" << true;
    QTest::newRow("Save Data, not connected") << false << "Save Data" << true;
    QTest::newRow("Disconnect, not connected") << false << "Disconnect" << true;
    QTest::newRow("Connected!") << true << "Connected!" << false;
}

void tst_DisabledLook::disabledToolButtonKeepsBlackTextBesideItsDisabledIcon()
{
    QFETCH(bool, connected);
    QFETCH(QString, text);
    QFETCH(bool, greyIcon);
    started.window->brenmoraConnected(connected);
    auto *toolBar = started.window->findChild<QToolBar *>();
    QToolButton *button = nullptr;
    for (QAction *action : toolBar->actions()) {
        if (action->text() == text)
            button = qobject_cast<QToolButton *>(toolBar->widgetForAction(action));
    }
    QVERIFY(button);
    QVERIFY(!button->isEnabled());
    const QImage disabled = button->grab().toImage();
    button->defaultAction()->setEnabled(true);
    const QImage enabled = button->grab().toImage();
    button->defaultAction()->setEnabled(false);

    const int enabledText = darkestGrey(enabled, textAreaOf(button, enabled));
    const int disabledText = darkestGrey(disabled, textAreaOf(button, disabled));
    QVERIFY2(enabledText < 64, qPrintable(QStringLiteral("enabled text %1").arg(enabledText)));
    QVERIFY2(qAbs(disabledText - enabledText) <= 16,
             qPrintable(QStringLiteral("enabled text %1, disabled text %2").arg(enabledText).arg(disabledText)));

    const QRect icon = iconAreaOf(button, disabled);
    QVERIFY(disabled.copy(icon) != enabled.copy(icon));
    if (greyIcon) {
        QVERIFY(colouredPixels(enabled, icon) > 0);
        QCOMPARE(colouredPixels(disabled, icon), 0);
    }
}

void tst_DisabledLook::disabledMenuItemTextDiffers()
{
    auto *menu = started.window->findChild<QMenu *>(QStringLiteral("menuFile"));
    auto *connect = started.window->findChild<QAction *>(QStringLiteral("actionConnectToBren"));
    auto *save = started.window->findChild<QAction *>(QStringLiteral("actionWriteProfiles"));
    QVERIFY(menu && connect && save);
    QVERIFY(connect->isEnabled());
    QVERIFY(!save->isEnabled());
    menu->popup(started.window->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    const int enabled = textGreyOf(menu, connect);
    const int disabled = textGreyOf(menu, save);
    menu->close();
    QVERIFY2(disabled - enabled >= 64, qPrintable(QStringLiteral("enabled %1, disabled %2").arg(enabled).arg(disabled)));
}

QTEST_MAIN(tst_DisabledLook)
#include "tst_disabledlook.moc"
