/*
 * Splits a display name such as "German (273)" into its name part and tests or trims typed names.
 * The functions keep no state and work on single bytes. IsNameTaken builds on DisplayNameKey, so a
 * name is taken whatever number stands behind it.
 */
#include "installation/display_names.h"

#include <algorithm>
#include <cctype>

std::optional<std::string> DisplayNameKey(const std::string& displayName) {
    // The number is the last bracket: a name may hold brackets of its own.
    const std::size_t bracket = displayName.rfind('(');
    // For "A (b) (273)" the last bracket is at 6, which leaves "A (b) " and then "A (b)".
    if (bracket == std::string::npos)
        return std::nullopt;
    std::string key = displayName.substr(0, bracket);
    if (!key.empty())
        key.pop_back(); // the blank between the name and its number
    while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back())))
        key.pop_back();
    return key;
}

bool IsNameTaken(const std::vector<std::string>& displayNames, const std::string& name) {
    return std::any_of(displayNames.begin(), displayNames.end(),
                       [&](const std::string& displayName) { return DisplayNameKey(displayName).value_or(displayName) == name; });
}

bool HasControlCharacter(const std::string& name) {
    return std::any_of(name.begin(), name.end(), [](char c) {
        // Without the cast, a byte above 0x7F would be negative where char is signed and pass as a
        // control character.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

std::string TrimmedName(const std::string& name) {
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    std::size_t begin = 0;
    std::size_t end = name.size();
    // Text of blanks alone ends with begin == end, so the result is empty.
    while (begin < end && blank(static_cast<unsigned char>(name[begin])))
        ++begin;
    while (end > begin && blank(static_cast<unsigned char>(name[end - 1])))
        --end;
    return name.substr(begin, end - begin);
}

bool IsWholeNumberText(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}
