// The only bundle in the data folder needs a newer program, and the update
// server publishes that same bundle: start-up refuses it and runs with the
// structure files an earlier bundle left, and every update check, from the
// menu, the automatic one and the one the loader offers, says the firmware is
// up to date instead of fetching the same unusable bundle again.
#include "BundleFixtures.h"
#include "DialogSeam.h"
#include "GlobalValues.h"
#include "LoopbackHttpServer.h"
#include "MainWindow.h"
#include "ScopedEnvironment.h"
#include "ShownDialog.h"
#include "SuiteFolder.h"
#include "TestSupport.h"
#include "UpdateInformation.h"
#include "UpdateServerSettings.h"

#include <QAction>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

const int WAIT_MS = 30000;
const QByteArray REFUSED = BundleFixtures::sampleWithHeader("1.200", "2.0");
const QString UP_TO_DATE = QStringLiteral("Firmware already up-to-date");

QStringList titlesOf(const QList<DialogSeam::MessageBoxRecord> &boxes)
{
    QStringList titles;
    for (const DialogSeam::MessageBoxRecord &box : boxes)
        titles << box.title;
    return titles;
}

QString labelText(const QDialog &dialog, const char *name)
{
    return dialog.findChild<QLabel *>(QString::fromLatin1(name))->text();
}

// Installed version, latest version and status, as the finished dialog shows them.
QStringList finishedCheck(QDialog &dialog)
{
    const auto *mainButton = dialog.findChild<QPushButton *>(QStringLiteral("mainButton"));
    if (!QTest::qWaitFor([mainButton] { return mainButton->text() == QLatin1String("Close"); }, WAIT_MS))
        return {QStringLiteral("never finished")};
    return {labelText(dialog, "installedVersion"), labelText(dialog, "latestVersion"), labelText(dialog, "status")};
}

} // namespace

class tst_RefusedBundleUpdates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void checkFindsNothingNewer_data();
    void checkFindsNothingNewer();

private:
    LoopbackHttpServer server;
    std::unique_ptr<ScopedEnvironment> host;
    std::unique_ptr<SuiteFolder> folder;
};

void tst_RefusedBundleUpdates::initTestCase()
{
    QVERIFY(server.listen());
}

void tst_RefusedBundleUpdates::init()
{
    host = std::make_unique<ScopedEnvironment>(UpdateServerSettings::HOST_VARIABLE, server.host().toUtf8());
    folder = std::make_unique<SuiteFolder>();
    QVERIFY(folder->isValid());
    QVERIFY(QFile::remove(folder->filePath(QStringLiteral("v1.010.brenmora"))));
    QVERIFY(BundleFixtures::writeFile(folder->filePath(QStringLiteral("v1.200.brenmora")), REFUSED));
    // What an earlier bundle left.
    QVERIFY(QFile::copy(TestSupport::sourceDataDir() + QStringLiteral("/vq/master.vq"),
                        folder->filePath(QStringLiteral("master.vq"))));
    QVERIFY(QFile::copy(TestSupport::sourceDataDir() + QStringLiteral("/device/device_keep_profiles.txt"),
                        folder->filePath(QStringLiteral("device.txt"))));
    server.answer(UpdateInformation::INFO_PATH, UpdateInformation::document(server, "1.200", "1.101"));
    server.answer(UpdateInformation::BUNDLE_PATH, REFUSED);
    server.requests.clear();
    GlobalValues::setValue(GlobalValues::BUNDLE_VERSION_KEY, QString());
}

void tst_RefusedBundleUpdates::cleanup()
{
    folder.reset();
    host.reset();
}

void tst_RefusedBundleUpdates::checkFindsNothingNewer_data()
{
    QTest::addColumn<QString>("check");         // "menu", "automatic" or "loader"
    QTest::addColumn<QStringList>("answers");   // to the boxes, in their order
    QTest::addColumn<QStringList>("boxes");
    const QStringList refusedThenDeclined{"Software Update Required", "No Bundles"};
    QTest::newRow("Check for new Firmware...") << "menu" << QStringList{"OK", "No"} << refusedThenDeclined;
    QTest::newRow("the automatic check at start") << "automatic" << QStringList{"OK", "No"} << refusedThenDeclined;
    // The loader asks again once its dialog closed: nothing below the refused bundle came.
    QTest::newRow("the download the loader offers")
        << "loader" << QStringList{"OK", "Yes", "No"} << QStringList{"Software Update Required", "No Bundles", "No Bundles"};
}

void tst_RefusedBundleUpdates::checkFindsNothingNewer()
{
    QFETCH(QString, check);
    QFETCH(QStringList, answers);
    QVERIFY(folder->chooseUpdateNotices(check == QLatin1String("automatic")));
    DialogSeam::ScopedAnswerer answerer;
    answerer.answerBoxes(answers);
    QStringList shown;
    QPointer<QDialog> checker;
    if (check == QLatin1String("loader")) {
        answerer.answerDialog([&shown](QDialog &dialog) {
            shown = finishedCheck(dialog);
            return int(QDialog::Rejected);
        });
    } else {
        keepNextDialog(answerer, checker);
    }

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Refused, and so not unpacked; the update check compares with it all the same.
    QCOMPARE(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY), QStringLiteral("1.200"));
    if (check == QLatin1String("menu")) {
        window.findChild<QAction *>(QStringLiteral("actionCheckNewFirmware"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(checker, WAIT_MS);
        shown = finishedCheck(*checker);
    } else if (check == QLatin1String("automatic")) {
        QTRY_COMPARE_WITH_TIMEOUT(server.requestsMade(), 1, WAIT_MS);
    }
    // A later request of ours is answered after anything the program still asked for.
    server.answer("/probe", QByteArray("probe"));
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> probe(network.get(QNetworkRequest(QUrl(server.url("/probe")))));
    QTRY_VERIFY_WITH_TIMEOUT(probe->isFinished(), WAIT_MS);

    if (check != QLatin1String("automatic"))
        QCOMPARE(shown, (QStringList{QStringLiteral("v1.200"), QStringLiteral("v1.200"), UP_TO_DATE}));
    QTEST(titlesOf(answerer.boxes), "boxes");
    // The information only: the same bundle is not fetched again.
    QStringList paths;
    for (const auto &request : server.requests)
        paths << QString::fromLatin1(request.path);
    QCOMPARE(paths, (QStringList{QString::fromLatin1(UpdateInformation::INFO_PATH), QStringLiteral("/probe")}));
    QCOMPARE(BundleFixtures::readFile(folder->filePath(QStringLiteral("v1.200.brenmora"))), REFUSED);
    if (checker) {
        checker->findChild<QPushButton *>(QStringLiteral("mainButton"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!checker, WAIT_MS);
    }
}

QTEST_MAIN(tst_RefusedBundleUpdates)
#include "tst_refusedbundleupdates.moc"
