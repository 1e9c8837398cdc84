#pragma once

#include "ImportCode.h"

class QWidget;

namespace UploadDownload {

// The box that tells why the image read from the charger could not be
// imported; a code it does not know gets the generic box.
void showImportFailure(QWidget *parent, ImportProfiles::ImportCode code);

} // namespace UploadDownload
