#pragma once
// Typed helpers over the profile functions for the relations file.

#include <string>
#include <vector>

namespace relations {

inline constexpr const char* kNoMoreMarker = "NoMore";
inline constexpr const char* kErrorMarker = "Error";
inline constexpr const char* kCodePageListSection = "CodePage";
inline constexpr unsigned kValueCapacity = 260;
inline constexpr const char* kCodePageSectionPrefix = "CodePage.";
/// The key of a code page's section naming what it is compared with.
inline constexpr const char* kReferenceKey = "Reference";

/// kCodePageSectionPrefix followed by the number.
std::string CodePageSection(int number);

/// One value, cut to capacity - 1 characters (capacity 0: whole); `defaultValue` when missing.
std::string ReadValue(const char* path, const std::string& section, const std::string& key,
                      const char* defaultValue, unsigned capacity = kValueCapacity);
/// `key` of [CodePage.first], [CodePage.first+1] ... up to the first section where it reads
/// as `defaultValue`, each cut as ReadValue cuts it.
std::vector<std::string> ReadNumberedSections(const char* path, const std::string& key,
                                              const char* defaultValue);
/// Keys first to first + count - 1 of [CodePage], missing ones as `defaultValue`, each cut
/// as ReadValue cuts it.
std::vector<std::string> ReadNumberedKeys(const char* path, int first, int count, const char* defaultValue,
                                          unsigned capacity = kValueCapacity);
/// Every key line of a section, however long, as the profile functions give them: each
/// followed by a zero byte, and one more zero at the end.
std::string ReadSection(const char* path, const std::string& section);
void WriteValue(const char* path, const std::string& section, const std::string& key,
                const std::string& value);
/// Replaces the key lines of a section by `lines`, given as ReadSection gives them.
void WriteSection(const char* path, const std::string& section, const std::string& lines);
/// Removes one key, or the whole section when `key` is empty.
void Remove(const char* path, const std::string& section, const std::string& key = {});
/// Writes every pending change to disk; false when the file could not be written.
bool Flush(const char* path);

} // namespace relations
