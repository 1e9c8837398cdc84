#pragma once

#include <QList>
#include <QString>

// A dotted numeric version such as 1.006. Parts compare as integers from the
// left; an invalid text is lower than every valid version and equal to every
// other invalid one.
class VersionString
{
public:
    explicit VersionString(const QString &text = QString());

    QString getString() const { return m_text; }
    bool isValid() const { return m_valid; }
    QList<int> parts() const { return m_parts; }

    // -1, 0 or 1.
    int compare(const VersionString &other) const;
    bool lessThan(const VersionString &other) const { return compare(other) < 0; }
    bool greaterThan(const VersionString &other) const { return compare(other) > 0; }
    bool equalTo(const VersionString &other) const { return compare(other) == 0; }
    bool lessOrEqual(const VersionString &other) const { return compare(other) <= 0; }
    bool greaterOrEqual(const VersionString &other) const { return compare(other) >= 0; }

    // Writes "Version: " and each part followed by "|" to standard output.
    void print() const;

private:
    void parse();

    QString m_text;
    QList<int> m_parts;
    bool m_valid = false;
};
