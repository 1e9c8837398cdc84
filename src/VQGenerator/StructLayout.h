#pragma once

#include <QList>

namespace HParser {

class StructSettings;

// The rules a struct's declaration keeps so that the profile image writer and
// reader can pack and unpack it. Checked when a structure file is loaded, so that
// no image ever meets a layout they cannot handle.
namespace StructLayout {

// Ends through Fatal::fail at the first broken rule, naming the struct and the setting.
void check(const StructSettings *structSettings);
// The image reader tells structs apart by their type numbers alone: no two may share one.
void checkTypeNumbers(const QList<const StructSettings *> &structs);

} // namespace StructLayout

} // namespace HParser
