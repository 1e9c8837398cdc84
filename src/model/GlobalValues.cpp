/*
 * Keeps named values as text in one in-memory map. The number accessors convert to and from that
 * text, so they share their keys with the plain ones.
 */
#include "GlobalValues.h"

#include <QMap>

const QString GlobalValues::BUNDLE_VERSION_KEY = QStringLiteral("bundle_version");

namespace {

QMap<QString, QString> &values()
{
    static QMap<QString, QString> map;
    return map;
}

} // namespace

void GlobalValues::setValue(const QString &key, const QString &value)
{
    values().insert(key, value);
}

QString GlobalValues::value(const QString &key)
{
    return values().value(key);
}

void GlobalValues::setDouble(const QString &key, double value)
{
    // Digits past the sixth are lost: 0.1234567 is stored as 0.123457.
    setValue(key, QString::number(value, 'g', 6));
}

double GlobalValues::doubleValue(const QString &key)
{
    return value(key).toDouble();
}

void GlobalValues::setLongLong(const QString &key, qint64 value)
{
    setValue(key, QString::number(value));
}

qint64 GlobalValues::longLongValue(const QString &key)
{
    return value(key).toLongLong(nullptr, 10);
}
