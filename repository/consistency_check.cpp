// Gives every code page that shares a repository name with an earlier one a copy of the
// shared tables under a name of its own.

#include "document/pccartela_doc.h"

#include <unordered_map>

void PCCartelaDoc::CheckRepositoryNames() {
    const int count = CodePageCount();
    if (static_cast<int>(m_repositoryNames.size()) < count)
        return;

    // Pairwise comparison in (q, r) order repairs, for each group of equal names taken in the
    // order of its first member, every later member in ascending order; grouping by name does
    // the same in one pass. New names are unique, so they never join a group.
    std::unordered_map<std::string, std::vector<int>> groups;
    std::vector<int> firstMembers;
    for (int i = 0; i < count; ++i) {
        auto& members = groups[m_repositoryNames[i]];
        if (members.empty())
            firstMembers.push_back(i);
        members.push_back(i);
    }
    for (int first : firstMembers) {
        const std::vector<int>& members = groups[m_repositoryNames[first]];
        for (size_t m = 1; m < members.size(); ++m) {
            const int r = members[m];
            OpenCodePageAt(r + 1, false);
            // A failed opening leaves other tables in the document: never store those under
            // this code page.
            if (m_currentIndex != r + 1)
                continue;
            std::string fresh = MakeRepositoryName(m_repositoryNames[r]);
            if (StoreTablesAs(fresh))
                m_repositoryNames[r] = fresh;
        }
    }
}
