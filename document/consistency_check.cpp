// Gives every code page that shares a repository name with an earlier one a copy of the
// shared tables under a name of its own.

#include "document/pccartela_doc.h"
#include "document/result_messages.h"
#include "installation/repository_names.h"

#include "platform/message_box.h"
#include "resources/resource_ids.h"

#include <unordered_map>
#include <unordered_set>


// Each repair is what an opening and StoreTablesAs would do, in the same order and with the
// same names, but the pairs are read in one walk of the listing and the installation writes
// the copies together.
void PCCartelaDoc::CheckRepositoryNames() {
    auto allDistinct = [this] {
        const int count = CodePageCount();
        if (static_cast<int>(m_repositoryNames.size()) < count)
            return true;
        const std::unordered_set<std::string_view> distinct(m_repositoryNames.begin(), m_repositoryNames.begin() + count);
        return distinct.size() == static_cast<std::size_t>(count);
    };
    // Mostly every name is distinct, and then there is nothing to do (nor to lock).
    if (allDistinct())
        return;
    std::vector<installation::RepositoryRepair> planned;
    // Under the repair's lock, on the lists as another program may have left them.
    const installation::Result stored =
        m_installation.StoreRepairs([&](const std::vector<installation::CodePageEntry>& codePages) {
            AdoptListing(codePages);
            if (!allDistinct())
                planned = PlanRepairs();
            return planned;
        });
    if (planned.empty() && stored)
        return;
    // One message for the whole batch; the relations file keeps pointing at the pairs that
    // really are stored.
    ShowProblems(stored);
    if (!stored)
        return;
    for (installation::RepositoryRepair& repair : planned)
        m_repositoryNames[repair.position - 1] = std::move(repair.repository);
    SetModifiedFlag(false);
}

std::vector<installation::RepositoryRepair> PCCartelaDoc::PlanRepairs() {
    const int count = CodePageCount();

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

    std::vector<installation::RepositoryRepair> repairs;
    // What an opening of each code page to repair would load: the pair of the first listed
    // entry of its display name whose pair is stored, all read in one walk of the listing.
    std::unordered_map<std::string, std::optional<installation::Pair>> listed;
    // What is wrong with the pairs that are damaged: never copied as if they were real.
    std::unordered_map<std::string, std::string> damaged;
    // Where an opening by display name lands: the first code page listed under it.
    std::unordered_map<std::string_view, int> positions;
    std::vector<std::string> names;
    for (int r : order)
        if (listed.try_emplace(m_codePageNames[r]).second)
            names.push_back(m_codePageNames[r]);
    for (int i = 0; i < count; ++i)
        if (listed.count(m_codePageNames[i]))
            positions.try_emplace(m_codePageNames[i], i + 1);
    const std::vector<installation::PairReading> readings = m_installation.ReadPairs(names);
    for (std::size_t at = 0; at < names.size(); ++at) {
        const installation::PairReading& reading = readings[at];
        if (reading.result)
            listed[names[at]] = reading.read.pair;
        else if (reading.result.problems.front().message == res::IDS_PAIR_DAMAGED)
            damaged.try_emplace(names[at], reading.result.problems.front().detail);
    }

    // Each new name counts as used from then on, as if it stood in the file already.
    FreeRepositoryNames freeNames(m_installation.UsedRepositoryNames());
    for (int r : order) {
        // Each repair is an opening, with its messages and its place in the recent list.
        const std::optional<installation::Pair>& pair = listed[m_codePageNames[r]];
        if (auto bad = damaged.find(m_codePageNames[r]); bad != damaged.end()) {
            SetMessageDetail(bad->second);
            ShowMessage(res::IDS_PAIR_DAMAGED, MessageIcon::Error, MessageButtons::Ok);
            continue;
        }
        if (!pair) {
            ShowMessage(res::IDS_CODE_PAGE_NOT_FOUND, MessageIcon::Error, MessageButtons::Ok);
            continue;
        }
        SetModifiedFlag(false);
        TakeOpenedPairAt(positions.at(m_codePageNames[r]), m_codePageNames[r], *pair);
        // An opening that found another code page of the name leaves other tables in the
        // document: never store those under this code page.
        if (m_currentIndex != r + 1)
            continue;
        repairs.push_back({r + 1, freeNames.Take(m_repositoryNames[r]), *m_tables});
    }
    return repairs;
}
