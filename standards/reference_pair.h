#pragma once
// Reference pairs: the two tables of a code page as ICU's converters define them.
//
// Each EBCDIC byte goes to its Unicode character and on to the ANSI byte of the same
// character in the base character set, and back. Bytes whose character has no counterpart
// on the other side (no character at all, a character the other set lacks, or one whose
// counterpart is already paired) are paired among themselves: first each EBCDIC byte whose
// character is one of U+0080-U+00FF with the ANSI byte of that value when it is left over
// (ISO-8859-1's place of the C1 controls), then the rest in ascending order, the smallest
// leftover EBCDIC byte with the smallest leftover ANSI byte. Both tables are then complete
// and each other's inverse, so the pair round-trips clean. Where one character
// stands on two bytes of a set, the byte that ICU converts the character back to comes first.

#include "standards/base_char_set.h"
#include "standards/table_pair.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace standards {

struct ReferencePair {
    TablePair pair{};
    /// What each EBCDIC byte and each ANSI byte stands for.
    ByteCharacters ebcdicCharacters{};
    ByteCharacters ansiCharacters{};
    /// The bytes paired among themselves (each list ascending); the same number on both sides.
    std::vector<unsigned char> unmatchedEbcdic;
    std::vector<unsigned char> unmatchedAnsi;
};

/// Why no reference pair could be built.
enum class ReferenceProblem {
    None,
    NoEbcdicConverter,  ///< ICU has no single-byte EBCDIC converter of that name
    NoBaseCharSet,      ///< ICU has no single-byte converter for the base character set
};

struct ReferenceResult {
    std::optional<ReferencePair> reference;
    ReferenceProblem problem = ReferenceProblem::None;
    /// The converter name that ICU lacks, with a problem.
    std::string missingConverter;
};

/// What a converter source file (ICU's .ucm, a glibc charmap) says of a single-byte set:
/// each byte's character (kNoCharacter where it gives none) with roundTrip where the byte
/// goes both ways, and the byte each character goes to from Unicode, both ways or one way.
struct CharacterSetFile {
    ByteMappings bytes{};
    std::map<char32_t, int> byteOfCharacter;
};

/// The pair of a converter source file against a base character set. A file that gives
/// every byte a character of the base set and every character of the set a byte (what
/// Cartela writes) is read as it stands, one-way mappings included. Any other is read as
/// ICU reads its converter without fallbacks, and paired as BuildReferencePair pairs, so a
/// file of ICU's gives the pair of ICU's converter of that name. NoBaseCharSet when ICU has
/// no single-byte converter for the base set.
ReferenceResult PairCharacterSetFile(const CharacterSetFile& file, int baseCharSet);

/// ICU's converter name for a "CodePageNumber": ibm-<number>.
std::string CodePageConverterName(int codePageNumber);

/// The pair of two character sets, each given by its characters and round-trip marks.
ReferencePair PairCharacterSets(const ByteMappings& ebcdic, const ByteMappings& ansi);

/// Whether a single-byte set is EBCDIC: 0x40 is the space and 0xC1 'A'.
bool IsEbcdic(const ByteCharacters& characters);

/// The reference pair of an EBCDIC converter of ICU (ibm-37, ibm-273, ibm-1140 ..., or any
/// alias ICU knows) against a base character set number (819, 1252, or any n that ICU has
/// as ibm-<n>). The converter must be single-byte and EBCDIC (IsEbcdic), as every one of
/// EbcdicConverters() is; only that one converter is opened.
ReferenceResult BuildReferencePair(const std::string& ebcdicConverter, int baseCharSet);

/// BuildReferencePair for the converter of a "CodePageNumber".
ReferenceResult CodePageReferencePair(int codePageNumber, int baseCharSet);

/// A short English text of a failed result, for tools and logs: "ICU has no EBCDIC
/// converter ibm-9999". Empty for a result with a pair.
std::string DescribeProblem(const ReferenceResult& result);

} // namespace standards
