#pragma once
// Checks run on one arbitrary input each, shared by the libFuzzer targets and the replay test
// of the saved corpus. Each returns an empty text when every rule held, otherwise what broke.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

/// The input is the text of an INI file: reads of every kind and capacity are compared with a
/// plain reading of the text, then a few writes are flushed and the file read again.
std::string CheckProfileText(const uint8_t* data, size_t size);

/// The input is a registry hive: values are read, read again through the settings reader with
/// small buffers, and written back and read once more.
std::string CheckRegistryHive(const uint8_t* data, size_t size);

/// The input is entry text: the hex entry rule, its parser and its formatter agree.
std::string CheckHexEntry(const uint8_t* data, size_t size);

/// The input is a table file: each reader refuses it with the file's name and an unchanged
/// pair, or accepts it, and then reads back the same pair from what its format writes.
std::string CheckTableFile(const uint8_t* data, size_t size);

/// The input is a block size (its first byte) and UTF-8 text: the text goes to ISO-8859-1 and
/// windows-1252 in blocks as ICU converts it, or is refused where ICU refuses it, and back.
std::string CheckUtf8Text(const uint8_t* data, size_t size);

/// Makes the private scratch folder the checks write to (once per process) and points the
/// settings folders at it.
void PrepareWorkspace();

} // namespace fuzz
