/*
 * Checks the DialogSeam functions through which dialogs are run, with a ScopedAnswerer in the
 * user's place. A test queues its answers first, then runs a dialog through the seam and looks at
 * both the result and the record the answerer kept. Message boxes, file dialogs and other dialogs
 * have separate queues and separate records. exec() has its answer when it returns, while open()
 * and show() return with the dialog still up and get the answer from the event loop, so those
 * tests have to wait for it.
 */
#include "DialogSeam.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using DialogSeam::ScopedAnswerer;

// A dialog of the kind the program shows: a field and OK/Cancel.
class ChargerNameDialog : public QDialog
{
    Q_OBJECT
public:
    ChargerNameDialog()
    {
        // Object name and title are what dialogsAnsweredByCode() expects to find in the record.
        setObjectName(QStringLiteral("chargerName"));
        setWindowTitle(QStringLiteral("Charger Name"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(name);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    // Both widgets exist before the constructor body runs, which adds them to the layout. The
    // layout gives them the dialog as parent, so they are deleted with it.
    QLineEdit *name = new QLineEdit;
    QDialogButtonBox *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
};

class DialogSeamTest : public QObject
{
    Q_OBJECT

private slots:
    void recordsAndClicksStandardButton()
    {
        ScopedAnswerer answerer;
        answerer.answerBoxes({QStringLiteral("Yes")});
        QMessageBox box(QMessageBox::Question, QStringLiteral("Title"), QStringLiteral("Text"),
                        QMessageBox::Yes | QMessageBox::No);
        // The default differs from the queued answer, so a result of Yes proves that the answer
        // was clicked and not the default.
        box.setDefaultButton(QMessageBox::No);
        QCOMPARE(DialogSeam::exec(box), int(QMessageBox::Yes));
        QCOMPARE(answerer.boxes.size(), 1);
        const DialogSeam::MessageBoxRecord &record = answerer.boxes.first();
        QCOMPARE(record.title, QStringLiteral("Title"));
        QCOMPARE(record.text, QStringLiteral("Text"));
        QCOMPARE(record.icon, QMessageBox::Question);
        QVERIFY(record.buttons.contains(QStringLiteral("Yes")));
        QVERIFY(record.buttons.contains(QStringLiteral("No")));
        QCOMPARE(record.defaultButton, QStringLiteral("No"));
    }

    void escapeAndEnter_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("expected");
        // Three routes to the same code: Escape takes No as the box's only negative button, Enter
        // takes the default, which is No, and a text that matches no button closes the box as
        // Escape does.
        QTest::newRow("escape picks No") << DialogSeam::pressEscape << int(QMessageBox::No);
        QTest::newRow("enter picks default") << DialogSeam::pressEnter << int(QMessageBox::No);
        QTest::newRow("unknown text closes") << QStringLiteral("Maybe") << int(QMessageBox::No);
    }
    void escapeAndEnter()
    {
        QFETCH(QString, answer);
        QFETCH(int, expected);
        ScopedAnswerer answerer;
        answerer.answerBoxes({answer});
        QMessageBox box(QMessageBox::Question, QStringLiteral("T"), QStringLiteral("X"),
                        QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        QCOMPARE(DialogSeam::exec(box), expected);
    }

    void customButtonIsClicked()
    {
        ScopedAnswerer answerer;
        // Answers name a button without its "&", and the record lists the buttons in the same
        // form.
        answerer.answerBoxes({QStringLiteral("Replace Profiles")});
        QMessageBox box;
        box.addButton(QStringLiteral("&Add Profiles"), QMessageBox::YesRole);
        QPushButton *replace = box.addButton(QStringLiteral("&Replace Profiles"), QMessageBox::NoRole);
        DialogSeam::exec(box);
        // The return value of a box is opaque for custom buttons, so the clicked button itself is
        // compared.
        QCOMPARE(box.clickedButton(), replace);
        QCOMPARE(answerer.boxes.first().buttons,
                 QStringList({QStringLiteral("Add Profiles"), QStringLiteral("Replace Profiles")}));
    }

    void fileDialogsAreAnswered()
    {
        ScopedAnswerer answerer;
        // One path for two calls: the first gets it, and the second finds the queue empty and
        // returns an empty string, as a cancelled file dialog would.
        answerer.answerFileDialogs({QStringLiteral("/tmp/a.xml")});
        QCOMPARE(DialogSeam::getSaveFileName(nullptr, QStringLiteral("Save"), QStringLiteral("saved_profiles"),
                                             QStringLiteral("XML (*.xml)")),
                 QStringLiteral("/tmp/a.xml"));
        QCOMPARE(DialogSeam::getOpenFileName(nullptr, QStringLiteral("Open"), QString(), QString()), QString());
        QCOMPARE(answerer.fileDialogs.size(), 2);
        QVERIFY(answerer.fileDialogs.at(0).save);
        QCOMPARE(answerer.fileDialogs.at(0).directory, QStringLiteral("saved_profiles"));
        QVERIFY(!answerer.fileDialogs.at(1).save);
    }

    void dialogsAnsweredByCode_data()
    {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<int>("expected");
        QTest::newRow("accepted") << QList<int>{QDialog::Accepted} << int(QDialog::Accepted);
        QTest::newRow("rejected") << QList<int>{QDialog::Rejected} << int(QDialog::Rejected);
        // Accepted is 1 and Rejected is 0, so 7 shows that a dialog's own code comes through
        // unchanged.
        QTest::newRow("own done() code") << QList<int>{7} << 7;
        // An empty queue rejects the dialog, so a test that forgot an answer fails instead of
        // hanging.
        QTest::newRow("nothing queued rejects") << QList<int>{} << int(QDialog::Rejected);
    }
    void dialogsAnsweredByCode()
    {
        QFETCH(QList<int>, codes);
        QFETCH(int, expected);
        ScopedAnswerer answerer;
        answerer.answerDialogs(codes);
        ChargerNameDialog dialog;
        QSignalSpy finished(&dialog, &QDialog::finished);
        QCOMPARE(DialogSeam::exec(dialog), expected);
        QVERIFY(!dialog.isVisible());
        // Exactly one finished signal: the seam must not close a dialog a second time.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(answerer.dialogs.size(), 1);
        const DialogSeam::DialogRecord &record = answerer.dialogs.first();
        QCOMPARE(record.className, QStringLiteral("ChargerNameDialog"));
        QCOMPARE(record.objectName, QStringLiteral("chargerName"));
        QCOMPARE(record.title, QStringLiteral("Charger Name"));
        QVERIFY(record.modal);
    }

    void dialogWorkedByItsAnswer_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("expected");
        QTest::newRow("OK") << int(QDialogButtonBox::Ok) << int(QDialog::Accepted);
        QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << int(QDialog::Rejected);
    }
    void dialogWorkedByItsAnswer()
    {
        QFETCH(int, button);
        QFETCH(int, expected);
        ScopedAnswerer answerer;
        // The returned code is ignored once the dialog's own button closed it.
        answerer.answerDialog([button](QDialog &shown) {
            // The cast holds because this test runs no other kind of dialog while the answer is
            // queued.
            auto &dialog = static_cast<ChargerNameDialog &>(shown);
            dialog.name->setText(QStringLiteral("Bench charger"));
            // The click goes through the button box to accept() or reject(), so the result comes
            // from the dialog's own wiring.
            dialog.buttons->button(QDialogButtonBox::StandardButton(button))->click();
            // Neither 0 nor 1, so the comparison below would fail if this code were used.
            return 99;
        });
        ChargerNameDialog dialog;
        QCOMPARE(DialogSeam::exec(dialog), expected);
        QCOMPARE(dialog.name->text(), QStringLiteral("Bench charger"));
    }

    void letItRunEntersTheDialogsOwnLoop()
    {
        ScopedAnswerer answerer;
        answerer.answerDialog([](QDialog &dialog) {
            // The code closes it from inside its loop, as a finished run would.
            QTimer::singleShot(0, &dialog, [&dialog] { dialog.done(3); });
            // Tells the seam to leave the dialog open and enter its loop. The zero timer fires
            // there and ends the loop with 3.
            return DialogSeam::letItRun;
        });
        ChargerNameDialog dialog;
        QCOMPARE(DialogSeam::exec(dialog), 3);
        QVERIFY(!dialog.isVisible());
    }

    void openedDialogsAnsweredOnTheNextTurn_data()
    {
        QTest::addColumn<bool>("windowModal");
        QTest::newRow("open") << true;
        QTest::newRow("show") << false;
    }
    void openedDialogsAnsweredOnTheNextTurn()
    {
        QFETCH(bool, windowModal);
        ScopedAnswerer answerer;
        answerer.answerDialogs({QDialog::Accepted});
        ChargerNameDialog dialog;
        QSignalSpy finished(&dialog, &QDialog::finished);
        if (windowModal)
            DialogSeam::open(dialog);
        else
            DialogSeam::show(dialog);
        QVERIFY(dialog.isVisible());
        // On return the dialog is up and unanswered. The wait then turns the event loop, at most
        // 10 seconds, until the answer closes it.
        QVERIFY(finished.isEmpty());
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
        QCOMPARE(answerer.dialogs.size(), 1);
        // False for both rows, even for open(), whereas a dialog run by exec() is recorded as
        // modal.
        QVERIFY(!answerer.dialogs.first().modal);
    }

    void openedDialogLeftRunningStaysShown()
    {
        ScopedAnswerer answerer;
        answerer.answerDialog([](QDialog &) { return DialogSeam::letItRun; });
        ChargerNameDialog dialog;
        DialogSeam::open(dialog);
        // The record appears once the event loop has turned, so it is awaited before the dialog is
        // checked for still being shown.
        QTRY_COMPARE(answerer.dialogs.size(), 1);
        QVERIFY(dialog.isVisible());
        // The answer left the dialog open, so the test closes it itself.
        dialog.reject();
    }

    void messageBoxRunAsDialogIsAnsweredAsBox()
    {
        ScopedAnswerer answerer;
        answerer.answerBoxes({QStringLiteral("Yes")});
        QMessageBox box(QMessageBox::Question, QStringLiteral("T"), QStringLiteral("X"),
                        QMessageBox::Yes | QMessageBox::No);
        // The cast selects the overload for plain dialogs. The seam has to recognise the box at
        // run time and take its answer from the box queue.
        QCOMPARE(DialogSeam::exec(static_cast<QDialog &>(box)), int(QMessageBox::Yes));
        QCOMPARE(answerer.boxes.size(), 1);
        QVERIFY(answerer.dialogs.isEmpty());
    }

    void openedBoxAnsweredAsBoxOnTheNextTurn()
    {
        ScopedAnswerer answerer;
        answerer.answerBoxes({QStringLiteral("OK")});
        QWidget window;
        window.show();
        // Created on the heap because WA_DeleteOnClose deletes it on closing, which a local object
        // would not survive. After the wait below it may be gone, so later checks read the spy,
        // the record and the QPointer, not box.
        auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("T"), QStringLiteral("X"), QMessageBox::Ok,
                                    &window);
        box->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QMessageBox> opened(box);
        QSignalSpy finished(box, &QDialog::finished);

        DialogSeam::open(*box);

        QVERIFY(box->isVisible());
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        // Nothing is recorded yet: the box is answered from the event loop, not inside open().
        QVERIFY(answerer.boxes.isEmpty());
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toInt(), int(QMessageBox::Ok));
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes.first().icon, QMessageBox::Warning);
        QVERIFY(answerer.dialogs.isEmpty());
        // Deletion on close is deferred to the event loop, so the pointer may become null a little
        // after finished was emitted.
        QTRY_VERIFY(opened.isNull());
    }
};

QTEST_MAIN(DialogSeamTest)
#include "tst_dialogseam.moc"
