/*
 * Holds the decisions of the new code page dialog: which values its lists offer, which entry a
 * base selects and whether a typed name may be used. The free functions turn colon-separated texts
 * into entries and entries into numbers. NewCodePageLogic checks names against a snapshot taken
 * once, so code pages added or removed later are not seen by it. Create runs its checks in a fixed
 * order and passes a request on only when all of them hold.
 */
#include "document/new_code_page_logic.h"

#include "platform/message_box.h"
#include "resources/resource_ids.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

std::vector<std::string> SplitValuesText(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t colon = text.find(':'); colon != std::string::npos;
         colon = text.find(':', start)) {
        pieces.push_back(text.substr(start, colon - start));
        // Moves past the colon, or the next search would find the same one again. "37::500:" gives
        // "37", "" and "500".
        start = colon + 1;
    }
    return pieces;
}

std::vector<std::string> ValueListEntries(const std::string& text) {
    std::vector<std::string> entries = SplitValuesText(text);
    for (std::string& entry : entries)
        if (entry.size() > kValueEntryLength)
            entry.resize(kValueEntryLength);
    return entries;
}

int EntryValue(const std::optional<std::string>& entry) {
    if (!entry)
        return 0;
    // Where long is wider than int, "3000000000" arrives whole and is cut to 2147483647 below;
    // where both have 32 bits, strtol itself stops there.
    const long value = std::strtol(entry->c_str(), nullptr, 10);
    // Out-of-range texts stop at the nearest int rather than wrapping.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

std::optional<std::size_t> MatchingValueEntry(const std::string& baseName,
                                              const std::vector<std::string>& numberEntries) {
    // Every entry is examined so that the last match wins; an empty entry occurs everywhere.
    std::optional<std::size_t> match;
    // Order decides, not length: for a name containing "1037", the entries "37", "1037" select
    // index 1, while "1037", "37" also select index 1, which is then "37".
    for (std::size_t i = 0; i < numberEntries.size(); ++i)
        if (baseName.find(numberEntries[i]) != std::string::npos)
            match = i;
    return match;
}

NewCodePageLogic::NewCodePageLogic(std::vector<std::string> nameSnapshot)
    : m_snapshot(std::move(nameSnapshot)) {}

std::vector<std::string> NewCodePageLogic::SnapshotOf(const PCCartelaDoc& document) {
    std::vector<std::string> names;
    for (int position = 1; position <= document.CodePageCount(); ++position)
        names.push_back(document.CodePageNameAt(position));
    return names;
}

// After the message for a display name without a key the search goes on, so one call can show it
// several times before a match ends the loop.
bool NewCodePageLogic::IsNameInUse(std::string name) const {
    for (const std::string& displayName : m_snapshot) {
        std::optional<std::string> key = DisplayNameKey(displayName);
        if (!key) {
            ShowMessage(res::IDS_NAME_WITHOUT_NUMBER, MessageIcon::Error, MessageButtons::Ok);
            key = displayName;
        }
        if (*key == name)
            return true;
    }
    return false;
}

std::string NewCodePageLogic::MakeDefaultName() const {
    const std::string stem = "MyCodePage";
    std::string candidate = stem;
    // Ends because the snapshot is finite. With "MyCodePage" and "MyCodePage1" taken, the third
    // test accepts "MyCodePage2".
    for (int number = 1; IsNameInUse(candidate); ++number)
        candidate = stem + std::to_string(number);
    return candidate;
}

// Each refusal returns at once, so the user is told of the first problem only. True means the
// request passed the checks; `create` returns nothing, so its outcome is not known here.
bool NewCodePageLogic::Create(const NewCodePageRequest& request,
                              const std::function<void(NewCodePageRequest)>& create) const {
    if (request.baseName.empty())
        return false;
    // Blanks at the edges of a name cannot be seen and are lost wherever a name is read back
    // as a profile value; a name of blanks alone is no name.
    NewCodePageRequest trimmed = request;
    trimmed.name = TrimmedName(request.name);
    if (trimmed.name.empty()) {
        ShowMessage(res::IDS_NAME_EMPTY, MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    if (HasControlCharacter(trimmed.name)) {
        ShowMessage(res::IDS_NAME_CONTROL_CHARACTER, MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    // Counts bytes of the trimmed name; a name of exactly kMaxNameLength passes.
    if (trimmed.name.size() > kMaxNameLength) {
        ShowMessage(res::IDS_NAME_TOO_LONG, MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    if (IsNameInUse(trimmed.name)) {
        ShowMessage(res::IDS_NAME_IN_USE, MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    if (!IsCodePageNumberInRange(trimmed.codePageNumber)) {
        ShowMessage(res::IDS_CODE_PAGE_NUMBER_RANGE, MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    if (create)
        create(trimmed);
    return true;
}

// Positions shift once a repeat is dropped: "37", "37", "500" leaves "500" at index 1. An index
// into the result therefore no longer stands for a section.
std::vector<std::string> DistinctEntries(const std::vector<std::string>& entries) {
    std::vector<std::string> distinct;
    for (const std::string& entry : entries)
        if (std::find(distinct.begin(), distinct.end(), entry) == distinct.end())
            distinct.push_back(entry);
    return distinct;
}
