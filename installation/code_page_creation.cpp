// Creating a code page: the pair stored first, then its name and section in one write.

#include "installation/installation.h"

#include "ibind/ibind.h"
#include "ibind/tables_store.h"
#include "installation/display_names.h"
#include "installation/installation_lock.h"
#include "installation/relations_access.h"
#include "installation/repository_names.h"
#include "installation/section_insertion.h"
#include "platform/profile.h"
#include "resources/resource_ids.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace installation {

using namespace relations;

namespace {

/// The names that the profile functions list: the sections of the file (null `section`) or
/// the keys of one section.
std::vector<std::string> nameList(const char* path, const char* section) {
    for (unsigned size = 4096;; size *= 4) {
        std::string buffer(size, '\0');
        const unsigned n = GetPrivateProfileStringA(section, nullptr, "", buffer.data(), size, path);
        if (n + 2 < size || size >= (1u << 30)) {
            std::vector<std::string> names;
            for (size_t at = 0; at < n && buffer[at] != '\0'; at = buffer.find('\0', at) + 1)
                names.emplace_back(buffer.c_str() + at);
            return names;
        }
    }
}

bool listed(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& listedName) {
        return listedName.size() == name.size() &&
               std::equal(name.begin(), name.end(), listedName.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    });
}

/// What a new code page after the `count` listed ones would overwrite or bring back into the
/// list, where the file's numbering has a gap: key count + 1 of [CodePage], a section of that
/// number, or a code page's section behind it. Described for the message; empty when nothing.
std::string entryInTheWay(const char* path, int count) {
    const std::string number = std::to_string(count + 1);
    std::string entry;
    if (listed(nameList(path, kCodePageListSection), number))
        entry = "key " + number + " of [" + kCodePageListSection + "]";
    else if (listed(nameList(path, nullptr), CodePageSection(count + 1)))
        entry = "section [" + CodePageSection(count + 1) + "]";
    else if (ReadValue(path, CodePageSection(count + 2), "Repository", kNoMoreMarker) != kNoMoreMarker)
        entry = "section [" + CodePageSection(count + 2) + "]";
    if (entry.empty())
        return entry;
    return std::string(path) + ": " + entry + " stands past code page " + std::to_string(count) +
           ", the last one listed: section [" + CodePageSection(count + 1) + "] is missing or has no \"Repository\"";
}

struct SectionKey {
    const char* key;
    std::string value;
};

std::vector<SectionKey> newSectionKeys(const std::string& repository, const CreationRequest& request) {
    std::vector<SectionKey> keys{{"Repository", repository},
                                 {"BaseCharSet", std::to_string(request.baseCharSet)},
                                 {"CodePageNumber", std::to_string(request.codePageNumber)},
                                 {"IND$FILEName", "IND$File"},
                                 {"IND$FILEDefault", "53"}};
    if (!request.reference.empty())
        keys.push_back({"Reference", QuotedProfileValue(request.reference)});
    return keys;
}

/// A pair stored for a code page that the relations file then did not take; a failure only
/// leaves a pair that no code page names.
void removeUnlistedPair(const std::string& tablesPath, const std::string& repository) {
    std::string error;
    if (const std::unique_ptr<TablesStore> store = TablesStore::Open(tablesPath, TablesStore::Access::ReadWrite, error))
        store->DeleteValue((std::string(kCodePageRemovalPrefix) + repository).c_str(), 0);
}

} // namespace

