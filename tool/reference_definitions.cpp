/*
 * Supplies the pair of tables that a code page is compared with, either built from a named
 * converter and a base character set or read from the installation for the code page at a
 * position. A lookup that fails returns nothing and puts a message for the user in why; on success
 * why is left as it was. StandardReference starts with FindStandard, so an unknown converter name
 * gives the same message through either.
 */
#include "tool/reference_definitions.h"

#include "installation/code_page_reference.h"
#include "platform/string_table.h"
#include "resources/resource_ids.h"
#include "standards/reference_pair.h"

namespace tool {

namespace {

// A string of the language library with its %1 filled in, as the window shows it.
std::string withName(int id, const std::string& name) {
    std::string text = LoadString(id);
    // Only the first %1 is replaced, and a string without one is returned unchanged.
    if (const std::size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

std::string failureText(const CodePageReference& reference) {
    // A missing code page and a missing number share one message. The others insert the name in
    // reference.missing.
    switch (reference.failure) {
    case ReferenceFailure::None:
        return {};
    case ReferenceFailure::NoCodePage:
    case ReferenceFailure::NoNumber:
        return LoadString(res::IDS_NO_CODE_PAGE_NUMBER);
    case ReferenceFailure::NoConverter:
        return withName(res::IDS_NO_CONVERTER, reference.missing);
    case ReferenceFailure::NoBaseCharSet:
        return withName(res::IDS_NO_BASE_CHAR_SET, reference.missing);
    case ReferenceFailure::NoStoredPair:
        return withName(res::IDS_NO_REFERENCE_PAIR, reference.missing);
    }
    return {};
}

} // namespace

const standards::EbcdicConverter* FindStandard(const std::string& standard, std::string& why) {
    const standards::EbcdicConverter* converter = standards::FindEbcdicConverter(standard);
    if (!converter) {
        // This result is filled in by hand just to get the wording of DescribeProblem, to which
        // sample names are then added.
        standards::ReferenceResult missing;
        missing.problem = standards::ReferenceProblem::NoEbcdicConverter;
        missing.missingConverter = standard;
        why = standards::DescribeProblem(missing) + " (names such as ibm-37, ibm-273 or ibm-1047)";
    }
    return converter;
}

std::optional<Reference> StandardReference(const std::string& standard, int baseCharSet, std::string& why) {
    const standards::EbcdicConverter* converter = FindStandard(standard, why);
    if (!converter)
        return std::nullopt;
    // Uses the name from the converter found, not the text given, and the returned Reference
    // carries that name too.
    const standards::ReferenceResult built = standards::BuildReferencePair(converter->name, baseCharSet);
    if (!built.reference) {
        why = standards::DescribeProblem(built);
        return std::nullopt;
    }
    return Reference{built.reference->pair, converter->name};
}

std::optional<Reference> OwnReference(const installation::Installation& installation, int position, std::string& why) {
    const CodePageReference reference = ReadCodePageReference(installation, position);
    // The pair decides between success and failure; the failure code is read only when the pair is
    // absent.
    if (!reference.pair) {
        why = failureText(reference);
        return std::nullopt;
    }
    return Reference{*reference.pair, reference.name};
}

} // namespace tool
