/*
 * Filters repeated lines with a set of hashes for lookup and a ring that gives the order of
 * eviction.
 */
#include "RecentLines.h"

#include <QHash>

namespace UploadDownload {

bool RecentLines::isNew(const QByteArray &line)
{
    const uint hash = qHash(line);
    if (m_hashes.contains(hash))
        return false;
    if (int(m_order.size()) < remembered) {
        m_order.push_back(hash);
    } else {
        // With 1024 hashes held, the oldest makes room; a repeated line does not renew its hash's
        // age.
        m_hashes.remove(m_order[m_oldest]);
        m_order[m_oldest] = hash;
        m_oldest = (m_oldest + 1) % remembered;
    }
    m_hashes.insert(hash);
    return true;
}

} // namespace UploadDownload
