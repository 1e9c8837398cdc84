#pragma once

#include <QList>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

namespace HParser {

class StructSettings;

// The kinds of struct a settings-structure file declares.
enum class StructKind { globalSettings, profileStats, globalStats, version, pageCounter, hwVersion, barcode, chemistry };

struct Structure;

// A kind of which a structure holds one struct: its name in a struct header and its place.
struct SingleStructKind {
    StructKind kind;
    const char *name;
    StructSettings *Structure::*member;
};

// What one settings-structure file declares: the profile start address, whether it is
// the master file, and one struct template per kind (the chemistries as a list). It owns
// its structs; moved, never copied.
struct Structure {
    Structure() = default;
    // The moved-from structure is left empty.
    Structure(Structure &&other) noexcept;
    Structure &operator=(Structure &&other) noexcept;
    Structure(const Structure &) = delete;
    Structure &operator=(const Structure &) = delete;
    ~Structure();

    // Every kind but the chemistries, in the order a struct is looked up by name.
    static const std::array<SingleStructKind, 7> singleKinds;
    // Every kind's name in a struct header.
    static QStringList kindNames();
    // The struct of a single kind; none for the chemistries.
    StructSettings *ofKind(StructKind kind) const;

    StructSettings *globalSettings = nullptr;
    QList<StructSettings *> chemistrySettings;
    StructSettings *globalStats = nullptr;
    StructSettings *profileStats = nullptr;
    StructSettings *pageCounter = nullptr;
    StructSettings *versionInfo = nullptr;
    StructSettings *hardwareVersion = nullptr;
    StructSettings *barcodeStruct = nullptr;
    int profileStartAddress = 0;
    bool masterFile = false;
    // Every struct, in file order; the kinds point into these.
    std::vector<std::unique_ptr<StructSettings>> all;

    // Takes the struct and files it under its kind, if the kind is known.
    void place(std::unique_ptr<StructSettings> parsed);
    // Every struct cloned and prepared as a parse prepares it, in file order, the kinds
    // pointing at the copies.
    Structure copy() const;
};

} // namespace HParser
