#include "TestSupport.h"

#include <QFile>

namespace TestSupport {

QString sourceDataDir() { return QStringLiteral(BRENMORA_SOURCE_DATA_DIR); }
QString buildDataDir() { return QStringLiteral(BRENMORA_BUILD_DATA_DIR); }
QString toolsDir() { return QStringLiteral(BRENMORA_TOOLS_DIR); }

QString fatalConditionOf(const std::function<void()> &action)
{
    Fatal::ScopedThrowingHandler throwing;
    try {
        action();
    } catch (const Fatal::Error &error) {
        return error.condition();
    }
    return QString();
}

qint64 bytesReadBy(qint64 pid)
{
    QFile io(QStringLiteral("/proc/%1/io").arg(pid == 0 ? QStringLiteral("self") : QString::number(pid)));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

} // namespace TestSupport
