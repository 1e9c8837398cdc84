#include "NewFirmwareChecker.h"

#include "GlobalConstants.h"
#include "GlobalValues.h"
#include "TextFile.h"
#include "UpdateServerSettings.h"
#include "VersionString.h"

#include <QMetaObject>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

namespace NewFirmwareChecker {

namespace {

const QString CURRENT_VERSION = QStringLiteral("current_version");
const QString DOWNLOAD_LINK = QStringLiteral("download_link");
const QString SW_VERSION = QStringLiteral("sw_version");
const QStringList FIRMWARE_KEYS{CURRENT_VERSION, DOWNLOAD_LINK, QStringLiteral("download_size"),
                                QStringLiteral("build_type"), QStringLiteral("hardware_version")};
const QStringList SOFTWARE_KEYS{SW_VERSION, QStringLiteral("sw_link")};
const QString PLATFORM_NAME = QStringLiteral("Windows");

} // namespace

NewFirmwareChecker::NewFirmwareChecker(QObject *parent)
    : QObject(parent)
    , m_infoURL(UpdateServerSettings::infoUrl())
{
}

NewFirmwareChecker::~NewFirmwareChecker() = default;

void NewFirmwareChecker::start()
{
    m_downloader.disconnect(this);
    connect(&m_downloader, &FileDownloader::finished, this, &NewFirmwareChecker::on_InfoDownloaded);
    connect(&m_downloader, &FileDownloader::error, this, &NewFirmwareChecker::on_firmwareInfoDownloadedError);
    m_downloader.download(m_infoURL);
}

bool NewFirmwareChecker::isNewSoftwareAvailable() const
{
    return VersionString(m_softwareInfo.value(SW_VERSION)).greaterThan(VersionString(SOFTWARE_VERSION));
}

bool NewFirmwareChecker::isNewFirmwareAvailable() const
{
    return VersionString(m_firmwareInfo.value(CURRENT_VERSION))
        .greaterThan(VersionString(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY)));
}

bool NewFirmwareChecker::knowsLatestFirmware() const
{
    return VersionString(m_firmwareInfo.value(CURRENT_VERSION)).isValid();
}

bool NewFirmwareChecker::knowsLatestSoftware() const
{
    return VersionString(m_softwareInfo.value(SW_VERSION)).isValid();
}

void NewFirmwareChecker::downloadFirmware()
{
    m_downloader.disconnect(this);
    if (bundleFileName(m_firmwareInfo.value(CURRENT_VERSION)).isEmpty()) {
        // Nothing is fetched that could not be saved under a name of our own making.
        m_downloader.reset();
        QMetaObject::invokeMethod(this, &NewFirmwareChecker::error, Qt::QueuedConnection);
        return;
    }
    connect(&m_downloader, &FileDownloader::finished, this, &NewFirmwareChecker::on_firmwareDownloaded);
    connect(&m_downloader, &FileDownloader::error, this, &NewFirmwareChecker::on_firmwareDownloadedError);
    m_downloader.download(m_firmwareInfo.value(DOWNLOAD_LINK));
}

QString NewFirmwareChecker::bundleFileName(const QString &version)
{
    static const QRegularExpression plainVersion(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    if (!plainVersion.match(version).hasMatch())
        return QString();
    return QStringLiteral("v") + version + QStringLiteral(".brenmora");
}

void NewFirmwareChecker::on_InfoDownloaded(QByteArray data)
{
    if (readUpdateInfo(data))
        emit infoDownloaded(m_firmwareInfo, m_softwareInfo);
    else
        emit error();
}

void NewFirmwareChecker::on_firmwareInfoDownloadedError()
{
    emit error();
}

void NewFirmwareChecker::on_firmwareDownloaded(QByteArray data)
{
    const QString fileName = bundleFileName(m_firmwareInfo.value(CURRENT_VERSION));
    if (fileName.isEmpty() || !TextFile::writeBytes(fileName, data)) {
        emit error();
        return;
    }
    emit firmwareDownloaded();
}

void NewFirmwareChecker::on_firmwareDownloadedError()
{
    emit error();
}

// Elements are found by name at any depth. The software elements of our
// platform's "os" element are read in a run that expects one white-space
// token between them, as the published document has. Returns false, and
// keeps nothing, for a document that is not well-formed XML or declares entities.
bool NewFirmwareChecker::readUpdateInfo(const QByteArray &data)
{
    m_firmwareInfo.clear();
    m_softwareInfo.clear();
    QXmlStreamReader xml(data);
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
        // Refused before anything refers to them: a small document could expand to gigabytes.
        if (xml.isDTD() && !xml.entityDeclarations().isEmpty()) {
            xml.raiseError(QStringLiteral("The update information declares entities."));
            break;
        }
        if (!xml.isStartElement() || xml.name() == QLatin1String("updates"))
            continue;
        if (FIRMWARE_KEYS.contains(xml.name().toString())) {
            const QString key = xml.name().toString();
            xml.readNext();
            m_firmwareInfo[key] = xml.text().toString();
            xml.readNext();
        }
        if (xml.name() == QLatin1String("os") && xml.attributes().value(QLatin1String("name")) == PLATFORM_NAME) {
            xml.readNextStartElement();
            // An error stops the reader where it is, so it must stop the run too.
            while (!xml.hasError() && SOFTWARE_KEYS.contains(xml.name().toString())) {
                const QString key = xml.name().toString();
                xml.readNext();
                m_softwareInfo[key] = xml.text().toString();
                for (int token = 0; token < 3; ++token)
                    xml.readNext();
            }
        }
    }
    if (!xml.hasError())
        return true;
    // Nothing of a broken document is used.
    m_firmwareInfo.clear();
    m_softwareInfo.clear();
    return false;
}

} // namespace NewFirmwareChecker
