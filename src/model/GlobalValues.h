#pragma once

#include <QString>

// Process-wide named texts; the bundle loader publishes "bundle_version" here.
// Only the GUI thread uses them.
class GlobalValues
{
public:
    GlobalValues() = delete;

    // The version of the bundle the bundle loader chose last.
    static const QString BUNDLE_VERSION_KEY;

    static void setValue(const QString &key, const QString &value);
    // Empty text for a key never stored.
    static QString value(const QString &key);

    // Stored in the general format with six significant digits.
    static void setDouble(const QString &key, double value);
    // 0 when the text is empty or not a number.
    static double doubleValue(const QString &key);

    static void setLongLong(const QString &key, qint64 value);
    // 0 when the text is empty or not a base-10 integer.
    static qint64 longLongValue(const QString &key);
};
