#include "SectionNamePolicy.h"

#include "GlobalConstants.h"

#include <QRegularExpression>
#include <QStringList>

namespace SectionNamePolicy {
namespace {

// Device names Windows opens instead of a file, with any extension.
bool isReservedDeviceName(const QString &name)
{
    static const QRegularExpression device(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9]|CONIN\\$|CONOUT\\$)(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    return device.match(name).hasMatch();
}

// Names Windows treats as the same file as a protected one are compared without case.
bool isProtected(const QString &name)
{
    static const QStringList protectedNames{QStringLiteral("vrel.exe"), GlobalConstants::CONFIG_FILE_NAME};
    return protectedNames.contains(name, Qt::CaseInsensitive)
           || name.endsWith(QStringLiteral(".brenmora"), Qt::CaseInsensitive);
}

bool hasUnportableCharacter(const QString &name)
{
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || QStringLiteral("<>\"|?*").contains(c))
            return true;
    }
    return false;
}

} // namespace

QString refusalReason(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("empty name");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("not a file name");
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
        return QStringLiteral("has a directory or drive part");
    // Windows drops trailing dots and blanks, so "vrel.exe." would be "vrel.exe".
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        return QStringLiteral("ends in a dot or blank");
    // A short-name alias such as "V1010~1.BRE" could reach another file on Windows.
    if (name.contains(QLatin1Char('~')))
        return QStringLiteral("may alias another file");
    if (hasUnportableCharacter(name))
        return QStringLiteral("has a character no file name may hold");
    if (isReservedDeviceName(name))
        return QStringLiteral("reserved device name");
    if (isProtected(name))
        return QStringLiteral("would replace a file the program relies on");
    return QString();
}

} // namespace SectionNamePolicy
