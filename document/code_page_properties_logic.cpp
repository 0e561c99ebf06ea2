/*
 * Checks the properties typed into a dialog and works out what a change of them means for the open
 * tables. TakeProperties turns the field texts into properties, or shows a message and tells which
 * field is wrong. WorkOutPropertiesEffect compares two sets of properties: StandardPairOf supplies
 * the pair that each set names, and the entries where the open pair departs from it are counted.
 * The document is only read.
 */
#include "document/code_page_properties_logic.h"

#include "document/new_code_page_logic.h"
#include "installation/display_names.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"
#include "standards/base_char_set.h"
#include "standards/reference_pair.h"

#include <algorithm>

namespace {

int differingEntries(const standards::TablePair& a, const standards::TablePair& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        count += a[i] != b[i] ? 1 : 0;
    return count;
}

/// A number field's value: out-of-range texts stay out of range (never cut into it).
int fieldNumber(const std::string& text) {
    // Nine digits are at most 999999999, which fits a 32-bit int, while longer texts could make
    // std::stoi throw. It also throws on a text without a number, so callers check with
    // IsWholeNumberText first.
    return text.size() > 9 ? kMaxCodePageNumber + 1 : std::stoi(text);
}

} // namespace

std::optional<standards::TablePair> StandardPairOf(const PCCartelaDoc& document,
                                                   const installation::CodePageProperties& properties,
                                                   std::string& name, std::string& why) {
    const std::string& reference = properties.reference;
    // A closing parenthesis at the end marks the display name of a code page, whose stored pair is
    // taken as it is; the base character set plays no part. Other texts are converter names.
    if (!reference.empty() && reference.back() == ')') {
        name = reference;
        installation::StoredPair stored;
        if (!document.GetInstallation().ReadPair(reference, stored)) {
            why = "\"" + reference + "\" has no stored tables";
            return std::nullopt;
        }
        return stored.pair;
    }
    // `name` is set before anything can fail, so a caller can still say which standard could not
    // be made.
    name = reference.empty() ? standards::CodePageConverterName(properties.codePageNumber) : reference;
    const standards::ReferenceResult built = standards::BuildReferencePair(name, properties.baseCharSet);
    if (!built.reference) {
        why = standards::DescribeProblem(built);
        return std::nullopt;
    }
    return built.reference->pair;
}

PropertiesEffect WorkOutPropertiesEffect(const PCCartelaDoc& document, const installation::CodePageProperties& before,
                                         const installation::CodePageProperties& after) {
    PropertiesEffect effect;
    if (before.baseCharSet != after.baseCharSet) {
        const auto old = standards::SingleByteCharacters(standards::BaseCharSetConverterName(before.baseCharSet));
        const auto next = standards::SingleByteCharacters(standards::BaseCharSetConverterName(after.baseCharSet));
        if (old && next) {
            int changed = 0;
            for (std::size_t i = 0; i < old->size(); ++i)
                changed += (*old)[i] != (*next)[i] ? 1 : 0;
            effect.changedAnsiCharacters = changed;
        }
    }
    const std::optional<standards::TablePair>& open = document.TablePair();
    // The character count above needs no open tables, so it is kept when there is no pair to
    // compare.
    if (!open)
        return effect;
    std::string unusedName;
    std::string unusedWhy;
    // Both counts measure the same open pair; only the standard it is held against changes. The
    // name and problem of the old standard are dropped, those of the new one go into the effect.
    if (const auto standard = StandardPairOf(document, before, unusedName, unusedWhy))
        effect.differencesBefore = differingEntries(*open, *standard);
    if (const auto standard = StandardPairOf(document, after, effect.standardName, effect.standardProblem))
        effect.differencesAfter = differingEntries(*open, *standard);
    return effect;
}

std::optional<installation::CodePageProperties> TakeProperties(const PCCartelaDoc& document, const std::string& name,
                                                               const std::string& number, const std::string& charSet,
                                                               const std::string& reference, int& badField) {
    badField = -1;
    if (!IsWholeNumberText(number) || !IsWholeNumberText(charSet)) {
        // The number is reported first: if both fields are wrong, `badField` is 1, and 2 means
        // that only the character set is.
        badField = IsWholeNumberText(number) ? 2 : 1;
        ShowMessage(res::IDS_NUMBER_EXPECTED, MessageIcon::Error, MessageButtons::Ok);
        return std::nullopt;
    }
    installation::CodePageProperties properties{TrimmedName(name), fieldNumber(number), fieldNumber(charSet), reference};
    std::vector<std::string> displayNames;
    for (int position = 1; position <= document.CodePageCount(); ++position)
        displayNames.push_back(document.CodePageNameAt(position));
    const std::optional<installation::Problem> problem =
        installation::PropertiesProblem(displayNames, document.CurrentIndex(), properties);
    if (!problem)
        return properties;
    switch (problem->message) {
    case res::IDS_NUMBER_OUT_OF_RANGE:
        badField = 1;
        // The detail is the typed text, not the converted value: "12345678901" has 11 characters
        // and was turned into kMaxCodePageNumber + 1, which the user never entered.
        SetMessageDetail(number);
        break;
    case res::IDS_BASE_CHAR_SET_OUT_OF_RANGE:
        badField = 2;
        SetMessageDetail(charSet);
        break;
    case res::IDS_REFERENCE_IS_ITSELF:
    case res::IDS_REFERENCE_NOT_LISTED:
        badField = 3;
        SetMessageDetail(problem->detail);
        break;
    // Any other problem is put down to the name field.
    default:
        badField = 0;
        SetMessageDetail(problem->detail);
        break;
    }
    ShowMessage(problem->message, MessageIcon::Error, MessageButtons::Ok);
    return std::nullopt;
}
