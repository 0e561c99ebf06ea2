#pragma once
// Where the stand-ins for per-user and per-machine settings live.

#include <string>

/// $XDG_CONFIG_HOME, or ~/.config when unset or empty.
std::string UserConfigFolder();
/// $XDG_DATA_HOME, or ~/.local/share when unset, empty or not an absolute path (a relative
/// one would be written into the hive and read from another current folder later).
std::string UserDataFolder();
/// The first folder of $XDG_CONFIG_DIRS, or /etc/xdg when unset or empty.
std::string MachineConfigFolder();
/// The application profile that holds the recent list.
std::string ApplicationProfilePath();
