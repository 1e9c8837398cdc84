#pragma once

// A limit the environment may change, as tests do to make it short.
namespace EnvironmentSetting {

// The variable's value when it is a positive whole number, else the fallback.
int milliseconds(const char *variable, int fallback);

} // namespace EnvironmentSetting
