#pragma once
// Where the stand-ins for per-user and per-machine settings live.

#include <string>

/// $XDG_CONFIG_HOME, or ~/.config when unset or empty.
std::string UserConfigFolder();
/// The first folder of $XDG_CONFIG_DIRS, or /etc/xdg when unset or empty.
std::string MachineConfigFolder();
/// The application profile that holds the recent list.
std::string ApplicationProfilePath();
