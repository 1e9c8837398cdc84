#pragma once

#include <QString>

class BrenmoraBundle;

namespace NewFirmwareChecker {

// What a downloaded bundle must carry to be of use: what start-up requires of
// the data folder ("master.vq" and the device description an unpack
// installs), and its firmware image, a whole Intel HEX file. A transfer cut
// between two sections is whole section by section and is caught here.
namespace BundleContents {

// Empty when the bundle, its sections read, carries all of it; else what it lacks.
QString whatIsMissing(const BrenmoraBundle &bundle);

} // namespace BundleContents

} // namespace NewFirmwareChecker
