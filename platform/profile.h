#pragma once
// INI-file access with the argument lists of the Win32 profile functions.
// A null pointer stands for an absent argument. Results count characters copied,
// without the terminating zero.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

unsigned GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                  char* buffer, unsigned capacity, const char* path);
bool WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* path);
unsigned GetPrivateProfileSectionA(const char* section, char* buffer, unsigned capacity,
                                   const char* path);
bool WritePrivateProfileSectionA(const char* section, const char* lines, const char* path);
/// Gives each section of `targets` the key lines that the section at the same place in
/// `sources` holds before the call, as WritePrivateProfileSectionA with what
/// GetPrivateProfileSectionA reads from the source would: many sections moved in one pass
/// over the text rather than one pass each. False when a target name cannot be written
/// (the others are).
bool CopyPrivateProfileSections(const std::vector<std::string>& targets,
                                const std::vector<std::string>& sources, const char* path);

/// WritePrivateProfileStringA(section, key, value, path) for each (key, value) in turn, with
/// one lookup of the section for them all. False when a pair cannot be written (the others
/// are).
bool WritePrivateProfileStrings(const char* section,
                                const std::vector<std::pair<std::string, std::string>>& values,
                                const char* path);

/// Takes entry `first` out of a numbered list in one pass: for each k from `first` to
/// `last - 1`, key k of `list` gets what rewrite(the value key k + 1 reads, out) appends to
/// `out` (false refuses), and section `prefix`k
/// gets the key lines of `prefix`(k + 1), as WritePrivateProfileStrings and
/// CopyPrivateProfileSections would; then key `last` and section `prefix``last` are removed.
/// False, with nothing changed, when the file is not in the plain form that pass needs (see
/// IniDocument::removeNumberedEntry); the caller then makes the changes with those calls.
bool RemovePrivateProfileNumberedEntry(const char* list, const char* prefix, unsigned first,
                                       unsigned last, const std::function<bool(std::string_view, std::string&)>& rewrite,
                                       const char* path);

/// The scans of numbered entries in one call each, every value as GetPrivateProfileStringA
/// with `defaultValue` and `capacity` reads it (capacity 0: whole values):
/// key `key` of sections `prefix` followed by first, first + 1 ... in decimal, up to the first
/// section that reads as the default (which is left out), at most `maxCount` values;
std::vector<std::string> GetPrivateProfileNumberedSections(const char* prefix, const char* key,
                                                           const char* defaultValue, unsigned first,
                                                           unsigned maxCount, unsigned capacity,
                                                           const char* path);
/// and keys first, first + 1 ... of `section`, `count` values, missing ones as the default;
std::vector<std::string> GetPrivateProfileNumberedKeys(const char* section, unsigned first,
                                                       unsigned count, const char* defaultValue,
                                                       unsigned capacity, const char* path);
/// the same values handed to `take` one by one, in order, each valid only during its call.
void ReadPrivateProfileNumberedKeys(const char* section, unsigned first, unsigned count,
                                    const char* defaultValue, unsigned capacity, const char* path,
                                    const std::function<void(std::string_view)>& take);

/// The line WritePrivateProfileStringA(section, key, value, path) would add for a key the
/// section does not hold yet, and where, in the text EditPrivateProfileText would hand over
/// next: so that an edit can make that write too, in the same atomic write. False unless the
/// write would add exactly that line (see IniDocument::newKeyLine).
bool NewPrivateProfileKeyLine(const char* section, const char* key, const char* value, const char* path,
                              std::size_t& offset, std::string& line);

enum class ProfileTextEdit { Written, Declined, Unreadable, WriteFailed };
/// Hands `edit` the whole text of the file as the profile functions hold it, changes not yet
/// flushed included; when `edit` returns true, the text it leaves is written atomically in
/// their place (Written) and becomes the held copy, as a flush leaves it. Declined when `edit`
/// returns false, Unreadable when the file exists but cannot be read; after either, and after
/// WriteFailed, the held copy and the disk are as they were.
ProfileTextEdit EditPrivateProfileText(const char* path, const std::function<bool(std::string& text)>& edit);

/// Forgets the parsed copy of the file at `path` (every file when null), changes not yet
/// flushed included, so that the next access reads the file from disk.
void DropProfileCache(const char* path);

/// A number that stays the same exactly as long as the reads of the file at `path` give what
/// they gave: it changes with every change of the held copy and whenever the file is read
/// from disk anew. 0 when the file cannot be read. Lets a reader keep what it read before.
unsigned long long ProfileGeneration(const char* path);

/// A part of the file that a change of the held copy may have altered: one key of a section,
/// or a whole section (added, removed, or written as a whole).
struct ProfileChange {
    std::string section;
    std::string key;
    bool wholeSection = false;
};
/// What the changes of the held copy since it had generation `since` may have altered, so
/// that a reader keeps what it read of every other part: true, with those parts in
/// `changes`, when that is known; false otherwise, as after the file was read anew or after
/// changes too many or too wide to list.
bool ProfileChangesSince(const char* path, unsigned long long since, std::vector<ProfileChange>& changes);
/// Whether two section or key names are the same name to the profile functions.
bool ProfileNamesEqual(std::string_view a, std::string_view b);
/// The n for which `name` is `prefix` followed by n as the numbered readers spell it (plain
/// decimal); -1 for any other name.
long long ProfileNameNumber(std::string_view name, std::string_view prefix);
