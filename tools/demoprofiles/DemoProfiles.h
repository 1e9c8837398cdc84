#pragma once

// The profiles the demo's simulated charger starts with: demoprofiles writes
// them into its memory and demosmoke expects to see them after a read.
namespace DemoProfiles {

// The settings each demo profile sets besides its title and description.
inline constexpr char CHARGE_CURRENT_SETTING[] = "bulk_I";
inline constexpr char NOMINAL_VOLTAGE_SETTING[] = "nominal_full_V";

struct DemoProfile
{
    const char *chemistry;
    const char *title;
    const char *description;
    double chargeCurrent;
    double nominalVoltage;
    bool isDefault;
};

inline constexpr DemoProfile PROFILES[] = {
    {"Lithium", "E-Bike 36V", "Commuter pack", 4.0, 36.0, true},
    {"Lithium", "Scooter 48V", "Folding scooter", 3.0, 48.0, false},
    {"Lead", "Golf Cart", "Flooded 24V bank", 6.0, 24.0, false},
    {"Nickel", "Drill Pack", "NiMH 14.4V", 1.5, 14.4, false},
};

} // namespace DemoProfiles
