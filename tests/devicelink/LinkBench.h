#pragma once

// Shared by the device link tests: the HEX manager's bench (sample structure
// files in a temporary data folder, the real generator, importer and profile
// list) with the simulated charger's flasher installed there, the charger
// attached as COM7, and the upload/download manager wired as the main window
// wires it.

#include "CommunicationDialog.h"
#include "ConnectDialog.h"
#include "FlasherRun.h"
#include "FlasherWatchdog.h"
#include "HexUtility.h"
#include "Platform.h"
#include "SimulatedCharger.h"
#include "UploadDownloadManager.h"
#include "HexManagerBench.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

namespace LinkTests {

using namespace HexManagerBench;
using namespace ProfileImageBench;
using UploadDownload::CommunicationDialog;
using UploadDownload::ConnectDialog;
using UploadDownload::UploadDownloadManager;

// Generous: the machine may be busy, and nothing here waits for a time-out of its own.
constexpr int RUN_LIMIT_MS = 60000;

class LinkBench : public HexManagerBench::Bench
{
public:
    LinkBench()
    {
        QVERIFY(charger.isValid());
        QVERIFY(SimulatedCharger::installFlasher(directory.path()));
        QVERIFY(QFile::copy(QDir(charger.dataDir()).filePath(QStringLiteral("device.txt")),
                            path(QStringLiteral("device.txt"))));
        QVERIFY(charger.attach());
        QObject::connect(&manager, &HEXManager::brenmoraAndVQMatch, &link, &UploadDownloadManager::continueWithWrite);
        QObject::connect(&manager, &HEXManager::unitSettingsRead_hex, &link, &UploadDownloadManager::unitSettingsRead);
    }

    ~LinkBench()
    {
        // Whatever a failed test left open must not outlive its bench.
        const QList<QDialog *> open = window.findChildren<QDialog *>();
        for (QDialog *dialog : open)
            delete dialog;
    }

    // Puts a charger with these profiles into the simulated charger's memory,
    // through the stand-in flasher itself.
    bool seedCharger(const Charger &chargerSpec, const QList<ProfileSpec> &specs)
    {
        using UploadDownload::FlasherRun;
        if (!writeChargerImage(chargerSpec, specs, GlobalConstants::WRITE_HEX_FILE_NAME))
            return false;
        for (FlasherRun run : {FlasherRun::eraseProfileArea, FlasherRun::writeProfileArea}) {
            if (QProcess::execute(Platform::flasherProgram(), UploadDownload::flasherArguments(run, charger.devicePath()))
                != 0)
                return false;
        }
        return QFile::remove(GlobalConstants::WRITE_HEX_FILE_NAME);
    }

    // The charger's profile memory as its flash holds it.
    QByteArray profileArea() const { return charger.state().read(startAddress, startAddress + imageSize / 2); }

    // The profile image in image order, changed through `change` and put back.
    template<typename Change>
    bool changeChargerImage(Change change)
    {
        ChargerState state = charger.state();
        QByteArray memory = state.memory();
        QByteArray image = memory.mid(2 * startAddress, imageSize);
        swapWords(&image);
        change(image);
        swapWords(&image);
        memory.replace(2 * startAddress, imageSize, image);
        return state.setMemory(memory);
    }

    template<typename Dialog>
    Dialog *openDialog() const
    {
        for (Dialog *dialog : window.findChildren<Dialog *>()) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    // The next `count` dialogs stay open as for a user; the test works them.
    void letDialogsRun(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            dialogs.answerDialog([](QDialog &) { return DialogSeam::letItRun; });
    }

    // Connects as the user does: Connect, then the dialog's button.
    void connectCharger()
    {
        dialogs.answerDialog([](QDialog &dialog) {
            if (button(&dialog)->isEnabled())
                button(&dialog)->click();
            return DialogSeam::letItRun;
        });
        link.on_connectButtonPressed();
        QVERIFY(openDialog<ConnectDialog>());
        QTRY_VERIFY_WITH_TIMEOUT(!openDialog<ConnectDialog>(), RUN_LIMIT_MS);
        QCOMPARE(dialogs.dialogs.last().className, QStringLiteral("UploadDownload::ConnectDialog"));
    }

    int flasherCalls() const { return charger.calls().size(); }

    static QPushButton *button(QWidget *dialog) { return dialog->findChild<QPushButton *>(QStringLiteral("okButton")); }
    static QString label(QWidget *dialog, const char *name)
    {
        const auto *shown = dialog->findChild<QLabel *>(QString::fromLatin1(name));
        return shown ? shown->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
    }

    SimulatedCharger charger;
    UploadDownloadManager link{&manager, &window};

private:
    static void swapWords(QByteArray *image)
    {
        HEXGeneratorParser::HexUtility::swapWordBytes(reinterpret_cast<unsigned char *>(image->data()), image->size());
    }
};

// Shortens the flasher's time-out for a test that makes it hang.
class ShortFlasherTimeout
{
public:
    explicit ShortFlasherTimeout(std::chrono::milliseconds timeout)
        : m_previous(UploadDownload::flasherTimeout())
    {
        UploadDownload::setFlasherTimeout(timeout);
    }
    ~ShortFlasherTimeout() { UploadDownload::setFlasherTimeout(m_previous); }

private:
    std::chrono::milliseconds m_previous;
};

} // namespace LinkTests
