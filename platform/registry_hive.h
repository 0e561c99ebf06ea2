#pragma once
// The registry stand-in: each root is one file in the Windows .reg text format, so settings
// move to and from Windows with the usual tools.
//   HKEY_CURRENT_USER   $XDG_CONFIG_HOME/tavex/registry.reg
//   HKEY_LOCAL_MACHINE  <first folder of $XDG_CONFIG_DIRS>/tavex/registry.reg
// Key and value names compare without regard to case. A hive is read afresh on every call,
// so an edit made while the program runs is seen by the next read.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class RegistryRoot { CurrentUser, LocalMachine };

struct RegistryValue {
    enum Type { String, ExpandString, Binary, Dword, Other };
    Type type = String;
    /// String: the text without its terminating zero, as local 8-bit (UTF-8) bytes.
    /// Every other type: the raw bytes (Dword: four bytes, least significant first;
    /// ExpandString: UTF-16LE as exports write it).
    std::string data;
    /// The number of a Dword value.
    uint32_t dword = 0;
    /// The number n of an Other value written as hex(n):.
    uint32_t otherType = 0;
};

/// The file that stands for the root.
std::string RegistryHivePath(RegistryRoot root);

/// The value `valueName` ("" for the default value) of `key`, a path below the root such as
/// "Software\\Tavex\\Orrin"; nothing when the hive, the key or the value is missing.
std::optional<RegistryValue> ReadRegistryValue(RegistryRoot root, const std::string& key,
                                               const std::string& valueName);
/// Whether the key is present, named by a key line of its own or of one of its subkeys.
bool RegistryKeyExists(RegistryRoot root, const std::string& key);
/// "path: reason" for each hive file that is there but no regular file, and so reads as
/// empty (one a line); empty when there is none.
std::string RegistryHiveProblems();

/// The name of the root as .reg files write it, "HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE".
const char* RegistryRootName(RegistryRoot root);

/// The text of a "Windows Registry Editor Version 5.00" hive (8-bit, CR LF) that holds one
/// key of `root` with these values in this order. Refuses (false, `hiveText` untouched) a
/// String holding a line end or a zero byte, which the quoted form cannot carry, and an
/// Other value numbered 2, which would read back as ExpandString.
bool RegistryHiveText(RegistryRoot root, const std::string& key,
                      const std::vector<std::pair<std::string, RegistryValue>>& values,
                      std::string& hiveText);
/// Replaces the file at `path` with the hive of RegistryHiveText; makes the folder. False,
/// and the file untouched, when the text is refused or could not be written.
bool WriteRegistryHive(const std::string& path, RegistryRoot root, const std::string& key,
                       const std::vector<std::pair<std::string, RegistryValue>>& values);
