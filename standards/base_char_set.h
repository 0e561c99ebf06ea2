#pragma once
// The characters of a single-byte character set as ICU defines it.

#include <array>
#include <optional>
#include <string>

namespace standards {

/// Stands for a byte that the character set leaves without a character.
inline constexpr char32_t kNoCharacter = 0xFFFFFFFF;

/// The Unicode character of each of the 256 bytes.
using ByteCharacters = std::array<char32_t, 256>;

/// The characters of a set and, for each byte, whether ICU converts its character back to
/// that same byte (a round-trip mapping) rather than to another byte or not at all (a
/// fallback, or no character).
struct ByteMappings {
    ByteCharacters characters;
    std::array<bool, 256> roundTrip;
};

/// ICU's converter name for a "BaseCharSet" number: 819 is ISO-8859-1, 1252 is windows-1252,
/// any other number ibm-<number>.
std::string BaseCharSetConverterName(int baseCharSet);

/// The character of every byte under ICU's converter of that name, or nothing when ICU has
/// no such converter or it is not a single-byte one. Fallback mappings (to Unicode only)
/// count as the byte's character.
std::optional<ByteCharacters> SingleByteCharacters(const std::string& converterName);

/// SingleByteCharacters with the round-trip mark of each byte.
std::optional<ByteMappings> SingleByteMappings(const std::string& converterName);

/// The same for a converter that ICU's makeconv built into the folder `package` (a path
/// ending in "/") as `name`.cnv.
std::optional<ByteMappings> SingleByteMappingsInPackage(const std::string& package, const std::string& name);
/// The version of the ICU library the program runs with, "72.1".
std::string IcuLibraryVersion();

} // namespace standards
