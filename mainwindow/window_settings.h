#pragma once
// What the main window keeps between runs, in section [Window] of the application profile
// beside the recent list: its place and size, whether it was maximised, the Characters and
// Differences toggles and the direction shown.

#include <QRect>
#include <QString>

#include <optional>
#include <string>

struct WindowSettings {
    std::optional<QRect> geometry;  ///< the normal (not maximised) place and size
    bool maximized = false;
    std::optional<bool> characters;
    std::optional<bool> differences;
    std::optional<bool> ebcdicToAnsi;
};

/// Reads [Window] of the profile at `path`. A value that is not what it should be is left
/// out, and `problems` gets a line naming the file, the key and why.
WindowSettings ReadWindowSettings(const std::string& path, QString& problems);
/// Writes [Window] of the profile at `path` atomically; false when the file was not written.
bool WriteWindowSettings(const std::string& path, const WindowSettings& settings);
