#pragma once
// Typed helpers over the profile functions for the relations file.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace relations {

inline constexpr const char* kNoMoreMarker = "NoMore";
inline constexpr const char* kErrorMarker = "Error";
inline constexpr const char* kCodePageListSection = "CodePage";
inline constexpr unsigned kValueCapacity = 260;
inline constexpr const char* kCodePageSectionPrefix = "CodePage.";

/// kCodePageSectionPrefix followed by the number.
std::string CodePageSection(int number);

/// One value, cut to capacity - 1 characters; `defaultValue` when missing.
std::string ReadValue(const char* path, const std::string& section, const std::string& key,
                      const char* defaultValue, unsigned capacity = kValueCapacity);
/// `key` of [CodePage.first], [CodePage.first+1] ... up to the first section where it reads
/// as `defaultValue`, at most `maxCount` values, each cut as ReadValue cuts it.
std::vector<std::string> ReadNumberedSections(const char* path, const std::string& key,
                                              const char* defaultValue, int first = 1,
                                              int maxCount = -1);
/// Keys first to first + count - 1 of [CodePage], missing ones as `defaultValue`; with
/// `whole`, however long, else cut as ReadValue cuts them.
std::vector<std::string> ReadNumberedKeys(const char* path, int first, int count,
                                          const char* defaultValue, bool whole = false);
/// The same keys, cut as ReadValue cuts them, handed to `take` one by one.
void ForEachNumberedKey(const char* path, int first, int count, const char* defaultValue,
                        const std::function<void(std::string_view)>& take);
void WriteValue(const char* path, const std::string& section, const std::string& key,
                const std::string& value);
/// WriteValue for each (key, value) of one section, in one call.
void WriteValues(const char* path, const std::string& section,
                 const std::vector<std::pair<std::string, std::string>>& values);
/// Removes one key, or the whole section when `key` is empty.
void Remove(const char* path, const std::string& section, const std::string& key = {});
/// Gives each section of `targets` the key lines of the section at the same place in
/// `sources`, as it was before the call.
void CopySections(const char* path, const std::vector<std::string>& targets,
                  const std::vector<std::string>& sources);
/// Takes code page `first` out of the [CodePage] list and the [CodePage.n] sections in one
/// pass (see RemovePrivateProfileNumberedEntry); false, with nothing changed, when the file
/// is not in the form that pass needs.
bool RemoveNumberedEntry(const char* path, int first, int last,
                         const std::function<bool(std::string_view, std::string&)>& rewrite);
/// Writes every pending change to disk; false when the file could not be written.
bool Flush(const char* path);

} // namespace relations
