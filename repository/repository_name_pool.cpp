/*
 * Makes free repository names without reading the relations file again for each one. The
 * constructor's scan fills m_names up to the first section without a name; Make answers from
 * number tables that numbersOf builds for a leading part on first use, and Assign keeps names, use
 * counts and tables in step. Make reserves nothing, so a caller that wants a different name next
 * time must first report the last one through Assign.
 */
#include "repository/repository_name_pool.h"

#include "repository/relations_access.h"

#include <algorithm>
#include <iterator>

using namespace relations;

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// The number n for which `name` is `leading` followed by n written with "%d" (n >= 1), or 0.
long long numberAfter(const std::string& name, const std::string& leading) {
    if (name.size() <= leading.size() || name.compare(0, leading.size(), leading) != 0)
        return 0;
    const std::size_t first = leading.size();
    // A leading zero would not come back out of std::to_string, so Tab07 is not 7 and cannot clash
    // with Tab7. Up to 18 digits cannot overflow long long.
    if (name[first] == '0' || name.size() - first > 18)
        return 0;
    long long n = 0;
    for (std::size_t i = first; i < name.size(); ++i) {
        if (!isDigit(name[i]))
            return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

} // namespace

RepositoryNamePool::RepositoryNamePool(const char* relationsPath) : m_path(relationsPath) {
    scanOn();
}

void RepositoryNamePool::scanOn() {
    // With nothing assigned behind the gap the file alone decides, so one read from the first
    // unread section will do; otherwise each section is looked up in m_assigned first.
    if (m_assigned.empty()) {
        std::vector<std::string> read =
            ReadNumberedSections(m_path.c_str(), "Repository", kNoMoreMarker, static_cast<int>(m_names.size()) + 1);
        if (m_usesCounted)
            for (const std::string& repository : read)
                ++m_uses[repository];
        if (m_names.empty())
            m_names = std::move(read);
        else
            m_names.insert(m_names.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
        return;
    }
    for (int k = static_cast<int>(m_names.size()) + 1;; ++k) {
        std::string repository;
        if (auto assigned = m_assigned.find(k); assigned != m_assigned.end()) {
            repository = assigned->second;
            m_assigned.erase(assigned);
        } else {
            repository = ReadValue(m_path.c_str(), CodePageSection(k), "Repository", kNoMoreMarker);
        }
        if (repository == kNoMoreMarker)
            return;
        if (m_usesCounted)
            ++m_uses[repository];
        m_names.push_back(std::move(repository));
    }
}

RepositoryNamePool::Numbers& RepositoryNamePool::numbersOf(const std::string& leading) {
    auto [it, added] = m_numbers.try_emplace(leading);
    if (added) {
        // With 3 names the indices run from 0 to 4: three names cannot take all of 1 to 4, so
        // Make's search ends at a free number inside.
        it->second.used.assign(m_names.size() + 2, false);
        for (const std::string& name : m_names)
            if (long long n = numberAfter(name, leading); n > 0 && n < static_cast<long long>(it->second.used.size()))
                it->second.used[static_cast<std::size_t>(n)] = true;
    }
    return it->second;
}

void RepositoryNamePool::note(const std::string& name, bool used) {
    for (auto& [leading, numbers] : m_numbers) {
        const long long n = numberAfter(name, leading);
        // Numbers from the count of names + 2 on are not kept, as none of them is needed.
        if (n <= 0 || n >= static_cast<long long>(numbers.used.size()))
            continue;
        numbers.used[static_cast<std::size_t>(n)] = used;
        // Freeing a number below the floor must pull the floor down, or Make would pass over it.
        if (!used)
            numbers.floor = std::min(numbers.floor, n);
    }
}

void RepositoryNamePool::countUses() {
    if (m_usesCounted)
        return;
    m_usesCounted = true;
    for (const std::string& name : m_names)
        ++m_uses[name];
}

std::string RepositoryNamePool::Make(const std::string& baseName) {
    auto firstDigit = std::find_if(baseName.begin(), baseName.end(), isDigit);
    const std::string leading(baseName.begin(), firstDigit);
    Numbers& numbers = numbersOf(leading);
    long long n = numbers.floor;
    while (n < static_cast<long long>(numbers.used.size()) && numbers.used[static_cast<std::size_t>(n)])
        ++n;
    numbers.floor = n;
    return leading + std::to_string(n);
}

void RepositoryNamePool::Assign(int number, const std::string& name) {
    if (number < 1)
        return;
    // The counts have to hold the old names before one is replaced.
    countUses();
    const auto index = static_cast<std::size_t>(number - 1);
    if (index < m_names.size()) {
        auto old = m_uses.find(m_names[index]);
        // Two sections may share a name; its number comes free only with the last use.
        if (old != m_uses.end() && --old->second == 0) {
            m_uses.erase(old);
            note(m_names[index], false);
        }
        m_names[index] = name;
        ++m_uses[name];
        note(name, true);
    } else if (index == m_names.size()) {
        // The gap closes: the sections behind it count from now on, and the numbers are
        // read again from all names when next needed.
        ++m_uses[name];
        // Goes in before scanOn, which starts at m_names.size() + 1. The number tables are dropped
        // afterwards, as they are sized for the old count.
        m_names.push_back(name);
        scanOn();
        m_numbers.clear();
    } else {
        m_assigned[number] = name;
    }
}
