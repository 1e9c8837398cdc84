#include "ProfileListView.h"
#include "RowWidgets.h"
#include "ShowEvents.h"

#include <QLabel>
#include <QScrollBar>
#include <QtTest>

// The profile list places the widgets of rows inserted in one go once, yet
// before the window repaints (a posted event ahead of the repaint, not the
// layout timer), and wherever its rows are asked for right away.
class TestProfileListView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowsInsertedInOneGoArePlacedBeforeThePaint_data();
    void rowsInsertedInOneGoArePlacedBeforeThePaint();
    void askedForRowsArePlacedAtOnce();
    void pendingRowsAreLaidOutOnce();
    void scrollingShowsTheRowsInView_data();
    void scrollingShowsTheRowsInView();
    void fillingShowsOnlyTheRowsInViewOnce_data();
    void fillingShowsOnlyTheRowsInViewOnce();
    void fillingLeavesTheKeyboardFocusAlone();

private:
    void insertRows(int count, int at = -1);
    // Rows of 46 pixels, each a label with its row's number.
    static void insertRows(QListWidget *list, int count, int at = -1);
    static void fill(QListWidget *list, int count);
    // The rows whose widgets are shown, and their labels, as "row: label".
    static QStringList shownRowWidgets(const QListWidget *list);
    // The rows in view and the labels of their widgets, as "row: label".
    static QStringList rowsInView(const QListWidget *list);

    std::unique_ptr<ProfileListView> view;
};


void TestProfileListView::init()
{
    view = std::make_unique<ProfileListView>();
    view->resize(200, 400);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
}

void TestProfileListView::cleanup()
{
    view.reset();
}

void TestProfileListView::insertRows(int count, int at)
{
    insertRows(view.get(), count, at);
}

void TestProfileListView::insertRows(QListWidget *list, int count, int at)
{
    for (int made = 0; made < count; ++made) {
        auto *item = new QListWidgetItem;
        item->setSizeHint(QSize(0, 46));
        list->insertItem(at < 0 ? list->count() : at + made, item);
        list->setItemWidget(item, new QLabel(QStringLiteral("Row %1").arg(list->row(item))));
    }
}

void TestProfileListView::fill(QListWidget *list, int count)
{
    insertRows(list, count);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->resize(200, 400);
    list->show();
}

QStringList TestProfileListView::shownRowWidgets(const QListWidget *list)
{
    QStringList shown;
    for (int row = 0; row < list->count(); ++row) {
        const auto *label = qobject_cast<const QLabel *>(list->itemWidget(list->item(row)));
        if (label->isVisible())
            shown << QStringLiteral("%1: %2").arg(row).arg(label->text());
    }
    return shown;
}

QStringList TestProfileListView::rowsInView(const QListWidget *list)
{
    QStringList inView;
    for (int row = 0; row < list->count(); ++row) {
        if (list->visualItemRect(list->item(row)).intersects(list->viewport()->rect()))
            inView << QStringLiteral("%1: %2").arg(row).arg(
                qobject_cast<const QLabel *>(list->itemWidget(list->item(row)))->text());
    }
    return inView;
}

void TestProfileListView::rowsInsertedInOneGoArePlacedBeforeThePaint_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("insertAt");
    QTest::newRow("into an empty list") << 0 << -1;
    QTest::newRow("appended") << 5 << -1;
    QTest::newRow("in the middle") << 5 << 2;
}

void TestProfileListView::rowsInsertedInOneGoArePlacedBeforeThePaint()
{
    QFETCH(int, before);
    QFETCH(int, insertAt);
    insertRows(before);
    QTest::qWait(0);
    insertRows(12, insertAt);
    // Posted events only, high priority first and the repaint last; no timers.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(rowWidgetsOutOfPlace(view.get()), QStringList());
    QCOMPARE(view->count(), before + 12);
}

void TestProfileListView::askedForRowsArePlacedAtOnce()
{
    insertRows(12);
    view->doItemsLayout();
    QCOMPARE(rowWidgetsOutOfPlace(view.get()), QStringList());
}

void TestProfileListView::pendingRowsAreLaidOutOnce()
{
    insertRows(12);
    view->layOutPendingRows();
    QCOMPARE(rowWidgetsOutOfPlace(view.get()), QStringList());
    // Nothing is pending any more: a widget moved aside stays where it is.
    QWidget *first = view->itemWidget(view->item(0));
    first->move(first->pos() + QPoint(0, 5));
    view->layOutPendingRows();
    QCOMPARE(rowWidgetsOutOfPlace(view.get()).size(), 1);
    insertRows(1, 0);
    view->layOutPendingRows();
    QCOMPARE(rowWidgetsOutOfPlace(view.get()), QStringList());
}

void TestProfileListView::scrollingShowsTheRowsInView_data()
{
    QTest::addColumn<int>("scrolledTo");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("lastRow");
    QTest::newRow("top") << 0 << 400 << 0 << 8;
    QTest::newRow("part of a row") << 23 << 400 << 0 << 9;
    QTest::newRow("middle") << 1000 << 400 << 21 << 30;
    QTest::newRow("bottom") << 100000 << 400 << 31 << 39;
    QTest::newRow("middle, then taller") << 1000 << 600 << 21 << 34;
}

