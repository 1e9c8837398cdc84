// A disabled tool-bar button or menu item looks disabled: its text is drawn in
// another colour than that of an enabled one beside it, in the program's font
// and style sheets.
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

// The text part of a tool button beside its icon, in the button's own pixels.
int textGreyOf(QToolButton *button)
{
    const QImage image = button->grab().toImage();
    const int textLeft = button->iconSize().width() + 6;
    return darkestGrey(image, QRect(textLeft, 0, image.width() - textLeft, image.height()).intersected(image.rect()));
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
    void disabledToolButtonTextDiffers();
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

// Not connected: Connect is enabled, Read Data is not.
void tst_DisabledLook::disabledToolButtonTextDiffers()
{
    auto *toolBar = started.window->findChild<QToolBar *>();
    QToolButton *connect = nullptr;
    QToolButton *read = nullptr;
    for (QAction *action : toolBar->actions()) {
        if (action->text() == QLatin1String("Connect"))
            connect = qobject_cast<QToolButton *>(toolBar->widgetForAction(action));
        if (action->text() == QLatin1String("Read Data"))
            read = qobject_cast<QToolButton *>(toolBar->widgetForAction(action));
    }
    QVERIFY(connect && read);
    QVERIFY(connect->isEnabled());
    QVERIFY(!read->isEnabled());
    const int enabled = textGreyOf(connect);
    const int disabled = textGreyOf(read);
    QVERIFY2(disabled - enabled >= 64, qPrintable(QStringLiteral("enabled %1, disabled %2").arg(enabled).arg(disabled)));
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
