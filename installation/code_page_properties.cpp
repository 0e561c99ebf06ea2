// The properties of a code page: its name, host number, base character set and standard
// definition, changed in one write of the relations file.

#include "installation/installation.h"

#include "installation/display_names.h"
#include "installation/installation_lock.h"
#include "installation/relations_access.h"
#include "platform/profile.h"
#include "resources/resource_ids.h"

#include <algorithm>

namespace installation {

using namespace relations;

namespace {

/// A whole decimal number of a section's key; 0 for anything else, as no code page has it.
int numberOf(const char* path, const std::string& section, const char* key) {
    // Only plain digits are accepted, so a sign, a blank or a hexadecimal prefix gives 0. The
    // limit of nine digits keeps std::stoi from throwing: 999999999 fits a 32-bit int, while
    // 9999999999 would not.
    const std::string text = ReadValue(path, section, key, "");
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoi(text);
}

// Positions count from 1, as the numbered keys and sections do, which leaves 0 free for "not
// listed": a match at index 2 gives 3. The comparison is exact, and of equal names the first one
// wins.
int positionOf(const std::vector<CodePageEntry>& codePages, const std::string& displayName) {
    const auto found = std::find_if(codePages.begin(), codePages.end(),
                                    [&](const CodePageEntry& entry) { return entry.displayName == displayName; });
    return found == codePages.end() ? 0 : static_cast<int>(found - codePages.begin()) + 1;
}

/// A reference names a code page where it ends in a number in brackets, as display names do.
bool namesCodePage(const std::string& reference) { return !reference.empty() && reference.back() == ')'; }

// An empty reference removes the key instead of storing an empty value. Either way only the held
// copy changes, so the caller has to call Flush.
void writeReference(const char* path, const std::string& section, const std::string& reference) {
    if (reference.empty())
        Remove(path, section, kReferenceKey);
    else
        WriteValue(path, section, kReferenceKey, QuotedProfileValue(reference));
}

} // namespace

// Returns the first problem met and changes nothing, so it can be asked before anything is
// written. `position` counts from 1; with a position outside the list, such as 0, no name is left
// out and the new name is compared with all of them.
std::optional<Problem> PropertiesProblem(const std::vector<std::string>& displayNames, int position,
                                         const CodePageProperties& properties) {
    const std::string& name = properties.name;
    if (name.empty())
        return Problem{res::IDS_NAME_EMPTY, {}};
    if (HasControlCharacter(name))
        return Problem{res::IDS_NAME_CONTROL_CHARACTER, {}};
    if (name.size() > kMaxNameLength)
        return Problem{res::IDS_NAME_TOO_LONG, {}};
    std::vector<std::string> others;
    // The code page's own entry is left out, or saving it under its unchanged name would be
    // refused as taken.
    for (int i = 1; i <= static_cast<int>(displayNames.size()); ++i)
        if (i != position)
            others.push_back(displayNames[static_cast<std::size_t>(i - 1)]);
    if (IsNameTaken(others, name))
        return Problem{res::IDS_NAME_IN_USE, {}};
    if (std::optional<Problem> number = PropertyNumbersProblem(properties))
        return number;
    // Only a reference that ends in a bracket is looked up in the list. Any other text, such as a
    // converter name, passes here unchecked.
    if (namesCodePage(properties.reference)) {
        // Both names count as the code page itself: the one it is about to get and the one it is
        // still listed under. After a rename the old name would no longer be in the list, so a
        // reference to it could not be kept either.
        const bool itself = properties.reference == properties.DisplayName() ||
                            (position >= 1 && position <= static_cast<int>(displayNames.size()) &&
                             properties.reference == displayNames[static_cast<std::size_t>(position - 1)]);
        if (itself)
            return Problem{res::IDS_REFERENCE_IS_ITSELF, {}};
        if (std::find(others.begin(), others.end(), properties.reference) == others.end())
            return Problem{res::IDS_REFERENCE_NOT_LISTED, properties.reference};
    }
    return std::nullopt;
}

// The code page number is tested first, so when both numbers are out of range only that one is
// reported, with its value as text for the message.
std::optional<Problem> PropertyNumbersProblem(const CodePageProperties& properties) {
    const auto inRange = [](int number) { return IsCodePageNumberInRange(number); };
    if (!inRange(properties.codePageNumber))
        return Problem{res::IDS_NUMBER_OUT_OF_RANGE, std::to_string(properties.codePageNumber)};
    if (!inRange(properties.baseCharSet))
        return Problem{res::IDS_BASE_CHAR_SET_OUT_OF_RANGE, std::to_string(properties.baseCharSet)};
    return std::nullopt;
}

Result Installation::ReadCodePageProperties(const std::string& displayName, CodePageProperties& properties) const {
    const char* path = m_settings.relationsPath.c_str();
    InstallationLock lock(path, InstallationLock::Mode::Shared);
    std::vector<CodePageEntry> codePages;
    ListCodePages(codePages);
    // The position is looked up from the display name on each call, since a deletion moves later
    // code pages down one number. When the name is not listed, `properties` keeps what the caller
    // had in it.
    const int position = positionOf(codePages, displayName);
    if (position == 0)
        return Result::Failed(res::IDS_CODE_PAGE_NOT_FOUND);
    properties = ReadCodePagePropertiesAt(position, displayName);
    return Result::Done();
}

// Takes no lock and does not check that `position` and `displayName` belong together; the caller
// answers for both. The name comes from `displayName` alone, and a number that cannot be read
// arrives as 0.
CodePageProperties Installation::ReadCodePagePropertiesAt(int position, const std::string& displayName) const {
    const char* path = m_settings.relationsPath.c_str();
    const std::string section = CodePageSection(position);
    CodePageProperties properties;
    properties.name = DisplayNameKey(displayName).value_or(displayName);
    properties.codePageNumber = numberOf(path, section, "CodePageNumber");
    properties.baseCharSet = numberOf(path, section, "BaseCharSet");
    properties.reference = ReadValue(path, section, kReferenceKey, "", 0);
    return properties;
}

// Everything that can be refused is checked before the first WriteValue, so a refusal needs no
// undoing. The edits then gather in the held copy until the single Flush.
Result Installation::SetCodePageProperties(const std::string& displayName, const CodePageProperties& properties) const {
    const char* path = m_settings.relationsPath.c_str();
    // From the reading of the lists to the write, no other program changes them.
    InstallationLock lock(path, InstallationLock::Mode::Exclusive);
    if (Result taken = lock.Outcome(); !taken)
        return taken;
    std::vector<CodePageEntry> codePages;
    ListCodePages(codePages);
    const int position = positionOf(codePages, displayName);
    if (position == 0)
        return Result::Failed(res::IDS_CODE_PAGE_NOT_FOUND);
    std::vector<std::string> displayNames;
    for (const CodePageEntry& entry : codePages)
        displayNames.push_back(entry.displayName);
    // Checked on the list read under the lock, whatever the caller checked before, as another
    // program may have taken the name meanwhile.
    if (std::optional<Problem> refused = PropertiesProblem(displayNames, position, properties))
        return Result{false, {std::move(*refused)}};

    const std::string newName = properties.DisplayName();
    const std::string section = CodePageSection(position);
    // A rename keeps the position: the value of the list key changes, while the section keeps its
    // number and its other keys.
    WriteValue(path, kCodePageListSection, std::to_string(position), "\"" + newName + "\"");
    WriteValue(path, section, "CodePageNumber", std::to_string(properties.codePageNumber));
    WriteValue(path, section, "BaseCharSet", std::to_string(properties.baseCharSet));
    // This code page's own reference is settled here, and the loop below skips its position. If
    // code page 2 goes from "A (37)" to "B (37)", a section 4 whose reference is exactly "A (37)"
    // is rewritten to "B (37)".
    writeReference(path, section, properties.reference);
    // Code pages compared with this one keep following it under its new name.
    if (newName != displayName)
        for (int other = 1; other <= static_cast<int>(codePages.size()); ++other)
            if (other != position && ReadValue(path, CodePageSection(other), kReferenceKey, "", 0) == displayName)
                writeReference(path, CodePageSection(other), newName);
    // One Flush carries the new name, the section and the references that follow it, so they reach
    // the file together.
    if (Flush(path))
        return Result::Done();
    // Nothing of the change stays behind for a later write to carry to the file.
    DropProfileCache(path);
    return Result::Failed(res::IDS_RELATIONS_WRITE_FAILED);
}

} // namespace installation
