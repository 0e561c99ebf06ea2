#include "document/standard_code_page.h"

standards::ReferenceResult RequestStandardDefinition(const standards::EbcdicConverter& definition,
                                                     NewCodePageRequest& request) {
    standards::ReferenceResult built = standards::BuildReferencePair(definition.name, request.baseCharSet);
    if (!built.reference)
        return built;
    request.baseName = definition.name;
    if (definition.ccsid > 0)
        request.codePageNumber = definition.ccsid;
    request.standardPair = built.reference->pair;
    return built;
}

// Taken by value, so a reference set here stays out of the caller's request. One without a
// standard pair goes on unchanged.
bool CreateRequestedCodePage(PCCartelaDoc& document, NewCodePageRequest request) {
    // Kept in the same write as the section, where the number alone would name another one.
    if (request.standardPair && standards::CodePageConverterName(request.codePageNumber) != request.baseName)
        request.reference = request.baseName;
    return document.CreateCodePage(std::move(request));
}

std::u32string CharactersTheBaseLacks(const std::string& definition, int baseCharSet) {
    const standards::ReferenceResult built = standards::BuildReferencePair(definition, baseCharSet);
    std::u32string lacking;
    if (!built.reference)
        return lacking;
    for (unsigned char byte : built.reference->unmatchedEbcdic) {
        const char32_t c = built.reference->ebcdicCharacters[byte];
        // A control or a byte without a character loses nothing that can be seen.
        if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c != 0xFFFD))
            lacking += c;
    }
    return lacking;
}
