#include "NewFirmwareChecker.h"

#include "GlobalConstants.h"
#include "GlobalValues.h"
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
const QString DOWNLOAD_SIZE = QStringLiteral("download_size");
const QString SW_VERSION = QStringLiteral("sw_version");
const QStringList FIRMWARE_KEYS{CURRENT_VERSION, DOWNLOAD_LINK, DOWNLOAD_SIZE,
                                QStringLiteral("build_type"), QStringLiteral("hardware_version")};
const QStringList SOFTWARE_KEYS{SW_VERSION, QStringLiteral("sw_link")};
const QString PLATFORM_NAME = QStringLiteral("Windows");

} // namespace

const qint64 NewFirmwareChecker::INFO_SIZE_LIMIT = 64 * 1024;
const qint64 NewFirmwareChecker::BUNDLE_SIZE_LIMIT = GlobalConstants::BUNDLE_SIZE_LIMIT;
const int NewFirmwareChecker::VERSION_LENGTH_LIMIT = 32;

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
    m_downloader.download(m_infoURL, INFO_SIZE_LIMIT);
}

bool NewFirmwareChecker::isNewSoftwareAvailable() const
{
    return VersionString(latestSoftwareVersion()).greaterThan(VersionString(SOFTWARE_VERSION));
}

bool NewFirmwareChecker::isNewFirmwareAvailable() const
{
    return VersionString(latestFirmwareVersion())
        .greaterThan(VersionString(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY)));
}

bool NewFirmwareChecker::knowsLatestFirmware() const
{
    return VersionString(latestFirmwareVersion()).isValid();
}

bool NewFirmwareChecker::knowsLatestSoftware() const
{
    return VersionString(latestSoftwareVersion()).isValid();
}

QString NewFirmwareChecker::latestFirmwareVersion() const
{
    return m_firmwareInfo.value(CURRENT_VERSION).trimmed();
}

QString NewFirmwareChecker::latestSoftwareVersion() const
{
    return m_softwareInfo.value(SW_VERSION).trimmed();
}

void NewFirmwareChecker::downloadFirmware()
{
    m_downloader.disconnect(this);
    m_downloader.reset();
    m_bundle.reset();
    const QString version = latestFirmwareVersion();
    const QString fileName = bundleFileName(version);
    // Nothing is fetched that could not be saved under a name of our own making,
    // or kept. The announced size is only a note; what arrives is judged by what it is.
    if (fileName.isEmpty() || announcedBundleSize() > BUNDLE_SIZE_LIMIT) {
        failLater();
        return;
    }
    m_bundle = std::make_unique<BundleDownload>(fileName, version);
    if (!m_bundle->open()) {
        m_bundle.reset();
        failLater();
        return;
    }
    connect(&m_downloader, &FileDownloader::finished, this, &NewFirmwareChecker::on_firmwareDownloaded);
    connect(&m_downloader, &FileDownloader::error, this, &NewFirmwareChecker::on_firmwareDownloadedError);
    m_downloader.download(m_firmwareInfo.value(DOWNLOAD_LINK), BUNDLE_SIZE_LIMIT, m_bundle->file());
}

// The announced size where it is a plain byte count, else -1. It only keeps a
// download past the limit from starting: "1" may mean kilobytes, "0" that the
// size is not known.
qint64 NewFirmwareChecker::announcedBundleSize() const
{
    bool isNumber = false;
    const qint64 size = m_firmwareInfo.value(DOWNLOAD_SIZE).trimmed().toLongLong(&isNumber);
    return isNumber && size >= 0 ? size : -1;
}

void NewFirmwareChecker::failLater()
{
    QMetaObject::invokeMethod(this, &NewFirmwareChecker::error, Qt::QueuedConnection);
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
    if (readUpdateInfo(data) && hasPlausibleVersions()) {
        emit infoDownloaded(m_firmwareInfo, m_softwareInfo);
        return;
    }
    m_firmwareInfo.clear();
    m_softwareInfo.clear();
    emit error();
}

void NewFirmwareChecker::on_firmwareInfoDownloadedError()
{
    emit error();
}

// Versions are shown to the user; a text longer than any real version is
// not the maker's document.
bool NewFirmwareChecker::hasPlausibleVersions() const
{
    return latestFirmwareVersion().size() <= VERSION_LENGTH_LIMIT
           && latestSoftwareVersion().size() <= VERSION_LENGTH_LIMIT;
}

// The bytes went to the bundle download as they came.
void NewFirmwareChecker::on_firmwareDownloaded(QByteArray)
{
    const bool saved = m_bundle && m_bundle->commit();
    m_bundle.reset();
    if (saved)
        emit firmwareDownloaded();
    else
        emit error();
}

void NewFirmwareChecker::on_firmwareDownloadedError()
{
    m_bundle.reset();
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
