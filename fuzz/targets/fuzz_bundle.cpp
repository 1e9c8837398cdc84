// A bundle file in a data folder one level below a temporary root: its
// header read, chosen (or not) by the bundle loader beside an older bundle,
// and unpacked into the data folder, the firmware image renamed to its
// version. Nothing may appear outside the data folder, the flasher
// "vrel.exe", "config.txt" and the bundles there stay as they were, a bundle
// that is not whole is not unpacked, and one not unpacked changes nothing at all.
#include "BrenmoraBundle.h"
#include "BundleLoader.h"
#include "FuzzSupport.h"
#include "GlobalConstants.h"

#include <QDir>
#include <QFile>
#include <QMap>

namespace {

// What the data folder holds before every input, and must still hold after it.
const QMap<QString, QByteArray> &keptFiles()
{
    static const QMap<QString, QByteArray> files = {
        {QStringLiteral("vrel.exe"), QByteArrayLiteral("#!/bin/sh\nexit 0\n")},
        {GlobalConstants::CONFIG_FILE_NAME, QByteArrayLiteral("automatic_updates false\r\n")},
        {QStringLiteral("v1.007.brenmora"),
         QByteArrayLiteral("...\nVERSION = 1.007\nMIN_SOFTWARE_VERSION_REQUIRED = 1.100\n...\n"
                           "////// device_overwrite_profiles.txt //////\nkept\n\\\\\\ END FILE \\\\\\\n")},
    };
    return files;
}

const QString fuzzedBundle = QStringLiteral("fuzzed.brenmora");

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString dataFolder()
{
    return FuzzSupport::pathInFolder(QStringLiteral("data"));
}

// Back to the kept files alone.
void resetDataFolder()
{
    QDir data(dataFolder());
    for (const QString &name : data.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!keptFiles().contains(name) && !QFile::remove(data.filePath(name)))
            QDir(data.filePath(name)).removeRecursively();
    }
    for (auto kept = keptFiles().constBegin(); kept != keptFiles().constEnd(); ++kept) {
        if (contentsOf(data.filePath(kept.key())) != kept.value())
            FuzzSupport::writeFile(data.filePath(kept.key()), kept.value());
    }
}

// Every file of the data folder but the fuzzed bundle, with its bytes.
QMap<QString, QByteArray> dataFolderFiles()
{
    QMap<QString, QByteArray> files;
    QDir data(dataFolder());
    for (const QString &name : data.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (name != fuzzedBundle)
            files.insert(name, contentsOf(data.filePath(name)));
    }
    return files;
}

void checkNothingEscaped()
{
    const QStringList outside = QDir(FuzzSupport::folder())
                                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (outside != QStringList{QStringLiteral("data")})
        FuzzSupport::finding("the bundle created a file outside the data folder");
    QDir data(dataFolder());
    for (auto kept = keptFiles().constBegin(); kept != keptFiles().constEnd(); ++kept) {
        if (contentsOf(data.filePath(kept.key())) != kept.value())
            FuzzSupport::finding("the bundle changed a file the program relies on");
    }
}

// The bundle code works in the working directory.
void enterDataFolder()
{
    QDir(FuzzSupport::folder()).mkdir(QStringLiteral("data"));
    if (!QDir::setCurrent(dataFolder()))
        FuzzSupport::finding("no data folder to work in");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool entered = (enterDataFolder(), true);
    Q_UNUSED(entered)
    resetDataFolder();
    const QByteArray bundleBytes = FuzzSupport::bytesOf(data, size);
    if (!FuzzSupport::writeFile(fuzzedBundle, bundleBytes))
        return 0;

    BrenmoraBundle::bundleVersion(fuzzedBundle);
    BundleLoader().loadBundle();
    BrenmoraBundle bundle(fuzzedBundle);
    const QMap<QString, QByteArray> before = dataFolderFiles();
    const bool unpacked = bundle.unpack();
    if (!BrenmoraBundle(fuzzedBundle).readSections() && unpacked)
        FuzzSupport::finding("a bundle that is not whole was unpacked");
    if (!unpacked && dataFolderFiles() != before)
        FuzzSupport::finding("a bundle that was not unpacked changed the data folder");
    bundle.renameHexToVersion();

    if (contentsOf(fuzzedBundle) != bundleBytes)
        FuzzSupport::finding("unpacking changed the bundle itself");
    checkNothingEscaped();
    return 0;
}
