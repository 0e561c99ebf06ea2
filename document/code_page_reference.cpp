#include "document/code_page_reference.h"

#include "document/pccartela_doc.h"
#include "document/result_messages.h"

#include <algorithm>
#include <cstdlib>

namespace {

std::optional<int> number(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value <= 0 || value > 65535)
        return std::nullopt;
    return static_cast<int>(value);
}

/// The position of the code page with that display name, 0 when none has it.
int positionOf(const PCCartelaDoc& document, const std::string& displayName) {
    for (int position = 1; position <= document.CodePageCount(); ++position)
        if (document.CodePageNameAt(position) == displayName)
            return position;
    return 0;
}

std::optional<standards::TablePair> storedPair(PCCartelaDoc& document, int position) {
    const std::string repository = document.RepositoryNameAt(position);
    if (repository.empty())
        return std::nullopt;
    const std::optional<installation::PairBytes> stored = document.GetInstallation().StoredBytes(repository);
    standards::TablePair pair{};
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

CodePageReference ReadCodePageReference(PCCartelaDoc& document, int position) {
    CodePageReference reference;
    if (position < 1 || position > document.CodePageCount()) {
        reference.failure = ReferenceFailure::NoCodePage;
        return reference;
    }
    installation::ReferenceKeys keys = document.GetInstallation().ReadReferenceKeys(position);
    // The open code page is what its properties in the window say, before they are saved.
    if (const auto& open = document.OpenProperties(); open && document.PropertiesChanged() && position == document.CurrentIndex())
        keys = {open->reference, std::to_string(open->codePageNumber), std::to_string(open->baseCharSet)};
    reference.choice = std::move(keys.choice);
    const std::optional<int> codePageNumber = number(keys.codePageNumber);
    const std::optional<int> baseCharSet = number(keys.baseCharSet);
    if (!codePageNumber || !baseCharSet) {
        fail(reference, ReferenceFailure::NoNumber, document.CodePageNameAt(position));
        return reference;
    }
    reference.numberConverter = standards::CodePageConverterName(*codePageNumber);
    if (const auto ansi = standards::SingleByteCharacters(standards::BaseCharSetConverterName(*baseCharSet)))
        reference.ansiCharacters = *ansi;

    const int other = reference.choice.empty() ? 0 : positionOf(document, reference.choice);
    reference.isCodePage = other != 0 || reference.choice.find('(') != std::string::npos;
    if (reference.isCodePage) {
        reference.name = reference.choice;
        if (const auto own = standards::SingleByteCharacters(reference.numberConverter); own && standards::IsEbcdic(*own))
            reference.ebcdicCharacters = *own;
        reference.pair = other != 0 ? storedPair(document, other) : std::nullopt;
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
    reference.ansiCharacters = built.reference->ansiCharacters;
    return reference;
}

bool WriteReferenceChoice(PCCartelaDoc& document, int position, const std::string& choice) {
    if (position < 1 || position > document.CodePageCount())
        return false;
    const installation::Result written = document.GetInstallation().WriteReferenceChoice(position, choice);
    ShowProblems(written);
    return written.done;
}
