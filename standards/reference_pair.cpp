#include "standards/reference_pair.h"

#include <map>
#include <set>

namespace standards {

std::string CodePageConverterName(int codePageNumber) { return "ibm-" + std::to_string(codePageNumber); }

ReferencePair PairCharacterSets(const ByteMappings& ebcdic, const ByteMappings& ansi) {
    ReferencePair result;
    result.ebcdicCharacters = ebcdic.characters;
    result.ansiCharacters = ansi.characters;

    // The ANSI byte of each character: the round-trip byte where there is one, else the lowest.
    std::map<char32_t, int> ansiByteOf;
    for (int a = 0; a < 256; ++a) {
        const char32_t c = ansi.characters[a];
        if (c == kNoCharacter)
            continue;
        const auto [at, added] = ansiByteOf.emplace(c, a);
        if (!added && ansi.roundTrip[a] && !ansi.roundTrip[at->second])
            at->second = a;
    }

    std::array<bool, 256> ebcdicPaired{};
    std::array<bool, 256> ansiPaired{};
    // Round-trip EBCDIC bytes first, so that a fallback byte never takes their counterpart.
    for (const bool roundTripPass : {true, false}) {
        for (int e = 0; e < 256; ++e) {
            if (ebcdicPaired[e] || ebcdic.roundTrip[e] != roundTripPass)
                continue;
            const auto found = ansiByteOf.find(ebcdic.characters[e]);
            if (found == ansiByteOf.end() || ansiPaired[found->second])
                continue;
            const int a = found->second;
            result.pair[e] = static_cast<unsigned char>(a);
            result.pair[kAnsiToEbcdicOffset + a] = static_cast<unsigned char>(e);
            ebcdicPaired[e] = true;
            ansiPaired[a] = true;
        }
    }
    for (int b = 0; b < 256; ++b) {
        if (!ebcdicPaired[b])
            result.unmatchedEbcdic.push_back(static_cast<unsigned char>(b));
        if (!ansiPaired[b])
            result.unmatchedAnsi.push_back(static_cast<unsigned char>(b));
    }
    // Both sides have 256 bytes and as many were paired on each: the leftovers match in number.
    // An EBCDIC byte whose character is one of U+0080-U+00FF takes the ANSI byte of that value
    // where it is free, as ISO-8859-1 lays out the C1 controls; the rest pair in ascending order.
    for (const unsigned char e : result.unmatchedEbcdic) {
        const char32_t c = ebcdic.characters[e];
        if (c < 0x80 || c > 0xFF || ansiPaired[c])
            continue;
        result.pair[e] = static_cast<unsigned char>(c);
        result.pair[kAnsiToEbcdicOffset + c] = e;
        ebcdicPaired[e] = true;
        ansiPaired[c] = true;
    }
    std::size_t nextAnsi = 0;
    for (const unsigned char e : result.unmatchedEbcdic) {
        if (ebcdicPaired[e])
            continue;
        while (ansiPaired[result.unmatchedAnsi[nextAnsi]])
            ++nextAnsi;
        const unsigned char a = result.unmatchedAnsi[nextAnsi++];
        result.pair[e] = a;
        result.pair[kAnsiToEbcdicOffset + a] = e;
    }
    return result;
}

namespace {

/// The base character set's mappings; none, with the problem in `result`, when ICU has no
/// converter for it.
std::optional<ByteMappings> baseCharSetMappings(int baseCharSet, ReferenceResult& result) {
    const std::string baseName = BaseCharSetConverterName(baseCharSet);
    std::optional<ByteMappings> ansi = SingleByteMappings(baseName);
    if (!ansi) {
        result.problem = ReferenceProblem::NoBaseCharSet;
        result.missingConverter = baseName;
    }
    return ansi;
}

} // namespace

bool IsEbcdic(const ByteCharacters& characters) { return characters[0x40] == U' ' && characters[0xC1] == U'A'; }

ReferenceResult BuildReferencePair(const std::string& ebcdicConverter, int baseCharSet) {
    ReferenceResult result;
    const std::optional<ByteMappings> ebcdic =
        ebcdicConverter.empty() ? std::nullopt : SingleByteMappings(ebcdicConverter);
    if (!ebcdic || !IsEbcdic(ebcdic->characters)) {
        result.problem = ReferenceProblem::NoEbcdicConverter;
        result.missingConverter = ebcdicConverter;
        return result;
    }
    const std::optional<ByteMappings> ansi = baseCharSetMappings(baseCharSet, result);
    if (!ansi)
        return result;
    result.reference = PairCharacterSets(*ebcdic, *ansi);
    return result;
}

ReferenceResult PairCharacterSetFile(const CharacterSetFile& file, int baseCharSet) {
    ReferenceResult result;
    const std::optional<ByteMappings> ansi = baseCharSetMappings(baseCharSet, result);
    if (!ansi)
        return result;
    ReferencePair read = PairCharacterSets(file.bytes, *ansi);

    // Both tables given in full: each entry as the file states it. The character of each ANSI
    // byte is the base set's, or the C1 control of its value where the file has that control
    // in place of the base set's character (as Cartela writes the symbols of windows-1252).
    std::set<char32_t> inFile(file.bytes.characters.begin(), file.bytes.characters.end());
    for (const auto& [c, byte] : file.byteOfCharacter)
        inFile.insert(c);
    std::array<char32_t, 256> ansiCharacter = ansi->characters;
    for (int a = 0x80; a < 0x100; ++a)
        if (!inFile.count(ansiCharacter[a]) && inFile.count(static_cast<char32_t>(a)))
            ansiCharacter[a] = static_cast<char32_t>(a);
    std::map<char32_t, int> ansiByteOf;
    for (int a = 0; a < 256; ++a)
        if (ansiCharacter[a] != kNoCharacter)
            ansiByteOf.emplace(ansiCharacter[a], a);
    bool complete = ansiByteOf.size() == 256;
    TablePair stated{};
    for (int b = 0; b < 256 && complete; ++b) {
        const auto a = ansiByteOf.find(file.bytes.characters[b]);
        const auto e = file.byteOfCharacter.find(ansiCharacter[b]);
        complete = a != ansiByteOf.end() && e != file.byteOfCharacter.end();
        if (complete) {
            stated[b] = static_cast<unsigned char>(a->second);
            stated[kAnsiToEbcdicOffset + b] = static_cast<unsigned char>(e->second);
        }
    }
    if (complete) {
        read.pair = stated;
        read.unmatchedEbcdic.clear();
        read.unmatchedAnsi.clear();
    }
    result.reference = read;
    return result;
}

ReferenceResult CodePageReferencePair(int codePageNumber, int baseCharSet) {
    return BuildReferencePair(CodePageConverterName(codePageNumber), baseCharSet);
}

std::string DescribeProblem(const ReferenceResult& result) {
    switch (result.problem) {
    case ReferenceProblem::None:
        return {};
    case ReferenceProblem::NoEbcdicConverter:
        return "ICU has no EBCDIC converter " + result.missingConverter;
    case ReferenceProblem::NoBaseCharSet:
        return "ICU has no single-byte converter " + result.missingConverter + " for the base character set";
    }
    return {};
}

} // namespace standards
