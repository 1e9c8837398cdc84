/*
 * Owns the struct templates of one settings-structure file and gives access to them by kind. A
 * single table ties each kind but the chemistries to its header name and its member, and lookup,
 * filing, moving and copying loop over it. The vector holds the ownership; the kind members and
 * the chemistry list are plain pointers into it and must change together with it.
 */
#include "Structure.h"

#include "StructSettings.h"

#include <QHash>

#include <utility>

namespace HParser {

namespace {

const char *const chemistryKind = "chemistry";

} // namespace

// A new row also needs the larger array size in the declaration. Names are compared exactly, case
// included.
const std::array<SingleStructKind, 7> Structure::singleKinds = {{
    {StructKind::globalSettings, "global_settings", &Structure::globalSettings},
    {StructKind::profileStats, "profile_stats", &Structure::profileStats},
    {StructKind::globalStats, "global_stats", &Structure::globalStats},
    {StructKind::version, "version", &Structure::versionInfo},
    {StructKind::pageCounter, "page_counter", &Structure::pageCounter},
    {StructKind::hwVersion, "hw_version", &Structure::hardwareVersion},
    {StructKind::barcode, "barcode", &Structure::barcodeStruct},
}};

Structure::Structure(Structure &&other) noexcept
{
    *this = std::move(other);
}

Structure &Structure::operator=(Structure &&other) noexcept
{
    // Destroys the structs held until now, so pointers to them end here. The incoming structs keep
    // their addresses, which leaves the raw pointers taken over below valid.
    all = std::exchange(other.all, {});
    chemistrySettings = std::exchange(other.chemistrySettings, {});
    for (const SingleStructKind &single : singleKinds)
        this->*single.member = std::exchange(other.*single.member, nullptr);
    profileStartAddress = std::exchange(other.profileStartAddress, 0);
    masterFile = std::exchange(other.masterFile, false);
    return *this;
}

// Defined here because unique_ptr needs the complete StructSettings to delete it, and the header
// only declares that type.
Structure::~Structure() = default;

QStringList Structure::kindNames()
{
    QStringList names;
    for (const SingleStructKind &single : singleKinds)
        names << QLatin1String(single.name);
    return names << QLatin1String(chemistryKind);
}

StructSettings *Structure::ofKind(StructKind kind) const
{
    for (const SingleStructKind &single : singleKinds) {
        if (single.kind == kind)
            return this->*single.member;
    }
    return nullptr;
}

void Structure::place(std::unique_ptr<StructSettings> parsed)
{
    const QString kind = parsed->getStructType();
    if (kind == QLatin1String(chemistryKind)) {
        chemistrySettings.append(parsed.get());
    } else {
        for (const SingleStructKind &single : singleKinds) {
            // A later struct of the same kind takes over the member; the earlier one stays owned
            // by the vector.
            if (kind == QLatin1String(single.name))
                this->*single.member = parsed.get();
        }
    }
    // Comes last, since parsed is null once moved. A struct of unknown kind is kept here too,
    // without a kind pointing at it.
    all.push_back(std::move(parsed));
}

Structure Structure::copy() const
{
    Structure copied;
    copied.profileStartAddress = profileStartAddress;
    copied.masterFile = masterFile;
    QHash<const StructSettings *, StructSettings *> copies;
    copies.reserve(int(all.size()));
    for (const std::unique_ptr<StructSettings> &original : all) {
        std::unique_ptr<StructSettings> clone(original->clone());
        // Leaves the copy at its defaults; current values of the original are not carried over.
        clone->initialize();
        copies.insert(original.get(), clone.get());
        copied.all.push_back(std::move(clone));
    }
    // A null member is not in the hash and maps to null, so a kind the file lacks stays absent in
    // the copy.
    const auto copyOf = [&copies](const StructSettings *original) { return copies.value(original); };
    for (const SingleStructKind &single : singleKinds)
        copied.*single.member = copyOf(this->*single.member);
    for (const StructSettings *chemistry : chemistrySettings)
        copied.chemistrySettings.append(copyOf(chemistry));
    return copied;
}

} // namespace HParser
