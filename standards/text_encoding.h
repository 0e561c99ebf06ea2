#pragma once
// UTF-8 text to and from the bytes of a base character set (ISO-8859-1, windows-1252, ...),
// as ICU defines the set, for data that come in blocks: a character cut by the end of one
// block is completed by the next.

#include "standards/base_char_set.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standards {

/// Where a text could not be converted.
struct TextFault {
    enum class Kind {
        NotInSet,     ///< a character the base set has no byte for
        NotUtf8,      ///< bytes that are no UTF-8
        CutOff,       ///< the input ends inside a character
        NoCharacter,  ///< a byte that the base set gives no character
    };
    Kind kind = Kind::NotInSet;
    std::uint64_t offset = 0;     ///< of the fault's first byte in the whole input, from 0
    std::uint64_t character = 0;  ///< the number of the character in the whole input, from 1
    char32_t codePoint = kNoCharacter;  ///< NotInSet
    unsigned char byte = 0;             ///< NotUtf8: the first byte; NoCharacter: the byte
};

/// One line about the fault, naming the set as `setName`: "the character U+20AC EURO SIGN
/// ('€') at byte 4 (character 3) is not in ISO-8859-1".
std::string DescribeTextFault(const TextFault& fault, const std::string& setName);

/// UTF-8 text to the bytes of a set.
class Utf8Encoder {
public:
    /// Each character goes to the byte that converts it back to itself (no fallbacks).
    explicit Utf8Encoder(const ByteMappings& set);

    /// Appends the bytes of the characters of `in` to `out`; a byte-order mark that opens the
    /// text is skipped. At a character the set lacks, invisible ones included (which ICU's
    /// converters drop):
    /// with `substituted`, a 0 byte stands in its place and its index in `out` is added;
    /// without, the conversion stops there, false, and Fault() tells. Bytes that are no UTF-8
    /// stop it always.
    bool Convert(std::string_view in, std::string& out, std::vector<std::size_t>* substituted);
    /// At the end of the input; false when it ended inside a character.
    bool Finish();
    const TextFault& Fault() const { return m_fault; }

private:
    std::vector<std::int16_t> m_byteOf;  // by code point below 0x10000; -1 for none
    std::string m_pending;               // the start of a character cut by the block's end
    std::uint64_t m_offset = 0;          // of the next byte of input
    std::uint64_t m_characters = 0;
    TextFault m_fault;
};

/// The bytes of a set to UTF-8 text.
class Utf8Decoder {
public:
    explicit Utf8Decoder(const ByteCharacters& set);
    /// Appends the UTF-8 of the bytes of `in` to `out`; false at a byte without a character,
    /// which Fault() then names.
    bool Convert(std::string_view in, std::string& out);
    const TextFault& Fault() const { return m_fault; }

private:
    std::array<std::string, 256> m_utf8;  // empty for a byte without a character
    std::uint64_t m_offset = 0;
    TextFault m_fault;
};

} // namespace standards
