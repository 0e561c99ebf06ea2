/*
 * Derives the settings folders from environment variables, with fixed fallbacks, reading the
 * environment anew on each call and creating no folder.
 */
#include "platform/xdg_paths.h"

#include <cstdlib>

namespace {
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}
} // namespace

std::string UserConfigFolder() {
    std::string folder = environment("XDG_CONFIG_HOME");
    if (!folder.empty())
        return folder;
    return environment("HOME") + "/.config";
}

std::string UserDataFolder() {
    std::string folder = environment("XDG_DATA_HOME");
    if (!folder.empty() && folder.front() == '/')
        return folder;
    return environment("HOME") + "/.local/share";
}

std::string MachineConfigFolder() {
    std::string dirs = environment("XDG_CONFIG_DIRS");
    // Without a colon, find gives npos and substr keeps the whole text. "/a:/b" gives "/a", while
    // ":/b" gives an empty first entry and so the fallback.
    std::string first = dirs.substr(0, dirs.find(':'));
    return first.empty() ? std::string("/etc/xdg") : first;
}

std::string ApplicationProfilePath() { return UserConfigFolder() + "/tavex/cartela.ini"; }
