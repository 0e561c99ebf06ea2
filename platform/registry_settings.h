/*
 * The text readers all go through ReadSettingString, where a nonzero machine-wide flag turns
 * CurrentUser into LocalMachine.
 */
#pragma once
// Readers of the product's registry values under HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE.

#include "platform/registry_hive.h"  // RegistryRoot

#include <cstdint>

inline constexpr const char* kProductKey = "Software\\Tavex\\Orrin";

// For "abc", a 4-byte buffer returns 3; a 3-byte one returns 4, unfilled.
unsigned ReadSettingString(RegistryRoot root, const char* key, const char* valueName, char* buffer,
                           unsigned bufferSize);
bool ReadGlobalRegistryFlag(uint32_t& number);
bool ReadLanguageSuffix(char* buffer, unsigned bufferSize);
unsigned ReadTablesPath(char* buffer, unsigned bufferSize);
unsigned ReadRelationsPath(char* buffer, unsigned bufferSize);
