// Every text the window shows at its opening size, in the program's font, can be
// read whole: each label, field and button either fits its text or shows it
// elided with the whole text in its tool tip; nothing in the tool bar is hidden.
#include "ChargerSession.h"
#include "EditorTestData.h"
#include "LabelFont.h"
#include "MainWindow.h"
#include "MainWindowLook.h"
#include "ProfileName.h"
#include "ProfileNameListWidget.h"
#include "TextFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QToolBar>
#include <QtTest>

using EditorTestData::typeInto;

namespace {

// The longest texts the profile's title (with its unsaved mark) and description hold.
const QString LONGEST_TITLE = QStringLiteral("Lithium Scooter");
const QString LONGEST_DESCRIPTION = QStringLiteral("Folding scooter battery");
const QChar ELLIPSIS(0x2026);

int textWidth(const QLabel *label)
{
    if (label->textFormat() == Qt::PlainText
        || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text())))
        return label->fontMetrics().horizontalAdvance(label->text());
    QTextDocument document;
    document.setDefaultFont(label->font());
    document.setDocumentMargin(0);
    document.setHtml(label->text());
    return int(std::ceil(document.idealWidth()));
}

bool elidedWithWholeInToolTip(const QString &shown, const QString &toolTip)
{
    return shown.contains(ELLIPSIS) && !toolTip.isEmpty();
}

QString labelProblem(const QLabel *label)
{
    if (label->text().isEmpty() || label->wordWrap())
        return QString();
    const int room = label->contentsRect().width() - 2 * label->margin() - qMax(label->indent(), 0);
    if (textWidth(label) <= room || elidedWithWholeInToolTip(label->text(), label->toolTip()))
        return QString();
    return QStringLiteral("label needs %1 of %2 px").arg(textWidth(label)).arg(room);
}

// A field scrolls rather than elides: the longest texts must show whole.
QString fieldProblem(const QLineEdit *edit)
{
    if (edit->text().isEmpty() || TextFit::lineEditShowsWhole(edit, edit->text()))
        return QString();
    return QStringLiteral("field needs %1 of %2 px").arg(TextFit::lineEditWidthShowing(edit, edit->text())).arg(edit->width());
}

QString buttonProblem(const QAbstractButton *button)
{
    QString text = button->text();
    text.remove(QLatin1Char('&'));
    if (text.isEmpty())
        return QString();
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    const int needed = button->fontMetrics().horizontalAdvance(text) + icon;
    int room = button->width();
    // Inside a push button's frame, as its style draws it (none for a borderless one).
    if (qobject_cast<const QPushButton *>(button)) {
        QStyleOptionButton option;
        option.initFrom(button);
        room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    }
    return needed <= room ? QString() : QStringLiteral("button needs %1 of %2 px").arg(needed).arg(room);
}

// How much of the widget from its left edge must be in view: a label's text
// on the left, anything else whole.
int neededInView(const QWidget *widget)
{
    const auto *label = qobject_cast<const QLabel *>(widget);
    if (!label || !(label->alignment() & Qt::AlignLeft) || label->wordWrap())
        return widget->width();
    return label->contentsRect().left() + label->margin() + textWidth(label);
}

// A visible widget stacked above the widget or one of its parents and drawn
// over the part of it in view, such as a divider or a scroll bar.
QString coveredBy(const QWidget *widget)
{
    const QRegion inView = widget->visibleRegion();
    if (inView.isEmpty())
        return QString();
    for (const QWidget *level = widget; level->parentWidget() && !level->isWindow(); level = level->parentWidget()) {
        const QWidget *parent = level->parentWidget();
        const QRect shown(widget->mapTo(parent, inView.boundingRect().topLeft()), inView.boundingRect().size());
        const QObjectList siblings = parent->children();
        for (int index = siblings.indexOf(const_cast<QWidget *>(level)) + 1; index < siblings.size(); ++index) {
            const auto *sibling = qobject_cast<const QWidget *>(siblings.at(index));
            if (sibling && sibling->isVisible() && sibling->geometry().intersects(shown))
                return QStringLiteral("covered by %1").arg(sibling->objectName());
        }
    }
    return QString();
}

// Every visible text widget below the root that cannot be read whole.
QStringList cutTexts(const QWidget *root)
{
    QStringList cut;
    for (const QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(root->window()))
            continue;
        QString problem;
        QString text;
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            problem = labelProblem(label);
            text = label->text();
        } else if (const auto *edit = qobject_cast<const QLineEdit *>(widget)) {
            // A spin box's own field is the spin box's business.
            if (qobject_cast<const QAbstractSpinBox *>(widget->parentWidget()))
                continue;
            problem = fieldProblem(edit);
            text = edit->text();
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
            problem = buttonProblem(button);
            text = button->text();
        }
        if (problem.isEmpty() && !text.isEmpty())
            problem = coveredBy(widget);
        // Out of view in a scroll area is fine; cut off at the side by its parent is not.
        const QRect visible = widget->visibleRegion().boundingRect();
        const int needed = neededInView(widget);
        if (problem.isEmpty() && !text.isEmpty() && !visible.isEmpty() && (visible.left() > 0 || visible.right() + 1 < needed))
            problem = QStringLiteral("%1 of %2 px in view").arg(visible.right() + 1).arg(needed);
        if (!problem.isEmpty())
            cut << QStringLiteral("%1 \"%2\": %3").arg(widget->objectName(), text, problem);
    }
    return cut;
}

} // namespace

