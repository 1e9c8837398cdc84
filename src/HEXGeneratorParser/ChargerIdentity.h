#pragma once

#include <memory>
#include <vector>

namespace HParser {
class Generator;
class StructSettings;
}

namespace HEXGeneratorParser {

// The version, hardware-version and barcode structs of the last charger read,
// kept as copies so that they outlive a reload of the structure files: a
// charger whose profile memory was erased holds none of its own.
class ChargerIdentity
{
public:
    ChargerIdentity();
    ~ChargerIdentity();
    ChargerIdentity(const ChargerIdentity &) = delete;
    ChargerIdentity &operator=(const ChargerIdentity &) = delete;

    // Copies the identity structs the generator holds now.
    void remember(const HParser::Generator *generator);
    bool isKnown() const { return !m_structs.empty(); }
    void forget();
    // The generator's identity structs take the remembered values.
    void applyTo(HParser::Generator *generator) const;

private:
    std::vector<std::unique_ptr<HParser::StructSettings>> m_structs;
};

} // namespace HEXGeneratorParser
