/*
 * Converts text between UTF-8 and a single-byte set, block by block, and words the faults found on
 * the way. The encoder looks each code point up in a table built once from the set, the decoder
 * each byte in a table of UTF-8 strings. Both append to the caller's string and count bytes across
 * calls, so one object serves one input from start to end. After the last block the encoder needs
 * Finish, which reports a character still waiting for its remaining bytes.
 */
#include "standards/text_encoding.h"

#include "standards/character_names.h"

#include <unicode/utf8.h>

#include <cstdio>
#include <utility>

namespace standards {

namespace {

std::string hexByte(unsigned char byte) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

std::string position(const TextFault& fault) {
    return "at byte " + std::to_string(fault.offset) + " (character " + std::to_string(fault.character) + ")";
}

} // namespace

std::string DescribeTextFault(const TextFault& fault, const std::string& setName) {
    switch (fault.kind) {
    case TextFault::Kind::NotInSet: {
        const std::string name = CharacterName(fault.codePoint);
        return "the character " + CodePointText(fault.codePoint) + (name.empty() ? "" : " " + name) + " (" +
               QuotedCharacter(fault.codePoint) + ") " + position(fault) + " is not in " + setName;
    }
    case TextFault::Kind::NotUtf8:
        return "the byte " + hexByte(fault.byte) + " " + position(fault) + " is not UTF-8";
    case TextFault::Kind::CutOff:
        return "the input ends inside a UTF-8 character that begins " + position(fault);
    case TextFault::Kind::NoCharacter:
        return "the byte " + hexByte(fault.byte) + " at byte " + std::to_string(fault.offset) + " has no character in " +
               setName;
    }
    return {};
}

// Where several round-trip bytes share a character, the test for a free slot keeps the lowest.
// Code points from 0x10000 up have no slot, so Convert treats them as not in the set.
Utf8Encoder::Utf8Encoder(const ByteMappings& set) : m_byteOf(0x10000, -1) {
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t c = set.characters[byte];
        if (set.roundTrip[byte] && c < 0x10000 && m_byteOf[c] < 0)
            m_byteOf[c] = static_cast<std::int16_t>(byte);
    }
}

