/*
 * Drives the firmware window through its own widgets, which are looked up by object name, and
 * notices the end of a run through the flasher's flashEnded signal. The constructor makes the
 * charger's data folder the current one, so relative paths resolve there until the destructor goes
 * back. startFlash() has to come before waitForEnd(), because it creates the spy that is waited
 * on.
 */
#include "FirmwareTestBench.h"

#include "BrenmoraFirmwareToolWindow.h"
#include "DialogSeam.h"
#include "FirmwareFlasher.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

namespace {
constexpr int RUN_LIMIT_MS = 60000;
// Long enough that only a test that wants the watchdog meets it.
constexpr int PATIENT_STALL_LIMIT_MS = 120000;
} // namespace

FirmwareTestBench::FirmwareTestBench(bool attached)
    : m_answerer(std::make_unique<DialogSeam::ScopedAnswerer>())
{
    // An early return leaves m_valid false and m_window null, so isValid() has to be checked
    // before the window is used.
    if (!m_charger.isValid() || (attached && !m_charger.attach()))
        return;
    m_previousDir = QDir::currentPath();
    // The suite works in its data folder.
    if (!QDir::setCurrent(m_charger.dataDir()))
        return;
    openWindow();
    m_valid = true;
}

void FirmwareTestBench::openWindow()
{
    m_window = new FirmwareTool::BrenmoraFirmwareToolWindow;
    // The 120 s stall limit is longer than the 60 s of waitForEnd(), so a test that keeps it sees
    // the wait fail before the watchdog steps in.
    m_window->flasher()->setWatchdog(FirmwareTool::FirmwareFlasher::WATCHDOG_TICK_MS, PATIENT_STALL_LIMIT_MS);
}

FirmwareTestBench::~FirmwareTestBench()
{
    // Null when the window has already been destroyed, and deleting null does nothing. The window
    // goes first, while the charger and the answerer still exist.
    delete m_window.data();
    if (!m_previousDir.isEmpty())
        QDir::setCurrent(m_previousDir);
}

QString FirmwareTestBench::sampleBundle()
{
    return TestSupport::buildDataDir() + QStringLiteral("/v1.010.brenmora");
}

QString FirmwareTestBench::writeBundle(const QString &name, const QMap<QString, QByteArray> &sections) const
{
    QByteArray text = "...\nVERSION = 1.010\n...\n";
    // QMap iterates in key order, so the sections are written sorted by name, whatever order the
    // caller listed them in.
    for (auto section = sections.cbegin(); section != sections.cend(); ++section)
        text += "////// " + section.key().toUtf8() + " //////\n" + section.value() + "\\\\\\ END FILE \\\\\\\n";
    const QString path = QDir(m_charger.dataDir()).filePath(name);
    return writeFile(path, text) ? path : QString();
}

void FirmwareTestBench::startFlash(const QString &bundlePath, bool overwriteProfiles)
{
    // The answer has to be ready before the click, which opens the dialog.
    m_answerer->answerFileDialogs({bundlePath});
    m_window->findChild<QPushButton *>(QStringLiteral("selectFileButton"))->click();
    m_window->findChild<QCheckBox *>(QStringLiteral("deleteProfilesCB"))->setChecked(overwriteProfiles);
    auto *ports = m_window->findChild<QComboBox *>(QStringLiteral("comPortsDropdown"));
    ports->setCurrentIndex(ports->findText(m_charger.portName()));
    // Made before the submit click, so that a run ending within the click is still counted.
    // Replacing the old spy also drops the previous run's signal.
    m_ended = std::make_unique<QSignalSpy>(m_window->flasher(), &FirmwareTool::FirmwareFlasher::flashEnded);
    m_window->findChild<QPushButton *>(QStringLiteral("submitButton"))->click();
}

bool FirmwareTestBench::waitForEnd()
{
    // wait() returns true only for a new signal, so an end already recorded is looked for first.
    return !m_ended->isEmpty() || m_ended->wait(RUN_LIMIT_MS);
}

bool FirmwareTestBench::flash(const QString &bundlePath, bool overwriteProfiles)
{
    startFlash(bundlePath, overwriteProfiles);
    return waitForEnd();
}

QStringList FirmwareTestBench::marksByRow() const
{
    auto *grid = m_window->findChild<QGridLayout *>(QStringLiteral("gridLayout"));
    QStringList marks;
    for (const char *stage : {"Erasing Flash", "Loading File", "Uploading", "Verifying"}) {
        const QList<QLabel *> labels = m_window->findChildren<QLabel *>();
        const auto named = std::find_if(labels.cbegin(), labels.cend(),
                                        [&](const QLabel *label) { return label->text() == QLatin1String(stage); });
        int row = -1;
        int column = -1;
        int rowSpan = 0;
        int columnSpan = 0;
        if (named != labels.cend())
            grid->getItemPosition(grid->indexOf(*named), &row, &column, &rowSpan, &columnSpan);
        QLayoutItem *beside = row < 0 ? nullptr : grid->itemAtPosition(row, column + 1);
        const auto *mark = beside ? qobject_cast<const QLabel *>(beside->widget()) : nullptr;
        // isVisibleTo() also works while the window itself is not shown. "<no mark>" keeps a
        // missing or hidden label apart from a visible one with empty text.
        marks << (mark && mark->isVisibleTo(m_window) ? mark->text() : QStringLiteral("<no mark>"));
    }
    return marks;
}

void FirmwareTestBench::storeProfiles()
{
    QByteArray memory = m_charger.state().memory();
    // The replacement is exactly as long as the area, so the memory keeps its size and the bytes
    // after it stay where they are.
    memory.replace(PROFILE_AREA_BYTE, PROFILE_AREA_BYTES, storedProfiles());
    m_charger.state().setMemory(memory);
}

QByteArray FirmwareTestBench::profileArea()
{
    return m_charger.state().memory().mid(PROFILE_AREA_BYTE, PROFILE_AREA_BYTES);
}

QByteArray FirmwareTestBench::fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool FirmwareTestBench::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
