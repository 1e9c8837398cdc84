#include "ConfigFile.h"

#include "ui_ConfigFile.h"

#include "BoundedFileRead.h"
#include "DialogSeam.h"
#include "GlobalConstants.h"
#include "TextFile.h"

#include <QFile>
#include <QMessageBox>

namespace {

const QString HEADER = QStringLiteral("############################\n"
                                      "## Configuration Settings ##\n"
                                      "############################\n"
                                      "\n"
                                      "# Any line starting with '#' is ignored\n"
                                      "\n");

// The file the program writes holds one setting under a short header: a larger
// one is none of its own, and the user is asked again as on the first run.
constexpr qint64 LARGEST_CONFIG_FILE = 64 * 1024;

const QString CANNOT_WRITE_ADVICE = QStringLiteral(
    " To check for updates manually, go to File -> Check for new Firmware... and File -> Check for new software...");

} // namespace

ConfigFile::ConfigFile(QWidget *parent)
    : QDialog(parent)
    , m_form(new Ui::ConfigFile)
{
    m_form->setupUi(this);
}

ConfigFile::~ConfigFile()
{
    delete m_form;
}

void ConfigFile::checkFile()
{
    QFile file(GlobalConstants::CONFIG_FILE_NAME);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const BoundedFileRead::Contents contents = BoundedFileRead::read(file, LARGEST_CONFIG_FILE);
        if (contents.outcome == BoundedFileRead::Outcome::read) {
            readFile(contents.bytes);
            return;
        }
    }
    onDone(&ConfigFile::writeFile);
    // Nothing is stored yet: Automatic is offered.
    showChoice(true);
    DialogSeam::show(*this);
}

// A choice clicked and then closed without Done is not the stored one: the
// dialog shows what is stored each time, so Done alone never changes it.
void ConfigFile::editFile()
{
    onDone(&ConfigFile::rewriteFile);
    showChoice(m_automatic);
    DialogSeam::show(*this);
}

// The two buttons are one exclusive group: checking one unchecks the other.
void ConfigFile::showChoice(bool automatic)
{
    (automatic ? m_form->autoRadio : m_form->manualRadio)->setChecked(true);
}

void ConfigFile::writeFile()
{
    saveOrWarn(QStringLiteral("Cannot Create Config File"), QStringLiteral("Unable to create the config file!"));
}

void ConfigFile::rewriteFile()
{
    saveOrWarn(QStringLiteral("Cannot Write To Config File"),
               QStringLiteral("Unable to overwrite the config file!"));
}

// The dialog stays open after a failed write, so Done can try again once the
// warning, which blocks only this dialog, is closed.
void ConfigFile::saveOrWarn(const QString &title, const QString &failure)
{
    if (saveSettings())
        return;
    auto *box = new QMessageBox(QMessageBox::Warning, title, failure + CANNOT_WRITE_ADVICE, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    DialogSeam::open(*box);
}

// One handler at a time, so Done writes once however often the dialog was shown.
void ConfigFile::onDone(void (ConfigFile::*handler)())
{
    disconnect(m_doneHandler);
    m_doneHandler = connect(m_form->done, &QPushButton::clicked, this, handler);
}

void ConfigFile::readFile(const QByteArray &contents)
{
    const QStringList lines = QString::fromUtf8(contents).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        const QStringList pieces = line.split(QLatin1Char(' '));
        if (pieces.first() == GlobalConstants::AUTOMATIC_UPDATES_KEY)
            m_automatic = !(pieces.size() > 1 && pieces.at(1) == QLatin1String("false"));
    }
    emit parsed();
}

bool ConfigFile::saveSettings()
{
    const bool automatic = m_form->autoRadio->isChecked();
    const QString text = HEADER + GlobalConstants::AUTOMATIC_UPDATES_KEY + QLatin1Char(' ')
                         + (automatic ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char('\n');
    if (!TextFile::writeCrLf(GlobalConstants::CONFIG_FILE_NAME, text))
        return false;
    m_automatic = automatic;
    emit parsed();
    hide();
    return true;
}