// Only the widgets of rows in view are shown, wherever the list is scrolled
// to, and the list looks exactly as one that shows every row's widget.
void TestProfileListView::scrollingShowsTheRowsInView()
{
    QFETCH(int, scrolledTo);
    QFETCH(int, height);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);
    view.reset(new ProfileListView);
    QListWidget plain;
    fill(view.get(), 40);
    fill(&plain, 40);
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    // Scrolled step by step from the top, as a user's wheel does, then in one go back and forth.
    for (int step = 0; step <= scrolledTo && step <= view->verticalScrollBar()->maximum(); step += 97)
        view->verticalScrollBar()->setValue(step);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    view->verticalScrollBar()->setValue(0);
    for (QListWidget *list : {static_cast<QListWidget *>(view.get()), &plain}) {
        list->verticalScrollBar()->setValue(scrolledTo);
        list->resize(200, height);
    }
    QCoreApplication::sendPostedEvents();

    QStringList expected;
    for (int row = firstRow; row <= lastRow; ++row)
        expected << QStringLiteral("%1: Row %1").arg(row);
    QCOMPARE(shownRowWidgets(view.get()), expected);
    QCOMPARE(rowWidgetsOutOfPlace(view.get()), QStringList());
    QCOMPARE(view->verticalScrollBar()->value(), plain.verticalScrollBar()->value());
    QCOMPARE(view->viewport()->grab().toImage(), plain.viewport()->grab().toImage());
}

void TestProfileListView::fillingShowsOnlyTheRowsInViewOnce_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<int>("scrolledTo");
    QTest::addColumn<int>("insertAt");
    QTest::newRow("into an empty list") << 0 << false << 0 << -1;
    QTest::newRow("replacing a list") << 40 << true << 0 << -1;
    QTest::newRow("appended to a scrolled list") << 40 << false << 1000 << -1;
    QTest::newRow("at the top of a scrolled list") << 40 << false << 1000 << 0;
    QTest::newRow("in view of a scrolled list") << 40 << false << 1000 << 22;
}

// However a long list is filled, the widget of a row out of view is never
// shown, and that of a row in view at most once; the list then looks as one
// that shows every row's widget.
void TestProfileListView::fillingShowsOnlyTheRowsInViewOnce()
{
    QFETCH(int, before);
    QFETCH(bool, replaced);
    QFETCH(int, scrolledTo);
    QFETCH(int, insertAt);
    QListWidget plain;
    fill(&plain, before);
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    insertRows(before);
    for (QListWidget *list : {static_cast<QListWidget *>(view.get()), &plain}) {
        QCoreApplication::sendPostedEvents();
        list->verticalScrollBar()->setValue(scrolledTo);
        if (replaced)
            list->clear();
    }
    QCoreApplication::sendPostedEvents();

    ShowEvents counter;
    qApp->installEventFilter(&counter);
    insertRows(60, insertAt);
    view->layOutPendingRows();
    QCoreApplication::sendPostedEvents();
    qApp->removeEventFilter(&counter);
    insertRows(&plain, 60, insertAt);
    QCoreApplication::sendPostedEvents();

    const QRect inView = view->viewport()->rect();
    QStringList wronglyShown;
    for (int row = 0; row < view->count(); ++row) {
        const QWidget *widget = view->itemWidget(view->item(row));
        const int shows = counter.of(widget);
        if (shows > (widget->geometry().intersects(inView) ? 1 : 0))
            wronglyShown << QStringLiteral("%1: shown %2 times").arg(row).arg(shows);
    }
    QCOMPARE(wronglyShown, QStringList());
    QCOMPARE(view->count(), plain.count());
    QCOMPARE(view->verticalScrollBar()->value(), plain.verticalScrollBar()->value());
    QVERIFY(!rowsInView(&plain).isEmpty());
    QCOMPARE(shownRowWidgets(view.get()), rowsInView(&plain));
    QCOMPARE(rowWidgetsOutOfPlace(view.get()), QStringList());
    QCOMPARE(view->viewport()->grab().toImage(), plain.viewport()->grab().toImage());
}

// Rows going in while a row's widget has the keyboard focus leave the focus where it is.
void TestProfileListView::fillingLeavesTheKeyboardFocusAlone()
{
    insertRows(3);
    view->layOutPendingRows();
    QWidget *focused = view->itemWidget(view->item(1));
    focused->setFocusPolicy(Qt::StrongFocus);
    view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(view.get()));
    focused->setFocus();
    QCOMPARE(QApplication::focusWidget(), focused);

    insertRows(40);
    view->layOutPendingRows();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(QApplication::focusWidget(), focused);
    QVERIFY(focused->isVisible());
    QCOMPARE(rowWidgetsOutOfPlace(view.get()), QStringList());
}

QTEST_MAIN(TestProfileListView)
#include "tst_profilelistview.moc"
