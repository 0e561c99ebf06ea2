#include "repository/relations_access.h"

#include "platform/profile.h"

#include <vector>

namespace relations {

std::string CodePageSection(int number) { return "CodePage." + std::to_string(number); }

std::string ReadValue(const char* path, const std::string& section, const std::string& key,
                      const char* defaultValue, unsigned capacity) {
    std::vector<char> buffer(capacity + 1, '\0');
    unsigned n = GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue, buffer.data(),
                                          capacity, path);
    return std::string(buffer.data(), std::min<size_t>(n, capacity));
}

std::string ReadWholeValue(const char* path, const std::string& section, const std::string& key,
                           const char* defaultValue) {
    for (unsigned capacity = 4096;; capacity *= 4) {
        std::string value = ReadValue(path, section, key, defaultValue, capacity);
        if (value.size() + 1 < capacity)
            return value;
    }
}

void WriteValue(const char* path, const std::string& section, const std::string& key,
                const std::string& value) {
    WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path);
}

void Remove(const char* path, const std::string& section, const std::string& key) {
    WritePrivateProfileStringA(section.c_str(), key.empty() ? nullptr : key.c_str(), nullptr, path);
}

// Sections are moved whole: the buffer grows until the list fits.
std::string ReadSectionLines(const char* path, const std::string& section) {
    std::vector<char> buffer(4096);
    for (;;) {
        const auto capacity = static_cast<unsigned>(buffer.size());
        unsigned n = GetPrivateProfileSectionA(section.c_str(), buffer.data(), capacity, path);
        if (n + 2 < capacity)
            return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 4);
    }
}

void WriteSectionLines(const char* path, const std::string& section, const std::string& lines) {
    std::string terminated = lines;
    terminated.push_back('\0');
    WritePrivateProfileSectionA(section.c_str(), terminated.c_str(), path);
}

bool Flush(const char* path) { return WritePrivateProfileStringA(nullptr, nullptr, nullptr, path); }

} // namespace relations
