#pragma once

#include <QByteArray>
#include <QSet>

#include <vector>

namespace UploadDownload {

// Tells a line a program prints from one it printed lately, in bounded
// memory: it remembers hashes of the last `remembered` different lines, not
// the lines, so a flood of new lines costs no more than a few.
class RecentLines
{
public:
    static constexpr int remembered = 1024;

    // True when the line is none of the last lines remembered; it is remembered from now on.
    bool isNew(const QByteArray &line);

private:
    std::vector<uint> m_order;
    QSet<uint> m_hashes;
    int m_oldest = 0;
};

} // namespace UploadDownload
