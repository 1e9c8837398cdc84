#include "ProfileListView.h"
#include "RowWidgets.h"

#include <QLabel>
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

private:
    void insertRows(int count, int at = -1);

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
    for (int made = 0; made < count; ++made) {
        auto *item = new QListWidgetItem;
        item->setSizeHint(QSize(0, 46));
        view->insertItem(at < 0 ? view->count() : at + made, item);
        view->setItemWidget(item, new QLabel(QStringLiteral("Row %1").arg(view->row(item))));
    }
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

QTEST_MAIN(TestProfileListView)
#include "tst_profilelistview.moc"
