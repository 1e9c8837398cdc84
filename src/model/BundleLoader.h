#pragma once

#include "BrenmoraBundle.h"
#include "BundleLoaderHooks.h"

#include <QString>
#include <QStringList>

#include <memory>

// Chooses the newest bundle in the working directory that suits this program
// and unpacks it there; asks the user (through the hooks) when none suits.
class BundleLoader
{
public:
    static const QString NEW_BUNDLE;
    static const QString FIRST_LIMIT;
    static const QString MIN_SOFTWARE_VERSION_KEY;

    void setHooks(BundleLoaderHooks hooks) { m_hooks = std::move(hooks); }

    // True only when a bundle was chosen and unpacked. An unpack that fails
    // puts "bundle_version" back as it was before.
    bool loadBundle();
    // The chosen bundle with its header and sections read, or none.
    std::unique_ptr<BrenmoraBundle> selectBundle();
    // The file name of the best bundle below `limit` that can be used as it
    // lies, NEW_BUNDLE after the user was offered a download, or empty text.
    // The version of a bundle found is stored as "bundle_version".
    QString findBestBundle(const QString &limit);
    // Tells the user through the hooks when the bundle lacks a device description.
    bool unpackAndDelete(std::unique_ptr<BrenmoraBundle> bundle);

private:
    // The bundle of the highest version below `limit`, passing over those found unusable.
    QString highestBelow(const QString &limit, QString &version) const;
    bool ask(const std::function<bool()> &question) const { return question && question(); }
    void runUpdateDialog() const;

    BundleLoaderHooks m_hooks;
    // Bundles of this selection that the check refused (cut short, a line no
    // real bundle has, larger than any download, not a plain file, no device
    // description within its bound); a download may replace them, so they are
    // looked at again after one.
    QStringList m_unusable;
    // The last bundle the search found, checked.
    std::unique_ptr<BrenmoraBundle> m_found;
};
