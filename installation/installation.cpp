/*
 * Reads and writes a code page installation: the relations file, which lists the code pages and
 * names a repository for each, and the tables store, which holds the pairs under those names. A
 * reading goes from display name through the listing to a repository and on to its pair. A save
 * finds the code page again under the exclusive lock, compares the stored bytes with those it was
 * opened with, writes the pair and only then points the section at a new name. The object keeps
 * nothing but its settings, and each operation that needs the store opens it for itself.
 */
#include "installation/installation.h"

#include "ibind/tables_store.h"
#include "installation/installation_lock.h"
#include "installation/relations_access.h"
#include "installation/repository_names.h"
#include "platform/profile.h"
#include "resources/resource_ids.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>

namespace installation {

namespace {

/// The code pages of the relations file, as the profile functions hold it.
std::vector<CodePageEntry> readList(const char* path) {
    // The sections decide how long the list is: reading ends at the first one without
    // "Repository", and exactly that many display names are asked for. Index i in both lists
    // therefore belongs to code page i + 1.
    std::vector<std::string> repositories =
        relations::ReadNumberedSections(path, "Repository", relations::kNoMoreMarker);
    std::vector<std::string> names =
        relations::ReadNumberedKeys(path, 1, static_cast<int>(repositories.size()), relations::kErrorMarker);
    std::vector<CodePageEntry> list;
    list.reserve(repositories.size());
    for (std::size_t i = 0; i < repositories.size(); ++i)
        list.push_back({std::move(names[i]), std::move(repositories[i])});
    return list;
}

/// The bytes stored under `repository`, whatever their length; nullopt when there are none.
std::optional<PairBytes> bytesIn(TablesStore& store, const std::string& repository) {
    PairBytes bytes(kPairBytes);
    // QueryValue gives the size of the stored value even when the buffer is smaller. A pair of the
    // usual length needs one call; only a longer value is fetched a second time, into a buffer
    // grown to fit, and a shorter one is cut down below, so the length of the result is the stored
    // length.
    const int size = store.QueryValue(kCodePageStoreKey, repository.c_str(), bytes.data(), kPairBytes);
    if (size < 0)
        return std::nullopt;
    if (size > kPairBytes) {
        bytes.resize(static_cast<std::size_t>(size));
        store.QueryValue(kCodePageStoreKey, repository.c_str(), bytes.data(), static_cast<unsigned>(size));
    }
    bytes.resize(static_cast<std::size_t>(size));
    return bytes;
}

/// `pair` under `repository` in one replacing transaction; 527 and the store's reason when not.
Result storeIn(TablesStore& store, const std::string& repository, const Pair& pair) {
    if (store.SetValue(kCodePageStoreKey, repository.c_str(), 0, TablePairValueType, pair.data(),
                       static_cast<unsigned>(pair.size())) != 0)
        return Result::Failed(res::IDS_SAVE_FAILED, store.LastError());
    return Result::Done();
}

} // namespace

Installation::Installation(Settings settings) : m_settings(std::move(settings)) {}

Result Installation::ListCodePages(std::vector<CodePageEntry>& codePages) const {
    const char* path = m_settings.relationsPath.c_str();
    {
        // The lock covers the flush and the reading only; the warnings are worked out from the
        // copy after it is released.
        InstallationLock lock(path, InstallationLock::Mode::Shared);
        relations::Flush(path);
        codePages = readList(path);
    }
    Result result = Result::Done();
    // A missing name does not fail the listing: the entry stays in place, because dropping it
    // would shift the numbers of those after it.
    for (const CodePageEntry& entry : codePages)
        if (entry.displayName == relations::kErrorMarker)
            result.Warn(res::IDS_DISPLAY_NAME_MISSING);
    return result;
}

Result Installation::ReadPair(const std::string& displayName, StoredPair& read) const {
    // One name in gives exactly one reading out, so front() is there even when the code page is
    // not found.
    PairReading reading = std::move(ReadPairs({displayName}).front());
    if (reading.result)
        read = std::move(reading.read);
    return std::move(reading.result);
}

std::vector<PairReading> Installation::ReadPairs(const std::vector<std::string>& displayNames) const {
    // Every answer starts as "not found" and is replaced only when a listed entry with a stored
    // pair turns up, so the early return below needs no answers of its own.
    std::vector<PairReading> readings(displayNames.size(), PairReading{Result::Failed(res::IDS_CODE_PAGE_NOT_FOUND), {}});
    InstallationLock lock(m_settings.relationsPath.c_str(), InstallationLock::Mode::Shared);
    std::string error;
    const std::unique_ptr<TablesStore> store =
        TablesStore::Open(m_settings.tablesPath, TablesStore::Access::ReadOnly, error);
    std::vector<std::string> stored;
    // Only a code page whose pair is stored can be opened; one the store cannot tell of is
    // not found.
    if (!store || !store->ValueNames(kCodePageStoreKey, stored))
        return readings;
    // Maps each name to all the places that asked for it. Names "A (1)", "B (2)", "A (1)" give "A
    // (1)" the places 0 and 2, and both get the same reading from one query.
    std::unordered_map<std::string, std::vector<std::size_t>> wanted;
    for (std::size_t at = 0; at < displayNames.size(); ++at)
        wanted[displayNames[at]].push_back(at);
    const std::vector<CodePageEntry> listed = readList(m_settings.relationsPath.c_str());
    for (std::size_t at = 0; at < listed.size() && !wanted.empty(); ++at) {
        const CodePageEntry& entry = listed[at];
        const auto found = wanted.find(entry.displayName);
        // The binary search relies on ValueNames giving the names in order. An entry whose pair is
        // not stored is passed over but its name stays wanted, so a later entry of the same name
        // can still answer.
        if (found == wanted.end() || !std::binary_search(stored.begin(), stored.end(), entry.repository))
            continue;
        // A damaged pair never opens as if it were real.
        PairReading reading{Result::Done(), StoredPair{static_cast<int>(at) + 1, entry.repository, {}}};
        std::string problem;
        // The whole reading is replaced on a failure, so no position, repository or half-read pair
        // goes out with the problem.
        if (!store->QueryPair(entry.repository, reading.read.pair.data(), problem))
            reading = PairReading{Result::Failed(res::IDS_PAIR_DAMAGED, "\"" + entry.displayName + "\": " + problem), {}};
        for (const std::size_t index : found->second)
            readings[index] = reading;
        // The first entry that answers settles the name, even with a damaged pair; later entries
        // of that name are not looked at. Once nothing is wanted the loop ends early.
        wanted.erase(found);
    }
    return readings;
}

Result Installation::StoredRepositories(std::vector<std::string>& repositories) const {
    std::string error;
    const std::unique_ptr<TablesStore> store =
        TablesStore::Open(m_settings.tablesPath, TablesStore::Access::ReadOnly, error);
    if (!store)
        return Result::Failed(res::IDS_TABLES_UNREADABLE, error);
    // Filled aside first, so the caller's list stays as it was on a failure.
    std::vector<std::string> names;
    if (!store->ValueNames(kCodePageStoreKey, names))
        return Result::Failed(res::IDS_TABLES_UNREADABLE, store->LastError());
    repositories = std::move(names);
    return Result::Done();
}

Result Installation::CheckStore(const std::string& repository) const {
    std::string error;
    const std::unique_ptr<TablesStore> store =
        TablesStore::Open(m_settings.tablesPath, TablesStore::Access::ReadOnly, error);
    if (!store)
        return Result::Failed(res::IDS_TABLES_UNREADABLE, error);
    // With no buffer only the size is asked for. A negative size alone may just mean that no pair
    // is stored; it counts as a failure only when the store also gives a reason.
    if (!repository.empty() && store->QueryValue(kCodePageStoreKey, repository.c_str(), nullptr, 0) < 0 &&
        !store->LastError().empty())
        return Result::Failed(res::IDS_TABLES_UNREADABLE, store->LastError());
    return Result::Done();
}

bool Installation::ReadSoundPair(const std::string& repository, Pair& pair) const {
    InstallationLock lock(m_settings.relationsPath.c_str(), InstallationLock::Mode::Shared);
    std::string error;
    const std::unique_ptr<TablesStore> store =
        TablesStore::Open(m_settings.tablesPath, TablesStore::Access::ReadOnly, error);
    std::string problem;
    // The reason for a damaged pair is dropped here. The contents of `pair` count only when the
    // result is true.
    return store && store->QueryPair(repository, pair.data(), problem);
}

std::optional<PairBytes> Installation::StoredBytes(const std::string& repository) const {
    std::string error;
    const std::unique_ptr<TablesStore> store =
        TablesStore::Open(m_settings.tablesPath, TablesStore::Access::ReadOnly, error);
    // The bytes are handed back without the check that QueryPair makes, so a value of the wrong
    // length comes back too.
    return store ? bytesIn(*store, repository) : std::nullopt;
}

Result Installation::StorePair(const std::string& repository, const Pair& pair) const {
    std::string error;
    // No installation lock is taken here; a caller that must keep the listing and the store in
    // step calls this inside ChangeAsOne.
    const std::unique_ptr<TablesStore> store =
        TablesStore::Open(m_settings.tablesPath, TablesStore::Access::ReadWrite, error);
    if (!store)
        return Result::Failed(res::IDS_SAVE_FAILED, error);
    return storeIn(*store, repository, pair);
}

SaveOutcome Installation::SavePair(const SaveRequest& request, PairBytes& found, Result& result,
                                   int& position) const {
    const char* path = m_settings.relationsPath.c_str();
    position = request.position;
    InstallationLock lock(path, InstallationLock::Mode::Exclusive);
    // The lock's own problem stays in `result` for the caller, and `position` is already that of
    // the request.
    if (result = lock.Outcome(); !result)
        return SaveOutcome::Failed;
    relations::Flush(path);
    // The repository that the section of number `at` names; empty for none.
    const auto repositoryAt = [path](int at) {
        std::string name = relations::ReadValue(path, relations::CodePageSection(at), "Repository", relations::kErrorMarker);
        return name == relations::kErrorMarker ? std::string() : name;
    };
    // One look at its number, where a new listing reads every entry.
    std::string listed = position > 0 ? repositoryAt(position) : std::string();
    // Number, repository and display name must all still agree. If code page 2 was deleted
    // meanwhile, the former number 3 is now 2 and entry 3 names something else, so the number
    // alone would lead the save to another code page's pair.
    const bool inPlace =
        position > 0 && listed == request.repository &&
        relations::ReadValue(path, relations::kCodePageListSection, std::to_string(position), relations::kErrorMarker) ==
            request.displayName;
    if (!inPlace) {
        std::vector<CodePageEntry> codePages;
        ListCodePages(codePages);
        // The search runs on a listing read under the exclusive lock, so the number it gives holds
        // until the save ends. Without a search function the code page counts as gone.
        position = request.findAgain ? request.findAgain(codePages) : 0;
        if (position <= 0) {
            position = 0;
            result = Result::Failed(res::IDS_CODE_PAGE_GONE);
            return SaveOutcome::Failed;
        }
        // The repository is read afresh for the new number, as the request's name may be out of
        // date; from here on `listed` is what the file names now.
        listed = repositoryAt(position);
    }
    const std::string section = relations::CodePageSection(position);
    // Without a repository name the pair has nowhere safe to go; the relations file keeps
    // pointing at the pair that is really stored.
    if (listed.empty() && !request.asRepository) {
        result = Result::Failed(res::IDS_SAVE_FAILED);
        return SaveOutcome::Failed;
    }
    std::string error;
    const std::unique_ptr<TablesStore> store =
        TablesStore::Open(m_settings.tablesPath, TablesStore::Access::ReadWrite, error);
    if (!store) {
        result = Result::Failed(res::IDS_SAVE_FAILED, error);
        return SaveOutcome::Failed;
    }
    // Another program's pair is never overwritten unasked (the one under the listed name is
    // compared, even when the pair goes under a new one).
    if (!listed.empty()) {
        // The comparison covers the length too, so a shorter or longer value counts as changed.
        // `overwritable` lets through exactly the bytes the user agreed to lose: if the store has
        // changed again since, the save stops again. Where nothing is stored, the save goes on.
        if (std::optional<PairBytes> stored = bytesIn(*store, listed);
            stored && !std::equal(stored->begin(), stored->end(), request.opened.begin(), request.opened.end()) &&
            stored != request.overwritable) {
            found = std::move(*stored);
            // An empty result, as this outcome is a question for the user and not a failure.
            result = Result{};
            return SaveOutcome::StoredChanged;
        }
    }
    // The pair goes in before the section is changed. If the relations file then cannot be
    // written, the section still names the old repository, whose pair is untouched; the other
    // order could leave it naming a pair that does not exist.
    result = storeIn(*store, request.asRepository ? *request.asRepository : listed, request.pair);
    if (!result)
        return SaveOutcome::Failed;
    if (request.asRepository) {
        relations::WriteValue(path, section, "Repository", *request.asRepository);
        if (!relations::Flush(path)) {
            // The value that did not reach the disk must not stay in the profile functions' cache,
            // where later readings would take it for the file's content.
            DropProfileCache(path);
            result = Result::Failed(res::IDS_RELATIONS_WRITE_FAILED);
            return SaveOutcome::Failed;
        }
    }
    return SaveOutcome::Stored;
}

std::optional<std::string> Installation::ListedName(int position) const {
    const char* path = m_settings.relationsPath.c_str();
    relations::Flush(path);
    std::string name =
        relations::ReadValue(path, relations::kCodePageListSection, std::to_string(position), relations::kNoMoreMarker, 0);
    // The marker itself may stand in the file: asked once more with another default.
    if (name == relations::kNoMoreMarker &&
        relations::ReadValue(path, relations::kCodePageListSection, std::to_string(position), "", 0).empty())
        return std::nullopt;
    return name;
}

std::vector<std::string> Installation::ListSectionValues(const std::string& key) const {
    const char* path = m_settings.relationsPath.c_str();
    relations::Flush(path);
    return relations::ReadNumberedSections(path, key, relations::kNoMoreMarker);
}

std::unordered_set<std::string> Installation::UsedRepositoryNames() const {
    // The leading :: picks the free function; without it the name would find this member.
    return ::UsedRepositoryNames(m_settings.relationsPath.c_str());
}

void Installation::ReadAsOne(const std::function<void()>& read) const {
    // Held until `read` returns, so several calls made inside it see the same listing and store.
    InstallationLock lock(m_settings.relationsPath.c_str(), InstallationLock::Mode::Shared);
    read();
}

Result Installation::ChangeAsOne(const std::function<void()>& change) const {
    InstallationLock lock(m_settings.relationsPath.c_str(), InstallationLock::Mode::Exclusive);
    Result taken = lock.Outcome();
    // `change` runs only with the lock in hand. The result tells about the lock alone, so `change`
    // has to pass on its own failures, for instance through a captured variable.
    if (taken)
        change();
    return taken;
}

ReferenceKeys Installation::ReadReferenceKeys(int position) const {
    const char* path = m_settings.relationsPath.c_str();
    const std::string section = relations::CodePageSection(position);
    relations::Flush(path);
    // A missing key reads as empty text, the same as an empty one. The numbers stay text as the
    // file has them; nothing here checks that they are numbers.
    return ReferenceKeys{relations::ReadValue(path, section, relations::kReferenceKey, ""),
                         relations::ReadValue(path, section, "CodePageNumber", ""),
                         relations::ReadValue(path, section, "BaseCharSet", "")};
}

Result Installation::WriteReferenceChoice(int position, const std::string& choice) const {
    const char* path = m_settings.relationsPath.c_str();
    const std::string section = relations::CodePageSection(position);
    // An empty choice removes the key, so the code page's number decides again.
    if (choice.empty()) {
        relations::Remove(path, section, relations::kReferenceKey);
    } else {
        // Quoted when blanks at either end would otherwise be dropped on reading.
        const bool quote = choice.front() == ' ' || choice.back() == ' ' || choice.front() == '\t' ||
                           choice.back() == '\t' || choice.front() == '"' || choice.front() == '\'';
        // Reading drops one outer pair of quotes, so a choice that begins with a quote gets a pair
        // of its own around it and comes back whole.
        relations::WriteValue(path, section, relations::kReferenceKey, quote ? "\"" + choice + "\"" : choice);
    }
    // The change counts as made only once the flush succeeds; until then it may exist in the cache
    // alone, which is dropped on a failure as in SavePair.
    if (relations::Flush(path))
        return Result::Done();
    DropProfileCache(path);
    return Result::Failed(res::IDS_RELATIONS_WRITE_FAILED);
}

} // namespace installation
