#pragma once

#include <QString>

// A bundle may come from the web, so its sections may only create plain files
// directly in the data folder, and never one the program runs or relies on.
namespace SectionNamePolicy {

// Empty when the name is acceptable, else why it is refused.
QString refusalReason(const QString &name);

inline bool isAcceptable(const QString &name) { return refusalReason(name).isEmpty(); }

} // namespace SectionNamePolicy
