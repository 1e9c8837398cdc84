#include "DialogSeam.h"
#include "Generator.h"
#include "ImportProfilesMain.h"
#include "NotImportedBox.h"
#include "TestSupport.h"

#include <QtTest>

// The importer's report of dropped profiles reaches the user as a box.
class TestNotImportedBox : public QObject
{
    Q_OBJECT

private slots:
    void reportShowsTheBoxOverTheWindow();
};

void TestNotImportedBox::reportShowsTheBoxOverTheWindow()
{
    HParser::Generator generator;
    QVERIFY(generator.loadVQFile(TestSupport::sourceDataDir() + QStringLiteral("/vq/master.vq")));
    ImportProfiles::ImportProfilesMain importer(&generator);
    DialogSeam::ScopedAnswerer answerer;
    {
        QWidget window;
        NotImportedBox::showOver(&window, &importer);
        emit importer.profilesNotImported({QStringLiteral("Fast - Li cells"), QStringLiteral("Slow - AGM")},
                                          QStringLiteral("48"));
    }
    // Gone with its window.
    emit importer.profilesNotImported({QStringLiteral("Late - none")}, QStringLiteral("48"));

    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(answerer.boxes.first().title, QStringLiteral("Incompatible Profiles"));
    QCOMPARE(answerer.boxes.first().icon, QMessageBox::Information);
    QCOMPARE(answerer.boxes.first().text, QStringLiteral("The following profiles aren't compatible with the 48V "
                                                         "Brenmora's hardware limits. \n\nFast - Li cells\nSlow - AGM\n\n"
                                                         "They can not be imported."));
}

QTEST_MAIN(TestNotImportedBox)
#include "tst_notimportedbox.moc"
