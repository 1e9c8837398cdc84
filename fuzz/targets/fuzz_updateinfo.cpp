// The update-information document as the maker's server sends it: read by
// the update checker, then compared with this program and the bundle.
#include "FuzzSupport.h"
#include "NewFirmwareChecker.h"

#include <QMetaObject>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    NewFirmwareChecker::NewFirmwareChecker checker;
    QMap<QString, QString> firmwareInfo;
    QObject::connect(&checker, &NewFirmwareChecker::NewFirmwareChecker::infoDownloaded,
                     [&firmwareInfo](QMap<QString, QString> firmware) { firmwareInfo = firmware; });
    // As the downloader hands the document over.
    QMetaObject::invokeMethod(&checker, "on_InfoDownloaded", Qt::DirectConnection,
                              Q_ARG(QByteArray, FuzzSupport::bytesOf(data, size)));
    checker.isNewSoftwareAvailable();
    checker.isNewFirmwareAvailable();
    checker.knowsLatestFirmware();
    checker.knowsLatestSoftware();
    const QString bundleName = NewFirmwareChecker::NewFirmwareChecker::bundleFileName(
        firmwareInfo.value(QStringLiteral("current_version")));
    if (bundleName.contains(QLatin1Char('/')) || bundleName.contains(QLatin1Char('\\')))
        FuzzSupport::finding("the bundle would be saved outside the data folder");
    return 0;
}
