// Every menu item the README tells users to choose ("File > ...") is one the
// main window's menus hold, under that menu.
#include "MainWindowForm.h"
#include "TestSupport.h"

#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QtTest>

// Builds the form on a window that is never shown, groups the item labels by menu title, then
// searches the README for those titles followed by " > ". Mentions that fit no label are gathered,
// so one failure lists them all.
class tst_ReadmeMenus : public QObject
{
    Q_OBJECT

private slots:
    void readmeNamesOnlyMenuItemsTheWindowHas();
};

void tst_ReadmeMenus::readmeNamesOnlyMenuItemsTheWindowHas()
{
    QMainWindow window;
    Ui_MainWindow form;
    form.setupUi(&window);

    QFile readme(TestSupport::sourceDataDir() + QStringLiteral("/../README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly | QIODevice::Text));
    // A menu item may be broken over two lines.
    const QString text = QString::fromUtf8(readme.readAll()).simplified();

    QMap<QString, QStringList> itemsOf;
    for (QAction *menuAction : form.menuBar->actions()) {
        for (QAction *item : menuAction->menu()->actions()) {
            if (!item->isSeparator())
                itemsOf[menuAction->text()] << item->text();
        }
    }
    QVERIFY(!itemsOf.isEmpty());

    QStringList menus = itemsOf.keys();
    // Escaped so that punctuation in a title matches literally; the keys in itemsOf stay as they
    // were, since the captured text is looked up there.
    for (QString &menu : menus)
        menu = QRegularExpression::escape(menu);
    const QRegularExpression named(QStringLiteral("\\b(%1) > ").arg(menus.join(QLatin1Char('|'))));
    int found = 0;
    QStringList unknown;
    for (auto match = named.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch next = match.next();
        const QString after = text.mid(next.capturedEnd());
        const QStringList items = itemsOf.value(next.captured(1));
        // Nothing marks where an item's name ends in running text, so a label need only begin it:
        // "Open to start" matches "Open".
        const bool known = std::any_of(items.begin(), items.end(), [&after](const QString &item) {
            return after.startsWith(item);
        });
        if (!known)
            unknown << next.captured(1) + QStringLiteral(" > ") + after.left(40);
        ++found;
    }
    // With no mention found, unknown would be empty too and the test would pass without checking
    // anything.
    QVERIFY(found > 0);
    QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QStringLiteral("; "))));
}

QTEST_MAIN(tst_ReadmeMenus)
#include "tst_readmemenus.moc"
