#pragma once
// Typed helpers over the profile functions for the relations file.

#include <string>
#include <vector>

namespace relations {

inline constexpr const char* kNoMoreMarker = "NoMore";
inline constexpr const char* kErrorMarker = "Error";
inline constexpr const char* kCodePageListSection = "CodePage";
inline constexpr unsigned kValueCapacity = 260;

/// "CodePage." followed by the number.
std::string CodePageSection(int number);

/// One value, cut to capacity - 1 characters; `defaultValue` when missing.
std::string ReadValue(const char* path, const std::string& section, const std::string& key,
                      const char* defaultValue, unsigned capacity = kValueCapacity);
/// One value, however long.
std::string ReadWholeValue(const char* path, const std::string& section, const std::string& key,
                           const char* defaultValue);
void WriteValue(const char* path, const std::string& section, const std::string& key,
                const std::string& value);
/// Removes one key, or the whole section when `key` is empty.
void Remove(const char* path, const std::string& section, const std::string& key = {});
/// Gives each section of `targets` the key lines of the section at the same place in
/// `sources`, as it was before the call.
void CopySections(const char* path, const std::vector<std::string>& targets,
                  const std::vector<std::string>& sources);
/// Writes every pending change to disk; false when the file could not be written.
bool Flush(const char* path);

} // namespace relations
