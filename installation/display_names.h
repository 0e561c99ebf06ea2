#pragma once
// The rules a new code page's name meets: the name part of a display name, and what a line
// of the relations file can keep.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

/// Longest name, in bytes, whose display name still reads back whole from the relations
/// file and the recent list.
inline constexpr std::size_t kMaxNameLength = 240;

/// The name part of a display name: the text before the last "(" less the separating
/// character, trailing white space removed; nullopt when the name holds no "(".
std::optional<std::string> DisplayNameKey(const std::string& displayName);
/// True when `name` is the name part of one of `displayNames` (one without "(" counts as a
/// whole): a new code page may not take it.
bool IsNameTaken(const std::vector<std::string>& displayNames, const std::string& name);
/// True when the name holds a control character (below 0x20, or 0x7F), which a line of the
/// relations file cannot keep.
bool HasControlCharacter(const std::string& name);
