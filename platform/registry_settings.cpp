#include "platform/registry_settings.h"

#include <cstring>

namespace {
constexpr const char* kGlobalRegistry = "GlobalRegistry";
}

unsigned ReadSettingString(RegistryRoot root, const char* key, const char* valueName, char* buffer,
                           unsigned bufferSize) {
    // The flag is asked on every read, so each value decides its root by itself.
    if (root == RegistryRoot::CurrentUser) {
        uint32_t global = 0;
        ReadGlobalRegistryFlag(global);
        if (global != 0)
            root = RegistryRoot::LocalMachine;
    }
    const std::optional<RegistryValue> value =
        ReadRegistryValue(root, key ? key : "", valueName ? valueName : "");
    // A missing key, a missing value and any type but plain text all read as nothing.
    if (!value || value->type != RegistryValue::String)
        return 0;
    const size_t length = value->data.size();
    const size_t needed = length + 1;
    if (!buffer || needed > bufferSize)
        return static_cast<unsigned>(needed);  // the buffer stays as the caller prepared it
    std::memcpy(buffer, value->data.data(), length);
    buffer[length] = '\0';
    return static_cast<unsigned>(length);
}

bool ReadGlobalRegistryFlag(uint32_t& number) {
    const std::optional<RegistryValue> value =
        ReadRegistryValue(RegistryRoot::LocalMachine, kProductKey, kGlobalRegistry);
    if (!value || value->type != RegistryValue::Dword)
        return false;
    number = value->dword;
    return true;
}

bool ReadLanguageSuffix(char* buffer, unsigned bufferSize) {
    const unsigned n = ReadSettingString(RegistryRoot::CurrentUser, kProductKey, "Language", buffer, bufferSize);
    // A text that did not fit reports the size it needs, which is larger than the buffer.
    return n != 0 && n <= bufferSize;
}

unsigned ReadTablesPath(char* buffer, unsigned bufferSize) {
    return ReadSettingString(RegistryRoot::CurrentUser, kProductKey, "XltTables", buffer, bufferSize);
}

unsigned ReadRelationsPath(char* buffer, unsigned bufferSize) {
    return ReadSettingString(RegistryRoot::CurrentUser, kProductKey, "XltRelations", buffer, bufferSize);
}
