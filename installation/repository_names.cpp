// Making repository names that no code page uses.

#include "installation/repository_names.h"

#include "installation/relations_access.h"

#include "platform/ini_document.h"
#include "platform/profile.h"

#include <algorithm>
#include <charconv>
#include <string_view>

using namespace relations;

namespace {

/// Everything before the first digit.
std::string leadingPart(const std::string& baseName) {
    return std::string(baseName.begin(), std::find_if(baseName.begin(), baseName.end(), [](char c) {
                           return c >= '0' && c <= '9';
                       }));
}

/// The smallest number from `from` on whose name is not in `used`, and that name.
std::pair<long long, std::string> firstFree(const std::string& leading, long long from,
                                            const std::unordered_set<std::string>& used) {
    // A name reads back cut to kValueCapacity - 1 characters: a longer one would read back as
    // another code page's and share its pair. The leading part gives way to the number, never
    // in the middle of a UTF-8 character.
    const std::size_t longest = kValueCapacity - 1;
    for (long long n = from;; ++n) {
        const std::string number = std::to_string(n);
        std::size_t keep = std::min(leading.size(), longest - number.size());
        while (keep > 0 && keep < leading.size() && (static_cast<unsigned char>(leading[keep]) & 0xC0) == 0x80)
            --keep;
        if (std::string candidate = leading.substr(0, keep) + number; !used.count(candidate))
            return {n, std::move(candidate)};
    }
}

} // namespace

std::string MakeFreeRepositoryName(const std::string& baseName, const std::unordered_set<std::string>& used) {
    return firstFree(leadingPart(baseName), 1, used).second;
}

FreeRepositoryNames::FreeRepositoryNames(std::unordered_set<std::string> used) : m_used(std::move(used)) {}

std::string FreeRepositoryNames::Take(const std::string& baseName) {
    // Names only ever join the set, so the numbers below where a leading part stopped stay
    // taken: the search goes on from there instead of from 1 each time.
    const std::string leading = leadingPart(baseName);
    long long& next = m_next.try_emplace(leading, 1).first->second;
    auto [n, name] = firstFree(leading, next, m_used);
    next = n + 1;
    m_used.insert(name);
    return name;
}

std::unordered_set<std::string> UsedRepositoryNames(const char* relationsPath) {
    // The scan of the file for a free name stops at the first section without a name.
    std::vector<std::string> names = ReadNumberedSections(relationsPath, "Repository", kNoMoreMarker);
    return std::unordered_set<std::string>(std::make_move_iterator(names.begin()), std::make_move_iterator(names.end()));
}

std::unordered_set<std::string> NamedRepositories(const char* relationsPath, const std::vector<std::string>& listed) {
    std::unordered_set<std::string> named(listed.begin(), listed.end());
    const std::string_view prefix = kCodePageSectionPrefix;
    // A listed section's number, written as the file's own sections are: digits from 1 on.
    const auto isListed = [&](std::string_view number) {
        unsigned long value = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        return !number.empty() && number.front() != '0' && error == std::errc() &&
               end == number.data() + number.size() && value <= listed.size();
    };
    for (const std::string& section : ListPrivateProfileSections(relationsPath)) {
        const std::string_view name = section;
        // Section names compare without regard to case, as the profile functions read them.
        if (name.size() > prefix.size() && IniDocument::sameName(name.substr(0, prefix.size()), prefix) &&
            !isListed(name.substr(prefix.size())))
            named.insert(ReadValue(relationsPath, section, "Repository", ""));
    }
    return named;
}
