// Deleting a code page: its relations entries with the renumbering of later ones, then its
// pair.

#include "document/pccartela_doc.h"
#include "repository/installation_lock.h"
#include "repository/relations_access.h"

#include "ibind/ibind.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "resources/resource_ids.h"

using namespace relations;

// The pair goes first, as a crash must never leave a code page listed whose pair belongs to
// another one; a relations file that cannot be written then gets it back, so that a failed
// deletion leaves everything as it was.
CodePageDeletion PCCartelaDoc::DeleteCodePage(std::string name) {
    InstallationLock lock(m_relationsPath, InstallationLock::Mode::Exclusive);
    if (!lock.TakenOrReported())
        return CodePageDeletion::NotWritten;
    RereadRelations();
    // Without a code page the next start ends at once.
    if (CodePageCount() <= 1) {
        ShowMessage(res::IDS_LAST_CODE_PAGE, MessageIcon::Error, MessageButtons::Ok);
        return CodePageDeletion::RefusedLast;
    }
    const int idx = FindCodePage(name);
    if (idx == 0)
        return CodePageDeletion::NotFound;
    if (idx == m_currentIndex)
        return CodePageDeletion::RefusedOpen;
    const std::string repository = m_repositoryNames[idx - 1];
    const std::string path = std::string(kCodePageRemovalPrefix) + repository;

    std::vector<unsigned char> pair(kPairSize);
    bool removed = false;
    bool held = false; ///< the pair was read, to be put back
    OpenTableStore();
    if (m_tableStore) {
        const int size = m_tableStore->QueryValue(kCodePageStoreKey, repository.c_str(), pair.data(), kPairSize);
        held = size >= 0;
        pair.resize(held ? static_cast<std::size_t>(size) : 0);
        if (size > kPairSize)
            m_tableStore->QueryValue(kCodePageStoreKey, repository.c_str(), pair.data(), static_cast<unsigned>(size));
        removed = m_tableStore->DeleteValue(path.c_str(), 0) == 0;
        if (!removed)
            SetMessageDetail(m_tableStore->LastError());
    }
    if (!removed)
        ShowMessage(res::IDS_REMOVE_TABLES_FAILED, MessageIcon::Error, MessageButtons::Ok);
    CloseTableStore();

    const RelationsRemoval removal = RemoveRelationsEntry(idx);
    if (!removal.written) {
        if (removed && held && !StorePairBytesAs(repository, pair))
            ShowMessage(res::IDS_SAVE_FAILED, MessageIcon::Error, MessageButtons::Ok);
        return CodePageDeletion::NotWritten;
    }

    m_codePageNames.erase(m_codePageNames.begin() + (idx - 1));
    m_repositoryNames.erase(m_repositoryNames.begin() + (idx - 1));
    // The open code page moves down with the others when its entries moved, so that its
    // next save finds its own section.
    if (m_currentIndex > idx && m_currentIndex <= idx + removal.moved)
        --m_currentIndex;
    // A deleted code page can no longer be opened from the recent list.
    if (m_recentList) {
        m_recentList->Remove(name);
        m_recentList->WriteList();
    }
    return removal.complete ? CodePageDeletion::Deleted : CodePageDeletion::CutShort;
}

// Each step copies [CodePage] value i + 1 to key i and the key lines of [CodePage.i+1] to
// [CodePage.i], whole; then the last key and section go, and the file is written once.
RelationsRemoval PCCartelaDoc::RemoveRelationsEntry(int idx) {
    const int count = CodePageCount();
    RelationsRemoval removal;
    removal.complete = true;
    // The names that move down, whole, read in one walk: a step writes only the key below.
    const std::vector<std::string> names = ReadNumberedKeys(m_relationsPath, idx + 1, count - idx, kNoMoreMarker, 0);
    for (int i = idx; i < count; ++i) {
        const std::string& next = names[static_cast<std::size_t>(i - idx)];
        if (next == kNoMoreMarker) {
            ShowMessage(res::IDS_RELATIONS_NAME_MISSING, MessageIcon::Error, MessageButtons::Ok);
            removal.complete = false;
            break;
        }
        WriteValue(m_relationsPath, kCodePageListSection, std::to_string(i), QuotedProfileValue(next));
        WriteSection(m_relationsPath, CodePageSection(i), ReadSection(m_relationsPath, CodePageSection(i + 1)));
        ++removal.moved;
    }
    if (removal.complete) {
        Remove(m_relationsPath, CodePageSection(count));
        Remove(m_relationsPath, kCodePageListSection, std::to_string(count));
    }
    removal.written = WriteRelationsFlush();
    if (!removal.written) {
        // Nothing of the deletion stays behind for a later write to carry to the file.
        DropProfileCache(m_relationsPath);
        removal.moved = 0;
        removal.complete = false;
    }
    return removal;
}
