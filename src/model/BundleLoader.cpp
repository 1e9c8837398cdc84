#include "BundleLoader.h"

#include "GlobalConstants.h"
#include "GlobalValues.h"
#include "VersionString.h"

#include <QDir>
#include <QRegularExpression>
#include <QTextStream>

const QString BundleLoader::NEW_BUNDLE = QStringLiteral("NEW_BUNDLE");
const QString BundleLoader::FIRST_LIMIT = QStringLiteral("999.999");
const QString BundleLoader::MIN_SOFTWARE_VERSION_KEY = QStringLiteral("MIN_SOFTWARE_VERSION_REQUIRED");

bool BundleLoader::loadBundle()
{
    std::unique_ptr<BrenmoraBundle> bundle = selectBundle();
    if (!bundle)
        return false;
    const QString version = m_foundVersion;
    if (!unpackAndDelete(std::move(bundle)))
        return false;
    // Only a bundle in use may be called installed: the update check compares with it.
    GlobalValues::setValue(GlobalValues::BUNDLE_VERSION_KEY, version);
    return true;
}

std::unique_ptr<BrenmoraBundle> BundleLoader::selectBundle()
{
    QString limit = FIRST_LIMIT;
    // Bundles that cannot be used as they lie (cut short, or a line no real
    // bundle has) are passed over without a question, as one too new is; a
    // download may replace them, so they are looked at again after one.
    QStringList passedOver;
    for (;;) {
        const QString name = findBestBundle(limit, passedOver);
        if (name.isEmpty())
            return nullptr;
        if (name == NEW_BUNDLE) {
            passedOver.clear();
            continue;
        }

        auto bundle = std::make_unique<BrenmoraBundle>(name);
        bundle->readHeader();
        const VersionString found(m_foundVersion);
        const QString requiredSoftware = bundle->value(MIN_SOFTWARE_VERSION_KEY);

        const bool outdated =
            found.lessThan(VersionString(GlobalConstants::MIN_BUNDLE_VERSION)) || requiredSoftware.isEmpty();
        if (outdated) {
            // Once a newer bundle was refused in this run, an older one is not worth a question.
            if (limit != FIRST_LIMIT || !passedOver.isEmpty() || !ask(m_hooks.askDownloadWhenOutdated))
                return nullptr;
            runUpdateDialog();
            continue;
        }

        if (VersionString(SOFTWARE_VERSION).lessThan(VersionString(requiredSoftware))) {
            if (limit == FIRST_LIMIT && m_hooks.showSoftwareUpdateRequired)
                m_hooks.showSoftwareUpdateRequired(found.getString(), VersionString(requiredSoftware));
            limit = found.getString();
            continue;
        }

        // Read here once: what was checked is what the unpack writes.
        if (!bundle->readSections()) {
            passedOver << name;
            continue;
        }
        return bundle;
    }
}

QString BundleLoader::findBestBundle(const QString &limit, const QStringList &passedOver)
{
    static const QRegularExpression bundleName(QStringLiteral("\\.brenmora$"));
    const QStringList entries = QDir(QStringLiteral("./"))
                                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                               QDir::Name | QDir::IgnoreCase);
    const VersionString upperLimit(limit);
    VersionString best(QStringLiteral("0"));
    QString bestName;
    for (const QString &name : entries) {
        if (!bundleName.match(name).hasMatch() || passedOver.contains(name))
            continue;
        const VersionString version(BrenmoraBundle::bundleVersion(name));
        if (version.isValid() && version.greaterThan(best) && version.lessThan(upperLimit)) {
            best = version;
            bestName = name;
        }
    }

    if (best.equalTo(VersionString(QStringLiteral("0")))) {
        if (!ask(m_hooks.askDownloadWhenNoBundles))
            return QString();
        runUpdateDialog();
        return NEW_BUNDLE;
    }
    m_foundVersion = best.getString();
    return bestName;
}

bool BundleLoader::unpackAndDelete(std::unique_ptr<BrenmoraBundle> bundle)
{
    if (bundle->unpack()) {
        for (const QString &missing : bundle->missingSections()) {
            if (m_hooks.showMissingDeviceDescription)
                m_hooks.showMissingDeviceDescription(missing);
        }
        return true;
    }
    QTextStream(stdout) << "Could not parse Brenmora Bundle\n";
    return false;
}

void BundleLoader::runUpdateDialog() const
{
    if (m_hooks.runUpdateDialog)
        m_hooks.runUpdateDialog();
}
