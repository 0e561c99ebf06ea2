#pragma once
// INI-file access with the argument lists of the Win32 profile functions.
// A null pointer stands for an absent argument. Results count characters copied,
// without the terminating zero.

#include <functional>
#include <string>
#include <vector>

unsigned GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                  char* buffer, unsigned capacity, const char* path);
bool WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* path);
unsigned GetPrivateProfileSectionA(const char* section, char* buffer, unsigned capacity,
                                   const char* path);
bool WritePrivateProfileSectionA(const char* section, const char* lines, const char* path);

/// The numbered readers, each value read as GetPrivateProfileStringA with `defaultValue` and
/// `capacity` reads it (capacity 0: whole values):
/// key `key` of sections `prefix` followed by first, first + 1 ... in decimal, up to the first
/// section that reads as the default (which is left out), at most `maxCount` values;
std::vector<std::string> GetPrivateProfileNumberedSections(const char* prefix, const char* key,
                                                           const char* defaultValue, unsigned first,
                                                           unsigned maxCount, unsigned capacity,
                                                           const char* path);
/// and keys first, first + 1 ... of `section`, `count` values, missing ones as the default.
std::vector<std::string> GetPrivateProfileNumberedKeys(const char* section, unsigned first,
                                                       unsigned count, const char* defaultValue,
                                                       unsigned capacity, const char* path);

/// The section names that GetPrivateProfileStringA with a null section lists, however many.
std::vector<std::string> ListPrivateProfileSections(const char* path);

enum class ProfileTextEdit { Written, Declined, Unreadable, WriteFailed };
/// Hands `edit` the whole text of the file as the profile functions hold it, changes not yet
/// flushed included; when `edit` returns true, the text it leaves is written atomically in
/// their place (Written), as a flush would write it. Declined when `edit` returns false,
/// Unreadable when the file exists but cannot be read; after either, and after WriteFailed,
/// the held copy and the disk are as they were.
ProfileTextEdit EditPrivateProfileText(const char* path, const std::function<bool(std::string& text)>& edit);

/// `value` as it is to be written so that a read gives it back unchanged: a read drops edge
/// blanks and one pair of enclosing quotes, so such a value gets quotes of its own.
std::string QuotedProfileValue(const std::string& value);

/// Forgets the parsed copy of the file at `path` (every file when null), changes not yet
/// flushed included, so that the next access reads the file from disk.
void DropProfileCache(const char* path);
