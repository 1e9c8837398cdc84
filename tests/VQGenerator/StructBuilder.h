/*
 * Turns field lines into StructSettings objects, so that a test can state a struct as a few
 * strings. number() writes one such line, unprepared() parses the lines and fills both setting
 * lists, and prepared() also runs initialize(). namesOf() reduces a list of settings to names,
 * which makes its order easy to compare.
 */
#pragma once

#include "StructSetting.h"
#include "StructSettings.h"

#include <QStringList>

#include <memory>

// Builds prepared structs from field lines for the settings-model tests.
namespace StructBuilder {

// A number field line; `basic` false makes a setting that holds its default.
inline QString number(const QString &name, const QString &min, const QString &max, const QString &decimals,
                      const QString &defaultValue, bool basic = true, const QString &order = QStringLiteral("0"))
{
    // The name also serves as export name and, in upper case, as label. number("a", "0", "9", "1",
    // "5") gives: int a; // num, auto, 0, 9, x1, 1, "A label", "u", "a", 5, 0, basic.
    return QStringLiteral("int %1; // num, auto, %2, %3, x1, %4, \"%5 label\", \"u\", \"%1\", %6, %7, %8")
        .arg(name, min, max, decimals, name.toUpper(), defaultValue, order,
             basic ? QStringLiteral("basic") : QStringLiteral("advanced"));
}

// Stops before initialize(), for tests that need the state ahead of it or want to call it
// themselves.
inline std::unique_ptr<HParser::StructSettings> unprepared(const QStringList &lines,
                                                           const QString &name = QStringLiteral("Lithium"),
                                                           const QString &kind = QStringLiteral("chemistry"))
{
    auto structSettings = std::make_unique<HParser::StructSettings>();
    structSettings->setDescriptiveName(name);
    structSettings->setStructType(kind);
    QList<HParser::StructSetting *> settings;
    for (const QString &line : lines)
        settings << new HParser::StructSetting(line);
    structSettings->setSettingsList(settings);
    // Sorts the same setting objects that the first list holds; no second set is created.
    structSettings->setSortedSettingsList(HParser::StructSettings::sortByOrder(settings));
    return structSettings;
}

inline std::unique_ptr<HParser::StructSettings> prepared(const QStringList &lines,
                                                         const QString &name = QStringLiteral("Lithium"),
                                                         const QString &kind = QStringLiteral("chemistry"))
{
    auto structSettings = unprepared(lines, name, kind);
    // Comes last, once both lists are set.
    structSettings->initialize();
    return structSettings;
}

inline QStringList namesOf(const QList<HParser::StructSetting *> &settings)
{
    QStringList names;
    for (const HParser::StructSetting *setting : settings)
        names << setting->name();
    return names;
}

} // namespace StructBuilder
