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

/// The range of host code page numbers and base character sets (IBM's CCSIDs are 16 bits; 0
/// names none).
inline constexpr int kMinCodePageNumber = 1;
inline constexpr int kMaxCodePageNumber = 65535;
inline bool IsCodePageNumberInRange(long long number) {
    return number >= kMinCodePageNumber && number <= kMaxCodePageNumber;
}

/// True for a text of the digits 0 to 9 alone (not empty): what a number field takes.
bool IsWholeNumberText(const std::string& text);

/// A typed name without the white space at its two ends.
std::string TrimmedName(const std::string& name);

/// The name part of a display name: the text before the last "(" less the separating
/// character, trailing white space removed; nullopt when the name holds no "(".
std::optional<std::string> DisplayNameKey(const std::string& displayName);
/// True when `name` is the name part of one of `displayNames` (one without "(" counts as a
/// whole): a new code page may not take it.
bool IsNameTaken(const std::vector<std::string>& displayNames, const std::string& name);
/// True when the name holds a control character (below 0x20, or 0x7F), which a line of the
/// relations file cannot keep.
bool HasControlCharacter(const std::string& name);
