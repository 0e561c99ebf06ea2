// Deleting a code page: its relations entries with the renumbering of later ones, then its
// pair, and the pairs that interrupted operations left without a code page.

#include "installation/installation.h"

#include "ibind/tables_store.h"
#include "installation/installation_lock.h"
#include "installation/relations_access.h"
#include "installation/repository_names.h"
#include "platform/profile.h"
#include "resources/resource_ids.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace installation {

namespace {

/// How far the removal of the relations entries got.
struct RelationsRemoval {
    int moved = 0;         ///< later code pages moved down one number
    bool complete = false; ///< all of them moved, and the last key and section are gone
    bool written = false;  ///< the file was written; when not, nothing changed
    /// The pairs that a section of the file as written names.
    std::unordered_set<std::string> named;
};

// Each step copies [CodePage] value i + 1 to key i and the key lines of [CodePage.i+1] to
// [CodePage.i], whole; then the last key and section go, and the file is written once.
// `listed` are the repositories of the code pages that stay, in order.
RelationsRemoval removeRelationsEntry(const char* path, int idx, int count, const std::vector<std::string>& listed,
                                      Result& result) {
    using namespace relations;
    RelationsRemoval removal;
    removal.complete = true;
    // The names that move down, whole, read in one walk: a step writes only the key below.
    const std::vector<std::string> names = ReadNumberedKeys(path, idx + 1, count - idx, kNoMoreMarker, 0);
    for (int i = idx; i < count; ++i) {
        const std::string& next = names[static_cast<std::size_t>(i - idx)];
        if (next == kNoMoreMarker) {
            result.Warn(res::IDS_RELATIONS_NAME_MISSING);
            removal.complete = false;
            break;
        }
        WriteValue(path, kCodePageListSection, std::to_string(i), QuotedProfileValue(next));
        WriteSection(path, CodePageSection(i), ReadSection(path, CodePageSection(i + 1)));
        ++removal.moved;
    }
    if (removal.complete) {
        Remove(path, CodePageSection(count));
        Remove(path, kCodePageListSection, std::to_string(count));
    }
    // Read from the copy about to be written, which is the file once the write succeeds:
    // reading the file again afterwards would parse it a second time.
    removal.named = NamedRepositories(path, removal.complete ? listed : std::vector<std::string>{});
    removal.written = Flush(path);
    if (!removal.written) {
        // Nothing of the deletion stays behind for a later write to carry to the file.
        DropProfileCache(path);
        removal.moved = 0;
        removal.complete = false;
        removal.named.clear();
    }
    return removal;
}

// A pair that a section of the file still names stays: the deleted code page's when another
// code page shares its name or a move cut short left it listed, and one behind a gap in the
// numbering, which a mended file lists again. `named` are the pairs the written file names.
void removeUnnamedPairs(const Settings& settings, const std::string& deletedRepository,
                        const std::unordered_set<std::string>& named, Result& result) {
    bool removed = named.count(deletedRepository) > 0;
    std::string detail;
    const std::unique_ptr<TablesStore> store =
        TablesStore::Open(settings.tablesPath, TablesStore::Access::ReadWrite, detail);
    if (store) {
        if (!removed) {
            const std::string path = std::string(kCodePageRemovalPrefix) + deletedRepository;
            removed = store->DeleteValue(path.c_str(), 0) == 0;
            if (!removed)
                detail = store->LastError();
        }
        // Left by interrupted operations: one that cannot be removed now goes another time.
        std::vector<std::string> stored;
        if (store->ValueNames(kCodePageStoreKey, stored))
            for (const std::string& left : stored)
                if (left != deletedRepository && !named.count(left))
                    store->DeleteValue((std::string(kCodePageRemovalPrefix) + left).c_str(), 0);
    }
    if (!removed)
        result.Warn(res::IDS_REMOVE_TABLES_FAILED, detail);
}

} // namespace

// The relations file goes first, in one atomic write: a crash or a refused write leaves the
// code page listed with its pair, or not listed at all. A crash before the pair is removed
// leaves a pair that no code page names; each deletion removes such pairs, since only
// listed code pages are ever opened and a creation writes its pair before it lists it.
Result Installation::DeleteCodePage(const DeletionRequest& request, Deletion& deletion) const {
    const char* path = m_settings.relationsPath.c_str();
    deletion = Deletion{};
    InstallationLock lock(path, InstallationLock::Mode::Exclusive);
    if (Result taken = lock.Outcome(); !taken)
        return taken;
    // Its missing display names were told when the lists were first read.
    std::vector<CodePageEntry> codePages;
    ListCodePages(codePages);
    const int open = request.openPosition ? request.openPosition(codePages) : 0;
    const int count = static_cast<int>(codePages.size());
    // Without a code page the next start ends at once.
    if (count <= 1) {
        deletion.outcome = CodePageDeletion::RefusedLast;
        return Result::Failed(res::IDS_LAST_CODE_PAGE);
    }
    const auto found = std::find_if(codePages.begin(), codePages.end(), [&](const CodePageEntry& entry) {
        return entry.displayName == request.displayName;
    });
    if (found == codePages.end()) {
        deletion.outcome = CodePageDeletion::NotFound;
        return Result::Failed(res::IDS_CODE_PAGE_NOT_FOUND);
    }
    const int idx = static_cast<int>(found - codePages.begin()) + 1;
    if (idx == open) {
        deletion.outcome = CodePageDeletion::RefusedOpen;
        return Result{};
    }
    const std::string repository = found->repository;
    std::vector<std::string> listed;
    listed.reserve(codePages.size());
    for (const CodePageEntry& entry : codePages)
        if (&entry != &*found)
            listed.push_back(entry.repository);

    Result result = Result::Done();
    const RelationsRemoval removal = removeRelationsEntry(path, idx, count, listed, result);
    if (!removal.written) {
        result.done = false;
        result.Warn(res::IDS_DELETE_NOT_WRITTEN);
        return result;
    }
    deletion.position = idx;
    deletion.moved = removal.moved;
    deletion.outcome = removal.complete ? CodePageDeletion::Deleted : CodePageDeletion::CutShort;
    removeUnnamedPairs(m_settings, repository, removal.named, result);
    return result;
}

} // namespace installation