class tst_ReadableTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyTextReadsWhole_data();
    void everyTextReadsWhole();
    void toolBarHidesNothing_data();
    void toolBarHidesNothing();

private:
    // Connected, with "Scooter 48V" renamed to the longest title and description.
    void editToTheLongestTexts();
    QWidget *entryOf(const QString &title) const;
    QStringList wizardCutTexts();

    std::unique_ptr<ChargerSession> session;
};

void tst_ReadableTexts::initTestCase()
{
    qApp->setStyleSheet(MainWindowLook::APPLICATION_STYLE_SHEET);
    QApplication::setFont(LabelFont::applicationFont());
}

void tst_ReadableTexts::init()
{
    session = std::make_unique<ChargerSession>();
    QVERIFY2(session->problem().isEmpty(), qPrintable(session->problem()));
}

void tst_ReadableTexts::cleanup()
{
    session.reset();
}

void tst_ReadableTexts::editToTheLongestTexts()
{
    QVERIFY(session->connectCharger());
    session->showProfile(QStringLiteral("Scooter 48V"));
    session->button("editProfileButton")->click();
    for (const auto &[field, text] : {std::pair{"profileSettingsName", LONGEST_TITLE},
                                      std::pair{"profileSettingsDescription", LONGEST_DESCRIPTION}}) {
        auto *edit = qobject_cast<QLineEdit *>(session->widget(field));
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    session->button("editProfileButton")->click();
    QCOMPARE(session->titles().at(1), LONGEST_TITLE + QStringLiteral("**"));
    session->showProfile(LONGEST_TITLE + QStringLiteral("**"));
}

QWidget *tst_ReadableTexts::entryOf(const QString &title) const
{
    for (ProfileName *entry :
         ProfileNameListWidget::entriesOf(session->window()->findChild<QListWidget *>(QStringLiteral("profileNamesList")))) {
        if (entry->getTitle() == title)
            return entry;
    }
    return nullptr;
}

QStringList tst_ReadableTexts::wizardCutTexts()
{
    QStringList cut;
    session->answerDialog([&cut](QDialog &wizard) {
        cut << cutTexts(&wizard);
        const QList<QPushButton *> chemistries = wizard.findChild<QWidget *>(QStringLiteral("setChem"))->findChildren<QPushButton *>();
        for (QPushButton *chemistry : chemistries) {
            chemistry->click();
            typeInto(&wizard, QStringLiteral("title"), LONGEST_TITLE);
            typeInto(&wizard, QStringLiteral("description"), LONGEST_DESCRIPTION);
            QApplication::processEvents();
            cut << cutTexts(&wizard);
            wizard.findChild<QPushButton *>(QStringLiteral("backButton"))->click();
        }
        wizard.findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
        return QDialog::Rejected;
    });
    session->button("addProfileButton")->click();
    return cut;
}

void tst_ReadableTexts::everyTextReadsWhole_data()
{
    QTest::addColumn<QString>("place");
    for (const char *place : {"list entry", "profile pane", "overridden defaults", "device settings", "wizard", "tool bar"})
        QTest::newRow(place) << place;
}

void tst_ReadableTexts::everyTextReadsWhole()
{
    QFETCH(QString, place);
    editToTheLongestTexts();
    if (QTest::currentTestFailed())
        return;
    QStringList cut;
    // Every change above is laid out and painted first, as the user would see it.
    const auto laidOut = [] { QTest::qWait(50); };
    if (place == QLatin1String("list entry")) {
        QWidget *entry = entryOf(LONGEST_TITLE + QStringLiteral("**"));
        QVERIFY(entry);
        cut = cutTexts(entry);
    } else if (place == QLatin1String("profile pane")) {
        cut = cutTexts(session->widget("centralWidget"));
    } else if (place == QLatin1String("overridden defaults")) {
        session->button("editProfileButton")->click();
        session->widget("containerScroll")->findChild<QPushButton *>(QStringLiteral("editAdvanced"))->click();
        laidOut();
        cut = cutTexts(session->widget("containerScroll"));
    } else if (place == QLatin1String("device settings")) {
        session->button("viewDeviceSettings")->click();
        laidOut();
        cut = cutTexts(session->widget("unitSettingsDisplay"));
    } else if (place == QLatin1String("wizard")) {
        cut = wizardCutTexts();
    } else {
        cut = cutTexts(session->window()->findChild<QToolBar *>());
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

// At the window's opening width every tool-bar item, the logo last, stands in
// the bar itself, none behind its extension button, also when Connect reads "Connected!".
void tst_ReadableTexts::toolBarHidesNothing_data()
{
    QTest::addColumn<bool>("connected");
    QTest::newRow("not connected") << false;
    QTest::newRow("connected") << true;
}

void tst_ReadableTexts::toolBarHidesNothing()
{
    QFETCH(bool, connected);
    if (connected)
        QVERIFY(session->connectCharger());
    auto *toolBar = session->window()->findChild<QToolBar *>();
    QVERIFY(toolBar);
    QApplication::processEvents();
    for (QAction *action : toolBar->actions()) {
        QWidget *item = toolBar->widgetForAction(action);
        QVERIFY(item);
        QVERIFY2(item->isVisible(), qPrintable(action->text() + item->metaObject()->className()));
        QVERIFY(toolBar->rect().contains(item->geometry()));
    }
}

QTEST_MAIN(tst_ReadableTexts)
#include "tst_readabletexts.moc"
