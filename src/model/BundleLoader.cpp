/*
 * Picks a bundle from the working directory and unpacks it there. loadBundle takes one from
 * selectBundle, which calls findBestBundle under a version limit that can only fall; that in turn
 * scans the directory with highestBelow and checks each candidate's contents. The chosen object is
 * handed over through m_found, while its version travels through GlobalValues, where selectBundle
 * reads it back.
 */
#include "BundleLoader.h"

#include "GlobalConstants.h"
#include "GlobalValues.h"
#include "VersionString.h"

#include <QDir>
#include <QTextStream>

const QString BundleLoader::NEW_BUNDLE = QStringLiteral("NEW_BUNDLE");
const QString BundleLoader::FIRST_LIMIT = QStringLiteral("999.999");
const QString BundleLoader::MIN_SOFTWARE_VERSION_KEY = QStringLiteral("MIN_SOFTWARE_VERSION_REQUIRED");

bool BundleLoader::loadBundle()
{
    // Read before the search, because findBestBundle overwrites the stored version with that of
    // the candidate it returns.
    const QString installedBefore = GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY);
    std::unique_ptr<BrenmoraBundle> bundle = selectBundle();
    if (!bundle)
        return false;
    if (unpackAndDelete(std::move(bundle)))
        return true;
    // The update check compares with it: a bundle that did not unpack is not installed.
    GlobalValues::setValue(GlobalValues::BUNDLE_VERSION_KEY, installedBefore);
    return false;
}

std::unique_ptr<BrenmoraBundle> BundleLoader::selectBundle()
{
    // The limit is exclusive, so a bundle of version 999.999 or above is not chosen. While it
    // still has this value, no bundle has been passed over for needing newer software.
    QString limit = FIRST_LIMIT;
    m_unusable.clear();
    for (;;) {
        const QString name = findBestBundle(limit);
        if (name.isEmpty())
            return nullptr;
        if (name == NEW_BUNDLE) {
            // Only the refused names are forgotten. A lowered limit stays, so a bundle that needs
            // newer software is not picked again.
            m_unusable.clear();
            continue;
        }

        // Any name that gets this far was returned together with a freshly set m_found, so the
        // pointer is not null.
        std::unique_ptr<BrenmoraBundle> bundle = std::move(m_found);
        bundle->readHeader();
        const VersionString found(GlobalValues::value(GlobalValues::BUNDLE_VERSION_KEY));
        const QString requiredSoftware = bundle->value(MIN_SOFTWARE_VERSION_KEY);

        // A header that names no minimum software version counts as outdated, whatever the
        // bundle's own version is.
        const bool outdated =
            found.lessThan(VersionString(GlobalConstants::MIN_BUNDLE_VERSION)) || requiredSoftware.isEmpty();
        if (outdated) {
            // Once a newer bundle was refused or passed over in this run, an
            // older one is not worth a question.
            if (limit != FIRST_LIMIT || !m_unusable.isEmpty() || !ask(m_hooks.askDownloadWhenOutdated))
                return nullptr;
            runUpdateDialog();
            continue;
        }

        if (VersionString(SOFTWARE_VERSION).lessThan(VersionString(requiredSoftware))) {
            if (limit == FIRST_LIMIT && m_hooks.showSoftwareUpdateRequired)
                m_hooks.showSoftwareUpdateRequired(found.getString(), VersionString(requiredSoftware));
            // If 1.010 needs newer software and 1.008 does not, the limit becomes 1.010 and the
            // next round finds 1.008. The changed limit also keeps the notice above from showing
            // twice.
            limit = found.getString();
            continue;
        }
        return bundle;
    }
}

QString BundleLoader::findBestBundle(const QString &limit)
{
    // Drops the candidate of an earlier round, so m_found is set only when this call returns a
    // bundle's name.
    m_found.reset();
    for (;;) {
        QString version;
        const QString name = highestBelow(limit, version);
        if (name.isEmpty())
            break;
        // Checked here once: what was checked is what the unpack writes. A file
        // that cannot be opened at all is no refused bundle: it stays a
        // candidate, outdated for want of a header.
        auto bundle = std::make_unique<BrenmoraBundle>(name);
        if (bundle->check() == BrenmoraBundle::Fitness::refused) {
            QTextStream(stdout) << QStringLiteral("Passed over bundle \"%1\": %2\n").arg(name, bundle->refusal());
            // highestBelow skips listed names, so each refusal removes one candidate and the loop
            // comes to an end.
            m_unusable << name;
            continue;
        }
        m_found = std::move(bundle);
        GlobalValues::setValue(GlobalValues::BUNDLE_VERSION_KEY, version);
        return name;
    }

    // Also reached when bundles exist but were all refused or lie at or above the limit.
    if (!ask(m_hooks.askDownloadWhenNoBundles))
        return QString();
    runUpdateDialog();
    return NEW_BUNDLE;
}

QString BundleLoader::highestBelow(const QString &limit, QString &version) const
{
    const QStringList entries = QDir(QStringLiteral("./"))
                                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                               QDir::Name | QDir::IgnoreCase);
    const VersionString upperLimit(limit);
    VersionString best(QStringLiteral("0"));
    QString bestName;
    for (const QString &name : entries) {
        if (!name.endsWith(QLatin1String(".brenmora")) || m_unusable.contains(name))
            continue;
        const VersionString candidate(BrenmoraBundle::bundleVersion(name));
        // Only a strictly greater version replaces the best, so among equal ones, such as 1.6 and
        // 1.006, the first in name order wins.
        if (candidate.isValid() && candidate.greaterThan(best) && candidate.lessThan(upperLimit)) {
            best = candidate;
            bestName = name;
        }
    }
    // A bundle whose version is "0" is never chosen.
    version = best.getString();
    return bestName;
}

bool BundleLoader::unpackAndDelete(std::unique_ptr<BrenmoraBundle> bundle)
{
    if (bundle->unpack()) {
        // A missing device description is reported but does not make the load fail.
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
