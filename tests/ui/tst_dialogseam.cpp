#include "DialogSeam.h"

#include <QPushButton>
#include <QtTest>

using DialogSeam::ScopedAnswerer;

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
        answerer.answerBoxes({QStringLiteral("Replace Profiles")});
        QMessageBox box;
        box.addButton(QStringLiteral("&Add Profiles"), QMessageBox::YesRole);
        QPushButton *replace = box.addButton(QStringLiteral("&Replace Profiles"), QMessageBox::NoRole);
        DialogSeam::exec(box);
        QCOMPARE(box.clickedButton(), replace);
        QCOMPARE(answerer.boxes.first().buttons,
                 QStringList({QStringLiteral("Add Profiles"), QStringLiteral("Replace Profiles")}));
    }

    void fileDialogsAreAnswered()
    {
        ScopedAnswerer answerer;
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
};

QTEST_MAIN(DialogSeamTest)
#include "tst_dialogseam.moc"