bool Utf8Encoder::Convert(std::string_view in, std::string& out, std::vector<std::size_t>* substituted) {
    const auto* s = reinterpret_cast<const unsigned char*>(in.data());
    const std::size_t n = in.size();
    // No character gives more than one byte, a cut-off one from the last block included.
    const std::size_t start = out.size();
    out.resize(start + n + 1);
    char* const begin = out.data();
    char* o = begin + start;
    // Kept in locals: a store through a char pointer could change any member, so members
    // would be read again after each byte.
    const std::int16_t* const byteOf = m_byteOf.data();
    std::uint64_t offset = m_offset;
    std::uint64_t characters = m_characters;
    // Each return after the resize goes through here: out is cut back to the bytes written, and
    // the running offset and count are stored for the next block or for Finish.
    const auto done = [&](bool result) {
        out.resize(static_cast<std::size_t>(o - begin));
        m_offset = offset;
        m_characters = characters;
        return result;
    };
    // One whole sequence, valid or not.
    const auto convertOne = [&](const unsigned char* sequence, std::size_t length) {
        // Counted before decoding so that a fault carries the number from 1, while offset is still
        // that of the sequence's first byte; it moves on only after success.
        ++characters;
        int32_t at = 0;
        UChar32 c;
        U8_NEXT(sequence, at, static_cast<int32_t>(length), c);
        if (c < 0) {
            m_fault = TextFault{TextFault::Kind::NotUtf8, offset, characters, kNoCharacter, sequence[0]};
            return false;
        }
        if (c == 0xFEFF && offset == 0) {
            // A byte-order mark opening the text is the mark of its encoding, no character of it.
            --characters;
            offset += length;
            return true;
        }
        const int byte = c < 0x10000 ? byteOf[c] : -1;
        if (byte < 0) {
            if (!substituted) {
                m_fault = TextFault{TextFault::Kind::NotInSet, offset, characters, static_cast<char32_t>(c), 0};
                return false;
            }
            // The index counts from the beginning of out, so it includes whatever the caller had
            // there before this call.
            substituted->push_back(static_cast<std::size_t>(o - begin));
        }
        *o++ = static_cast<char>(byte < 0 ? 0 : byte);
        offset += length;
        return true;
    };

    std::size_t i = 0;
    // A character that the last block cut off, completed from this one's first bytes.
    while (!m_pending.empty() && i < n) {
        const auto lead = static_cast<unsigned char>(m_pending[0]);
        // The lead byte alone gives the full length: E2 announces two trail bytes, so 3. If this
        // block is too short as well, the loop ends with i at n and m_pending waits for the next
        // one.
        const std::size_t length = 1 + U8_COUNT_TRAIL_BYTES(lead);
        if (!U8_IS_TRAIL(s[i])) {
            // Not continued: the cut-off start is no character.
            const std::string pending = std::exchange(m_pending, {});
            if (!convertOne(reinterpret_cast<const unsigned char*>(pending.data()), pending.size()))
                return done(false);
            break;
        }
        m_pending.push_back(static_cast<char>(s[i++]));
        if (m_pending.size() == length) {
            const std::string pending = std::exchange(m_pending, {});
            if (!convertOne(reinterpret_cast<const unsigned char*>(pending.data()), length))
                return done(false);
        }
    }
    while (i < n) {
        const int byte = s[i] < 0x80 ? byteOf[s[i]] : -1;
        if (byte >= 0) {
            // Plain ASCII, the bulk of most text.
            *o++ = static_cast<char>(byte);
            ++characters;
            ++offset;
            ++i;
            continue;
        }
        const std::size_t length = 1 + U8_COUNT_TRAIL_BYTES(s[i]);
        std::size_t whole = 1;
        // Takes only the trail bytes really there: in E2 82 41 whole stops at 2 of 3, and
        // convertOne reports those two as not UTF-8.
        while (whole < length && i + whole < n && U8_IS_TRAIL(s[i + whole]))
            ++whole;
        // With E2 82 as the last bytes, length is 3 and whole 2, so both wait in m_pending. offset
        // stays at the E2, which is where a later fault, or Finish, places the character.
        if (whole < length && i + whole == n) {
            // Cut by the block's end: the next block completes it.
            m_pending.assign(reinterpret_cast<const char*>(s + i), whole);
            return done(true);
        }
        if (!convertOne(s + i, whole))
            return done(false);
        i += whole;
    }
    return done(true);
}

bool Utf8Encoder::Finish() {
    if (m_pending.empty())
        return true;
    m_fault = TextFault{TextFault::Kind::CutOff, m_offset, m_characters + 1, kNoCharacter,
                        static_cast<unsigned char>(m_pending[0])};
    return false;
}

Utf8Decoder::Utf8Decoder(const ByteCharacters& set) {
    for (int byte = 0; byte < 256; ++byte)
        if (set[byte] != kNoCharacter)
            m_utf8[byte] = Utf8(set[byte]);
}

bool Utf8Decoder::Convert(std::string_view in, std::string& out) {
    const std::size_t start = out.size();
    out.resize(start + 4 * in.size());  // no character takes more
    char* o = out.data() + start;
    for (const char c : in) {
        const std::string& utf8 = m_utf8[static_cast<unsigned char>(c)];
        if (utf8.empty()) {
            out.resize(static_cast<std::size_t>(o - out.data()));
            // Each input byte is one character here, so the character number is the offset plus
            // one. out keeps the text decoded before the faulty byte.
            m_fault = TextFault{TextFault::Kind::NoCharacter, m_offset, m_offset + 1, kNoCharacter,
                                static_cast<unsigned char>(c)};
            return false;
        }
        for (const char byte : utf8)
            *o++ = byte;
        ++m_offset;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return true;
}

} // namespace standards
