#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace HParser {
class StructSettings;
}

namespace ImportProfiles {

// The order in which a struct's settings take their values (settings whose
// formulas name others after those others) and the element key of each. It
// follows from the struct's declarations alone.
class ValueTakeOrder
{
public:
    explicit ValueTakeOrder(const HParser::StructSettings *structSettings);

    int size() const { return m_positions.size(); }
    // Where in the declaration order the i-th setting to take its value stands.
    int position(int i) const { return m_positions.at(i); }
    // Its key in a parsed element.
    const QString &key(int i) const { return m_keys.at(i); }

private:
    QVector<int> m_positions;
    QStringList m_keys;
};

// The orders of one build, by chemistry. Within a build every struct of a
// chemistry is a copy of the same template, so all its profiles share one
// order: it is found once per chemistry, not per profile.
class ValueTakeOrders
{
public:
    // The order found for the chemistry's first struct.
    const ValueTakeOrder &orderFor(const QString &chemistry, const HParser::StructSettings *structSettings);

private:
    QHash<QString, ValueTakeOrder> m_orders;
};

} // namespace ImportProfiles
