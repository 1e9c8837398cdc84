#include "BundleDownload.h"

#include "BrenmoraBundle.h"
#include "GlobalConstants.h"

#include <QSaveFile>

namespace NewFirmwareChecker {

namespace {

const qint64 COPY_BLOCK_SIZE = 64 * 1024;

} // namespace

BundleDownload::BundleDownload(const QString &destination, const QString &announcedVersion, qint64 announcedSize)
    : m_destination(destination)
    , m_announcedVersion(announcedVersion)
    , m_announcedSize(announcedSize)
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
// would otherwise become the bundle the program runs with.
bool BundleDownload::isAnnouncedBundle()
{
    if (m_announcedSize >= 0 && m_received.size() != m_announcedSize)
        return false;
    BrenmoraBundle bundle(m_received.fileName());
    bundle.readHeader();
    // A bundle cut before its first section has nothing whole to offer.
    return bundle.value(GlobalConstants::VERSION_KEY) == m_announcedVersion
           && BrenmoraBundle::wholeSectionCount(m_received.fileName()) > 0;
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
