#pragma once
// Where the installation is: the paths and the language the registry hives name, read once
// at the start of a run.

#include "installation/result.h"

#include <string>

namespace installation {

/// The capacity of a path setting, its terminating zero included: a longer one is refused.
inline constexpr unsigned kPathCapacity = 260;

struct Settings {
    std::string relationsPath;
    std::string tablesPath;
    /// Empty when the hives name none, or one that does not fit its buffer.
    std::string languageSuffix;
};

/// Reads the settings of the current user (or the machine's, as the hives decide). Fails with
/// message 591 (the value, its length and the limit) when a path is too long, 504 (what is
/// wrong with the hives) when no tables store is named. A missing relations path or
/// language is no failure here: the relations path then reads as a file without code pages,
/// and the language is asked for where the interface library is loaded.
Result ReadSettings(Settings& settings);

} // namespace installation
