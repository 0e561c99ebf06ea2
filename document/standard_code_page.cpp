#include "document/standard_code_page.h"

#include "document/code_page_reference.h"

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

bool CreateRequestedCodePage(PCCartelaDoc& document, NewCodePageRequest request) {
    const bool fromStandard = request.standardPair.has_value();
    const std::string definition = request.baseName;
    const std::string displayName = request.name + " (" + std::to_string(request.codePageNumber) + ")";
    const int before = document.CodePageCount();
    document.CreateCodePage(std::move(request));
    const int created = document.CodePageCount();
    if (created != before + 1 || document.CodePageNameAt(created) != displayName)
        return false;
    if (fromStandard && ReadCodePageReference(document, created).name != definition &&
        WriteReferenceChoice(document, created, definition))
        document.UpdateAllViews();
    return true;
}
