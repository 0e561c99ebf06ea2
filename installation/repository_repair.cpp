// The writes of the start-up repair of shared repository names.

#include "installation/installation.h"

#include "ibind/tables_store.h"
#include "installation/installation_lock.h"
#include "installation/relations_access.h"
#include "resources/resource_ids.h"

#include <memory>

namespace installation {

// All pairs go first, in one store transaction, then all "Repository" keys with one flush:
// a crash in between leaves extra stored pairs, never a code page pointing at a pair that is
// not stored.
Result Installation::StoreRepairs(const RepairPlan& plan) const {
    const char* path = m_settings.relationsPath.c_str();
    InstallationLock lock(path, InstallationLock::Mode::Exclusive);
    if (Result taken = lock.Outcome(); !taken)
        return taken;
    // Another program may have repaired them meanwhile.
    std::vector<CodePageEntry> codePages;
    ListCodePages(codePages);
    const std::vector<RepositoryRepair> repairs = plan(codePages);
    if (repairs.empty())
        return Result::Done();
    std::vector<PCStoreValue> pairs;
    pairs.reserve(repairs.size());
    for (const RepositoryRepair& repair : repairs)
        pairs.push_back({repair.repository, {repair.pair.begin(), repair.pair.end()}});
    std::string error;
    const std::unique_ptr<TablesStore> store =
        TablesStore::Open(m_settings.tablesPath, TablesStore::Access::ReadWrite, error);
    if (!store)
        return Result::Failed(res::IDS_SAVE_FAILED, error);
    if (store->SetValues(kCodePageStoreKey, TablePairValueType, pairs) != 0)
        return Result::Failed(res::IDS_SAVE_FAILED, store->LastError());
    for (const RepositoryRepair& repair : repairs)
        relations::WriteValue(path, relations::CodePageSection(repair.position), "Repository", repair.repository);
    if (!relations::Flush(path))
        return Result::Failed(res::IDS_RELATIONS_WRITE_FAILED);
    return Result::Done();
}

} // namespace installation
