/*
 * Emits the importer's two signals about dropped profiles by hand and checks the information box
 * that NotImportedBox shows for each. SampleImporter supplies the importer, a ScopedAnswerer
 * records the boxes, and compareOnlyBox insists on exactly one. showOver has to come before the
 * signal, since it is what ties the importer to the window.
 */
#include "DialogSeam.h"
#include "Generator.h"
#include "ImportProfilesMain.h"
#include "NotImportedBox.h"
#include "TestSupport.h"

#include <QtTest>

namespace {

// An importer under the sample master structure.
struct SampleImporter
{
    // Both members exist when this body runs: the importer already holds the generator's address,
    // and the structure is loaded behind it.
    SampleImporter() { generator.loadVQFile(TestSupport::sourceDataDir() + QStringLiteral("/vq/master.vq")); }
    // Declared before the importer so that it is built first and destroyed last; the importer's
    // pointer stays valid throughout.
    HParser::Generator generator;
    ImportProfiles::ImportProfilesMain importer{&generator};
};

// The one box shown: an information box with this title and text.
void compareOnlyBox(const DialogSeam::ScopedAnswerer &answerer, const QString &title, const QString &text)
{
    // The size is compared first because a failed QCOMPARE returns from this helper, which keeps
    // first() from being called on an empty list.
    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(answerer.boxes.first().title, title);
    QCOMPARE(answerer.boxes.first().icon, QMessageBox::Information);
    QCOMPARE(answerer.boxes.first().text, text);
}

} // namespace

// The importer's report of dropped profiles reaches the user as a box.
class TestNotImportedBox : public QObject
{
    Q_OBJECT

private slots:
    void reportShowsTheBoxOverTheWindow();
    void runningOutOfIdsSaysHowManyTheChargerHolds();
};

void TestNotImportedBox::reportShowsTheBoxOverTheWindow()
{
    SampleImporter sample;
    ImportProfiles::ImportProfilesMain &importer = sample.importer;
    DialogSeam::ScopedAnswerer answerer;
    {
        // The inner scope destroys the window before the last signal is emitted, while the
        // importer lives on.
        QWidget window;
        NotImportedBox::showOver(&window, &importer);
        emit importer.profilesNotImported({QStringLiteral("Fast - Li cells"), QStringLiteral("Slow - AGM")},
                                          QStringLiteral("48"));
    }
    // Gone with its window.
    emit importer.profilesNotImported({QStringLiteral("Late - none")}, QStringLiteral("48"));

    // One box after two emissions shows that the late one had no effect. The titles appear one per
    // line, and "48" becomes "48V" in the text.
    compareOnlyBox(answerer, QStringLiteral("Incompatible Profiles"),
                   QStringLiteral("The following profiles aren't compatible with the 48V Brenmora's hardware limits. "
                                  "\n\nFast - Li cells\nSlow - AGM\n\nThey can not be imported."));
}

void TestNotImportedBox::runningOutOfIdsSaysHowManyTheChargerHolds()
{
    SampleImporter sample;
    DialogSeam::ScopedAnswerer answerer;
    QWidget window;
    NotImportedBox::showOver(&window, &sample.importer);
    // The limit is passed as a number, and the same 255 must turn up in the text.
    emit sample.importer.profilesWithoutFreeId({QStringLiteral("Fast - Li cells")}, 255);

    compareOnlyBox(answerer, QStringLiteral("Too Many Profiles"),
                   QStringLiteral("The Brenmora can hold no more than 255 profiles, and every one of their numbers is "
                                  "already given to another profile. \n\nFast - Li cells\n\nThey can not be imported."));
}

QTEST_MAIN(TestNotImportedBox)
#include "tst_notimportedbox.moc"
