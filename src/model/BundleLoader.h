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

    // True only when a bundle was chosen and unpacked; only then does
    // "bundle_version" name it.
    bool loadBundle();
    // The chosen bundle with its header and sections read, or none.
    std::unique_ptr<BrenmoraBundle> selectBundle();
    // The file name of the best bundle below `limit`, other than those passed
    // over, NEW_BUNDLE after the user was offered a download, or empty text.
    QString findBestBundle(const QString &limit, const QStringList &passedOver = QStringList());
    // Tells the user through the hooks when the bundle lacks a device description.
    bool unpackAndDelete(std::unique_ptr<BrenmoraBundle> bundle);

private:
    bool ask(const std::function<bool()> &question) const { return question && question(); }
    void runUpdateDialog() const;

    BundleLoaderHooks m_hooks;
    // The version of the last bundle found by the search.
    QString m_foundVersion;
};
