/*
 * Maps the numbered code page list and its sections onto the profile functions, fixing the section
 * names and value capacity and turning signed counts into the unsigned ones those functions take.
 * Writes may stay pending in the profile layer, so a caller ends a group of changes with Flush and
 * learns there whether they reached the disk.
 */
#include "repository/relations_access.h"

#include "platform/profile.h"

#include <vector>

namespace relations {

std::string CodePageSection(int number) { return kCodePageSectionPrefix + std::to_string(number); }

std::string ReadValue(const char* path, const std::string& section, const std::string& key,
                      const char* defaultValue, unsigned capacity) {
    // The usual capacity fits on the stack: a reading pass makes thousands of these calls.
    char small[kValueCapacity + 1];
    // Declared outside the branch because buffer may point into it until the result is built. A
    // capacity of 260 still uses the stack array; 261 allocates.
    std::vector<char> large;
    char* buffer = small;
    if (capacity > kValueCapacity) {
        large.resize(capacity + 1);
        buffer = large.data();
    }
    unsigned n = GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue, buffer,
                                          capacity, path);
    // Built from the returned length, capped at capacity so that the copy stays within the buffer.
    return std::string(buffer, std::min<size_t>(n, capacity));
}

std::vector<std::string> ReadNumberedSections(const char* path, const std::string& key,
                                              const char* defaultValue, int first, int maxCount) {
    // A negative maxCount becomes the largest unsigned value, in effect no limit.
    return GetPrivateProfileNumberedSections(kCodePageSectionPrefix, key.c_str(), defaultValue,
                                             static_cast<unsigned>(first),
                                             maxCount < 0 ? ~0u : static_cast<unsigned>(maxCount),
                                             kValueCapacity, path);
}

std::vector<std::string> ReadNumberedKeys(const char* path, int first, int count,
                                          const char* defaultValue, bool whole) {
    // Checked before the cast, which would turn -1 into a huge count. Zero is an ordinary case:
    // deleting code page 5 of 5 asks for 0 keys from 6 on.
    if (count <= 0)
        return {};
    return GetPrivateProfileNumberedKeys(kCodePageListSection, static_cast<unsigned>(first),
                                         static_cast<unsigned>(count), defaultValue,
                                         whole ? 0 : kValueCapacity, path);
}

void ForEachNumberedKey(const char* path, int first, int count, const char* defaultValue,
                        const std::function<void(std::string_view)>& take) {
    if (count > 0)
        ReadPrivateProfileNumberedKeys(kCodePageListSection, static_cast<unsigned>(first),
                                       static_cast<unsigned>(count), defaultValue, kValueCapacity, path, take);
}

void WriteValue(const char* path, const std::string& section, const std::string& key,
                const std::string& value) {
    WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path);
}

void WriteValues(const char* path, const std::string& section,
                 const std::vector<std::pair<std::string, std::string>>& values) {
    WritePrivateProfileStrings(section.c_str(), values, path);
}

void Remove(const char* path, const std::string& section, const std::string& key) {
    // A null value removes the key, and a null key removes the whole section, so an empty key must
    // become null rather than be passed as an empty name.
    WritePrivateProfileStringA(section.c_str(), key.empty() ? nullptr : key.c_str(), nullptr, path);
}

void CopySections(const char* path, const std::vector<std::string>& targets,
                  const std::vector<std::string>& sources) {
    // Deleting the last code page of the list moves no section, which leaves both lists empty.
    if (!targets.empty())
        CopyPrivateProfileSections(targets, sources, path);
}

bool RemoveNumberedEntry(const char* path, int first, int last,
                         const std::function<bool(std::string_view, std::string&)>& rewrite) {
    // Numbering starts at 1 and the range must hold at least one entry. False sends the deletion
    // on to its step-by-step path, so it must mean that nothing was changed.
    if (first < 1 || last < first)
        return false;
    return RemovePrivateProfileNumberedEntry(kCodePageListSection, kCodePageSectionPrefix, static_cast<unsigned>(first),
                                             static_cast<unsigned>(last), rewrite, path);
}

// With section, key and value all null, the profile call changes no entry and writes out the held
// copy.
bool Flush(const char* path) { return WritePrivateProfileStringA(nullptr, nullptr, nullptr, path); }

} // namespace relations
