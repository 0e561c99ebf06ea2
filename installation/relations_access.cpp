/*
 * Thin layer that turns the C-style buffers of the profile functions into strings for the
 * relations file. Reads size their own buffers, while writes and removals drop the functions'
 * results. A caller that must know whether its changes reached the disk therefore ends with Flush
 * and checks what it returns.
 */
#include "installation/relations_access.h"

#include "platform/profile.h"

namespace relations {

std::string CodePageSection(int number) { return kCodePageSectionPrefix + std::to_string(number); }

std::string ReadValue(const char* path, const std::string& section, const std::string& key,
                      const char* defaultValue, unsigned capacity) {
    // A whole value is read in a buffer that grows until the value fits.
    for (unsigned size = capacity > 0 ? capacity : 512;; size *= 4) {
        std::string buffer(size, '\0');
        const unsigned n = GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue, buffer.data(),
                                                    size, path);
        // A result of size - 1 may be a cut value, so 511 characters in 512 bytes are read again
        // with 2048. Sizes go 2^9, 2^11 up to 2^31, where the loop must stop: another *4 would
        // wrap to 0.
        if (capacity > 0 || n + 1 < size || size >= (1u << 30)) {
            buffer.resize(n);
            return buffer;
        }
    }
}

std::vector<std::string> ReadNumberedSections(const char* path, const std::string& key,
                                              const char* defaultValue) {
    return GetPrivateProfileNumberedSections(kCodePageSectionPrefix, key.c_str(), defaultValue, 1, ~0u,
                                             kValueCapacity, path);
}

std::vector<std::string> ReadNumberedKeys(const char* path, int first, int count, const char* defaultValue,
                                          unsigned capacity) {
    // A negative count would become a huge unsigned one in the cast below.
    if (count <= 0)
        return {};
    return GetPrivateProfileNumberedKeys(kCodePageListSection, static_cast<unsigned>(first),
                                         static_cast<unsigned>(count), defaultValue, capacity, path);
}

std::string ReadSection(const char* path, const std::string& section) {
    // A full read ends capacity - 2 characters in; a larger buffer is tried until it fits.
    for (unsigned size = 512;; size *= 4) {
        std::string buffer(size, '\0');
        const unsigned n = GetPrivateProfileSectionA(section.c_str(), buffer.data(), size, path);
        if (n + 2 < size || size >= (1u << 30)) {
            // n leaves out the closing zero: "a=1" and its zero give n = 4, and 5 bytes are kept.
            buffer.resize(n + 1);
            // An empty section still ends in two zeros, as WriteSection's input must.
            if (n == 0)
                buffer.assign(2, '\0');
            return buffer;
        }
    }
}

void WriteValue(const char* path, const std::string& section, const std::string& key,
                const std::string& value) {
    WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path);
}

void WriteSection(const char* path, const std::string& section, const std::string& lines) {
    WritePrivateProfileSectionA(section.c_str(), lines.c_str(), path);
}

void Remove(const char* path, const std::string& section, const std::string& key) {
    // A null value deletes the key, a null key the whole section.
    WritePrivateProfileStringA(section.c_str(), key.empty() ? nullptr : key.c_str(), nullptr, path);
}

bool Flush(const char* path) { return WritePrivateProfileStringA(nullptr, nullptr, nullptr, path); }

} // namespace relations
