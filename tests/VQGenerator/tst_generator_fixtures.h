/*
 * Makes changed copies of a structure file for the generator tests. The text is read as one
 * string, passed through filters that drop whole structs, single fields or lines, and written to a
 * temporary folder whose path the generator then loads. The filters take and return text, so they
 * can be chained, and they recognise a struct by its header line with "Settings :".
 */
#pragma once

// Variants of the small structure fixture, written to a temporary folder.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace GeneratorFixtures {

inline QString fixturePath(const QString &name)
{
    return QFINDTESTDATA(QStringLiteral("fixtures/") + name);
}

inline QString readText(const QString &path)
{
    QFile file(path);
    // A missing file gives an empty text rather than an error, so a wrong fixture name shows up
    // only when the text is used.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

inline QString smallMaster()
{
    return readText(fixturePath(QStringLiteral("small_master.vq")));
}

inline QString writeFile(const QTemporaryDir &dir, const QString &name, const QString &text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
    return path;
}

// `what` is a quoted descriptive name or a struct kind.
inline bool isHeaderOf(const QString &line, const QString &what)
{
    if (!line.contains(QStringLiteral("Settings :")))
        return false;
    // A quoted name may stand anywhere in the header, while a kind must end it after a comma and a
    // space. The quotes keep "Lithium" from matching a longer name.
    return what.startsWith(QLatin1Char('"')) ? line.contains(what)
                                             : line.trimmed().endsWith(QStringLiteral(", ") + what);
}

// Drops every struct whose header names one of `headerWords`.
inline QString withoutStructs(const QString &text, const QStringList &headerWords)
{
    QStringList kept;
    bool dropping = false;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("Settings :"))) {
            dropping = false;
            for (const QString &word : headerWords)
                dropping = dropping || isHeaderOf(line, word);
        }
        // Runs before the closing brace ends the dropping, so the brace line goes together with
        // its struct.
        if (!dropping)
            kept << line;
        if (line.trimmed() == QLatin1String("}"))
            dropping = false;
    }
    return kept.join(QLatin1Char('\n'));
}

// Drops the field `name` from the struct with that quoted descriptive name.
inline QString withoutSetting(const QString &text, const QString &structName, const QString &name)
{
    // Matches the name after white space and before the semicolon, with or without an array size:
    // " bulk_I;" and " bulk_I[16];" match, " xbulk_I;" does not.
    const QRegularExpression field(QStringLiteral("\\s%1(\\[\\d*\\])?;").arg(name));
    QStringList kept;
    bool inside = false;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("Settings :")))
            inside = isHeaderOf(line, QLatin1Char('"') + structName + QLatin1Char('"'));
        if (!(inside && field.match(line).hasMatch()))
            kept << line;
    }
    return kept.join(QLatin1Char('\n'));
}

inline QString withoutLinesContaining(QString text, const QString &part)
{
    QStringList kept;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.contains(part))
            kept << line;
    }
    return kept.join(QLatin1Char('\n'));
}

} // namespace GeneratorFixtures