Result Installation::CreateCodePage(const CreationRequest& request, CreatedCodePage& created) const {
    created = CreatedCodePage{};
    const char* path = m_settings.relationsPath.c_str();
    // From the reading of the lists to the last write, no other program changes them.
    InstallationLock lock(path, InstallationLock::Mode::Exclusive);
    if (Result taken = lock.Outcome(); !taken)
        return taken;
    std::vector<CodePageEntry> codePages;
    ListCodePages(codePages);
    if (request.beforeCreating && !request.beforeCreating(codePages))
        return Result{};
    if (request.name.empty())
        return Result::Failed(res::IDS_NAME_EMPTY);
    if (HasControlCharacter(request.name))
        return Result::Failed(res::IDS_NAME_CONTROL_CHARACTER);
    if (request.name.size() > kMaxNameLength)
        return Result::Failed(res::IDS_NAME_TOO_LONG);
    // The name is checked on the list as it stands under the lock: another program may have
    // taken it since the caller's list was read.
    std::vector<std::string> displayNames;
    displayNames.reserve(codePages.size());
    for (const CodePageEntry& entry : codePages)
        displayNames.push_back(entry.displayName);
    if (IsNameTaken(displayNames, request.name))
        return Result::Failed(res::IDS_NAME_IN_USE);
    if (!IsCodePageNumberInRange(request.codePageNumber))
        return Result::Failed(res::IDS_CODE_PAGE_NUMBER_RANGE, std::to_string(request.codePageNumber));
    const int count = static_cast<int>(codePages.size());
    // Entries past a gap in the numbering keep theirs: the new code page would take one's
    // number.
    if (std::string inTheWay = entryInTheWay(path, count); !inTheWay.empty())
        return Result::Failed(res::IDS_RELATIONS_NUMBERING_GAP, std::move(inTheWay));

    // A copy is of the pair the store holds now, under the lock that the writes keep.
    StoredPair base{0, request.repositoryBase, request.pair};
    if (!request.copyOf.empty())
        if (Result read = ReadPair(request.copyOf, base); !read)
            return read;

    const std::string repository = MakeFreeRepositoryName(base.repository, ::UsedRepositoryNames(path));
    // The pair is stored before the code page is listed: a store that cannot take it leaves
    // the relations file as it was, and a crash in between only an unlisted pair.
    if (Result stored = StorePair(repository, base.pair); !stored)
        return stored;

    const int n = count + 1;
    const std::string displayName = request.DisplayName();
    const std::string section = CodePageSection(n);
    const auto listedAs = [&] { created = CreatedCodePage{n, displayName, repository}; };
    const auto refused = [&] {
        // Nothing of the code page stays behind for a later write to carry to the file.
        DropProfileCache(path);
        removeUnlistedPair(m_settings.tablesPath, repository);
        return Result::Failed(res::IDS_RELATIONS_WRITE_FAILED);
    };

    // The display name and the section reach the file in one atomic write: the key is written
    // to the held copy, which the text edit takes up with the section. An interrupted
    // creation leaves the file as it was or with the whole code page listed.
    WriteValue(path, kCodePageListSection, std::to_string(n), "\"" + displayName + "\"");
    const std::vector<SectionKey> keys = newSectionKeys(repository, request);
    SectionInsertion insertion = SectionInsertion::HeaderNotFound;
    if (n >= 2) {
        std::string keyLines;
        for (const SectionKey& sectionKey : keys)
            keyLines += std::string(sectionKey.key) + "=" + sectionKey.value + "\n";
        keyLines.pop_back();
        insertion = InsertSectionBehind(path, "[" + CodePageSection(n - 1) + "]", "[" + section + "]", keyLines);
    }
    switch (insertion) {
    case SectionInsertion::OpenFailed:
        // The name alone goes to the file, where the count stops below it.
        if (!Flush(path))
            return refused();
        listedAs();
        return Result::Failed(res::IDS_RELATIONS_EDIT_FAILED);
    case SectionInsertion::WriteFailed:
        return refused();
    case SectionInsertion::Inserted:
        break;
    case SectionInsertion::HeaderNotFound:
        for (const SectionKey& sectionKey : keys)
            WriteValue(path, section, sectionKey.key, sectionKey.value);
        if (!Flush(path))
            return refused();
        break;
    }
    listedAs();
    return Result::Done();
}

} // namespace installation
