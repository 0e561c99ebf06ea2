/*
 * Resolves what a code page is compared with into a pair of tables and the character sets that go
 * with it. The keys come from the caller or from the relations file, and both numbers must be
 * valid before the choice is looked at. A choice that names a code page takes that page's stored
 * pair; another one is taken as a converter name, from which a pair is built with the base
 * character set. Failures are told in the returned value, without a pair, while fields filled
 * earlier stay.
 */
#include "installation/code_page_reference.h"

#include "installation/installation.h"

#include <algorithm>
#include <cstdlib>

namespace {

std::optional<int> number(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    // strtol skips leading blanks and takes a sign, so " 37" and "+37" give 37, while "37x" stops
    // before the end and is refused. Text too long for a long comes back as its limit, which the
    // range check refuses.
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value <= 0 || value > 65535)
        return std::nullopt;
    return static_cast<int>(value);
}

/// The code page with that display name; null when none has it.
const installation::CodePageEntry* entryOf(const std::vector<installation::CodePageEntry>& codePages,
                                           const std::string& displayName) {
    const auto found = std::find_if(codePages.begin(), codePages.end(),
                                    [&](const installation::CodePageEntry& entry) { return entry.displayName == displayName; });
    // The pointer leads into the caller's vector and holds only while that vector lives unchanged.
    return found == codePages.end() ? nullptr : &*found;
}

std::optional<standards::TablePair> storedPair(const installation::Installation& installation,
                                               const installation::CodePageEntry* entry) {
    // A null entry is expected here: it stands for a choice that looks like a display name but is
    // not listed.
    if (!entry || entry->repository.empty())
        return std::nullopt;
    const std::optional<installation::PairBytes> stored = installation.StoredBytes(entry->repository);
    standards::TablePair pair{};
    // The size check must come before the copy, since the target array has a fixed length.
    if (!stored || stored->size() != pair.size())
        return std::nullopt;
    std::copy(stored->begin(), stored->end(), pair.begin());
    return pair;
}

void fail(CodePageReference& reference, ReferenceFailure failure, std::string missing) {
    reference.failure = failure;
    reference.missing = std::move(missing);
    reference.pair.reset();
}

} // namespace

CodePageReference ReadCodePageReference(const installation::Installation& installation, int position,
                                        const installation::ReferenceKeys* given) {
    CodePageReference reference;
    std::vector<installation::CodePageEntry> codePages;
    installation.ListCodePages(codePages);
    if (position < 1 || position > static_cast<int>(codePages.size())) {
        reference.failure = ReferenceFailure::NoCodePage;
        return reference;
    }
    // Given keys replace the file's, but `position` must still be a listed one, as its display
    // name is what a number failure reports.
    installation::ReferenceKeys keys = given ? *given : installation.ReadReferenceKeys(position);
    reference.choice = std::move(keys.choice);
    const std::optional<int> codePageNumber = number(keys.codePageNumber);
    const std::optional<int> baseCharSet = number(keys.baseCharSet);
    if (!codePageNumber || !baseCharSet) {
        fail(reference, ReferenceFailure::NoNumber, codePages[static_cast<std::size_t>(position) - 1].displayName);
        return reference;
    }
    reference.numberConverter = standards::CodePageConverterName(*codePageNumber);
    if (const auto ansi = standards::SingleByteCharacters(standards::BaseCharSetConverterName(*baseCharSet)))
        reference.ansiCharacters = *ansi;

    const installation::CodePageEntry* other = reference.choice.empty() ? nullptr : entryOf(codePages, reference.choice);
    // A bracket marks a code page even when none is listed under that name. An unlisted "Host
    // (500)" thus ends as NoStoredPair with its name, instead of being tried as a converter.
    reference.isCodePage = other || reference.choice.find('(') != std::string::npos;
    if (reference.isCodePage) {
        reference.name = reference.choice;
        // The stored pair brings no character set, so the EBCDIC one comes from the converter of
        // this code page's own number, and only if it is EBCDIC.
        if (const auto own = standards::SingleByteCharacters(reference.numberConverter); own && standards::IsEbcdic(*own))
            reference.ebcdicCharacters = *own;
        reference.pair = storedPair(installation, other);
        if (!reference.pair)
            fail(reference, ReferenceFailure::NoStoredPair, reference.choice);
        return reference;
    }

    reference.name = reference.choice.empty() ? standards::CodePageConverterName(*codePageNumber) : reference.choice;
    const standards::ReferenceResult built = standards::BuildReferencePair(reference.name, *baseCharSet);
    if (!built.reference) {
        fail(reference,
             built.problem == standards::ReferenceProblem::NoBaseCharSet ? ReferenceFailure::NoBaseCharSet
                                                                         : ReferenceFailure::NoConverter,
             built.missingConverter);
        return reference;
    }
    reference.pair = built.reference->pair;
    reference.ebcdicCharacters = built.reference->ebcdicCharacters;
    // Replaces the set found earlier with the one the pair was built with.
    reference.ansiCharacters = built.reference->ansiCharacters;
    return reference;
}

