#include "repository/repository_name_pool.h"

#include "repository/relations_access.h"

#include <algorithm>

using namespace relations;

RepositoryNamePool::RepositoryNamePool(const char* relationsPath) : m_path(relationsPath) {
    scanOn();
}

void RepositoryNamePool::scanOn() {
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
        ++m_uses[repository];
        m_names.push_back(std::move(repository));
    }
}

bool RepositoryNamePool::inUse(const std::string& name) const {
    return m_uses.count(name) > 0;
}

std::string RepositoryNamePool::Make(const std::string& baseName) {
    auto firstDigit = std::find_if(baseName.begin(), baseName.end(),
                                   [](unsigned char c) { return c >= '0' && c <= '9'; });
    const std::string leading(baseName.begin(), firstDigit);
    long long& floor = m_floor.try_emplace(leading, 1).first->second;
    for (long long n = floor;; ++n) {
        std::string candidate = leading + std::to_string(n);
        if (!inUse(candidate)) {
            floor = n;
            return candidate;
        }
    }
}

void RepositoryNamePool::Assign(int number, const std::string& name) {
    if (number < 1)
        return;
    const auto index = static_cast<std::size_t>(number - 1);
    if (index < m_names.size()) {
        auto old = m_uses.find(m_names[index]);
        if (old != m_uses.end() && --old->second == 0) {
            m_uses.erase(old);
            // A name out of use may be the smallest free one again.
            m_floor.clear();
        }
        m_names[index] = name;
        ++m_uses[name];
    } else if (index == m_names.size()) {
        // The gap closes: the sections behind it count from now on.
        ++m_uses[name];
        m_names.push_back(name);
        scanOn();
    } else {
        m_assigned[number] = name;
    }
}
