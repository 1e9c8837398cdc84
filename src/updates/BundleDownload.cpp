#include "BundleDownload.h"

#include "BrenmoraBundle.h"
#include "BundleContents.h"
#include "VersionString.h"

#include <QSaveFile>
#include <QTextStream>

namespace NewFirmwareChecker {

namespace {

const qint64 COPY_BLOCK_SIZE = 64 * 1024;

} // namespace

BundleDownload::BundleDownload(const QString &destination, const QString &announcedVersion)
    : m_destination(destination)
    , m_announcedVersion(announcedVersion)
    // Not ending in ".brenmora", so the bundle loader never takes it for a bundle.
    , m_received(destination + QStringLiteral(".part-XXXXXX"))
{
}

bool BundleDownload::open()
{
    return m_received.open();
}

bool BundleDownload::commit()
{
    return m_received.flush() && isAnnouncedBundle() && replaceDestination();
}

// A captive portal's page, a cut transfer or another release than announced
// would otherwise become the bundle the program runs with. What the bundle is
// decides, not the size the update information gives.
bool BundleDownload::isAnnouncedBundle()
{
    BrenmoraBundle bundle(m_received.fileName());
    bundle.readHeader();
    // Without a VERSION line, the version is the one the loader takes from the saved name.
    const VersionString version(bundle.versionUnder(m_destination));
    QString refusal;
    if (!version.equalTo(VersionString(m_announcedVersion)))
        refusal = QStringLiteral("it is version %1, not %2").arg(version.getString(), m_announcedVersion);
    else if (!bundle.readSections())
        refusal = QStringLiteral("a section is cut or a line is too long");
    else if (const QString missing = BundleContents::whatIsMissing(bundle); !missing.isEmpty())
        refusal = QStringLiteral("it lacks %1").arg(missing);
    if (refusal.isEmpty())
        return true;
    QTextStream(stdout) << QStringLiteral("Refused downloaded bundle \"%1\": %2\n").arg(m_destination, refusal);
    return false;
}

// The old bundle is replaced in one step, so it is never seen half written.
bool BundleDownload::replaceDestination()
{
    QSaveFile destination(m_destination);
    if (!destination.open(QIODevice::WriteOnly) || !m_received.seek(0))
        return false;
    while (!m_received.atEnd()) {
        const QByteArray block = m_received.read(COPY_BLOCK_SIZE);
        if (block.isEmpty() || destination.write(block) != block.size())
            return false;
    }
    return destination.flush() && destination.commit();
}

} // namespace NewFirmwareChecker
