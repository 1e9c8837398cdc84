#pragma once

class QWidget;

namespace UploadDownload {

// The box that tells why the image read from the charger could not be
// imported, by its import code (ImportProfiles::ImportCode).
void showImportFailure(QWidget *parent, int code);

} // namespace UploadDownload
