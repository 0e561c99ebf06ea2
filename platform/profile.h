#pragma once
// INI-file access with the argument lists of the Win32 profile functions.
// A null pointer stands for an absent argument. Results count characters copied,
// without the terminating zero.

unsigned GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                  char* buffer, unsigned capacity, const char* path);
bool WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* path);
unsigned GetPrivateProfileSectionA(const char* section, char* buffer, unsigned capacity,
                                   const char* path);
bool WritePrivateProfileSectionA(const char* section, const char* lines, const char* path);

/// Forgets the parsed copy of the file at `path` (every file when null), changes not yet
/// flushed included, so that the next access reads the file from disk.
void DropProfileCache(const char* path);
