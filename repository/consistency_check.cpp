// Gives every code page that shares a repository name with an earlier one a copy of the
// shared tables under a name of its own.

#include "document/pccartela_doc.h"
#include "repository/relations_access.h"
#include "repository/repository_names.h"

#include "ibind/ibind.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"

#include <unordered_map>
#include <unordered_set>

using namespace relations;

// Each repair is what an opening and StoreTablesAs would do, in the same order and with the
// same names, but the copies are written together: all pairs in one store transaction, then
// all "Repository" keys with one flush of the relations file. A crash in between leaves
// extra stored pairs, never a code page pointing at a pair that is not stored.
void PCCartelaDoc::CheckRepositoryNames() {
    const int count = CodePageCount();
    if (static_cast<int>(m_repositoryNames.size()) < count)
        return;

    // Mostly every name is distinct, and then there is nothing to do.
    const std::unordered_set<std::string_view> distinct(m_repositoryNames.begin(), m_repositoryNames.begin() + count);
    if (distinct.size() == static_cast<std::size_t>(count))
        return;

    // Pairwise comparison in (q, r) order repairs, for each group of equal names taken in the
    // order of its first member, every later member in ascending order; grouping by name does
    // the same in one pass. New names are unique, so they never join a group.
    std::unordered_map<std::string_view, std::vector<int>> groups;
    std::vector<int> firstMembers;
    for (int i = 0; i < count; ++i) {
        auto& members = groups[m_repositoryNames[i]];
        if (members.empty())
            firstMembers.push_back(i);
        members.push_back(i);
    }
    std::vector<int> order;
    for (int first : firstMembers) {
        const std::vector<int>& members = groups[m_repositoryNames[first]];
        order.insert(order.end(), members.begin() + 1, members.end());
    }

    struct Repair {
        int r;
        std::string fresh;
    };
    std::vector<Repair> repairs;
    std::vector<PCStoreValue> pairs;
    std::unordered_set<std::string> used = UsedRepositoryNames(m_relationsPath);
    for (int r : order) {
        OpenCodePageAt(r + 1, false);
        // A failed opening leaves other tables in the document: never store those under
        // this code page.
        if (m_currentIndex != r + 1)
            continue;
        std::string fresh = MakeFreeRepositoryName(m_repositoryNames[r], used);
        if (ShownTableSize() == 0) {
            ShowMessage(res::IDS_SAVE_FAILED, MessageIcon::Error, MessageButtons::Ok);
            continue;
        }
        // The name counts as used from here on, as if it stood in the file already.
        used.insert(fresh);
        pairs.push_back({fresh, PairBuffer()});
        repairs.push_back({r, std::move(fresh)});
    }
    if (repairs.empty())
        return;

    bool stored = false;
    std::string detail;
    OpenTableStore();
    if (m_tableStore) {
        stored = m_tableStore->SetValues(kCodePageStoreKey, TablePairValueType, pairs) == 0;
        if (!stored)
            detail = m_tableStore->LastError();
    }
    CloseTableStore();
    if (!stored) {
        // One message for the whole batch; the relations file keeps pointing at the pairs
        // that really are stored.
        if (!detail.empty())
            SetMessageDetail(detail);
        ShowMessage(res::IDS_SAVE_FAILED, MessageIcon::Error, MessageButtons::Ok);
        return;
    }

    for (const Repair& repair : repairs)
        WriteValue(m_relationsPath, CodePageSection(repair.r + 1), "Repository", repair.fresh);
    if (!Flush(m_relationsPath)) {
        ShowMessage(res::IDS_RELATIONS_WRITE_FAILED, MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    for (const Repair& repair : repairs)
        m_repositoryNames[repair.r] = repair.fresh;
    SetModifiedFlag(false);
}
