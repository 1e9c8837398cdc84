#pragma once

// Environment variables shared by the simulated charger and whoever drives it.
namespace SimulatorEnvironment {

// Folder holding the simulated charger: memory, mode, firmware version, faults.
inline constexpr char STATE_VARIABLE[] = "BRENMORA_SIM_STATE";
// File to which every flasher call is appended, one JSON object per line.
inline constexpr char CALL_LOG_VARIABLE[] = "BRENMORA_SIM_CALL_LOG";
// Pause between the firmware run's writes, in milliseconds (default 20).
inline constexpr char STEP_VARIABLE[] = "BRENMORA_SIM_STEP_MS";
// Longest a hang or a stall lasts before the flasher gives up, in seconds (default 120).
inline constexpr char HANG_LIMIT_VARIABLE[] = "BRENMORA_SIM_HANG_LIMIT_S";

} // namespace SimulatorEnvironment
