// Deleting a code page: its relations entries with the renumbering of later ones, then its
// pair, and the pairs that interrupted operations left without a code page.

#include "document/pccartela_doc.h"
#include "document/result_messages.h"
#include "installation/installation_lock.h"
#include "installation/relations_access.h"
#include "installation/repository_names.h"

#include "ibind/ibind.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "resources/resource_ids.h"

using namespace relations;

// The relations file goes first, in one atomic write: a crash or a refused write leaves the
// code page listed with its pair, or not listed at all. A crash before the pair is removed
// leaves a pair that no code page names; each deletion removes such pairs, since only
// listed code pages are ever opened and a creation writes its pair before it lists it.
CodePageDeletion PCCartelaDoc::DeleteCodePage(std::string name) {
    InstallationLock lock(RelationsPath(), InstallationLock::Mode::Exclusive);
    if (!LockTakenOrShown(lock))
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

    const RelationsRemoval removal = RemoveRelationsEntry(idx);
    if (!removal.written) {
        ShowMessage(res::IDS_DELETE_NOT_WRITTEN, MessageIcon::Error, MessageButtons::Ok);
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
    RemoveUnnamedPairs(repository, removal.complete);
    return removal.complete ? CodePageDeletion::Deleted : CodePageDeletion::CutShort;
}

// Each step copies [CodePage] value i + 1 to key i and the key lines of [CodePage.i+1] to
// [CodePage.i], whole; then the last key and section go, and the file is written once.
RelationsRemoval PCCartelaDoc::RemoveRelationsEntry(int idx) {
    const int count = CodePageCount();
    RelationsRemoval removal;
    removal.complete = true;
    // The names that move down, whole, read in one walk: a step writes only the key below.
    const std::vector<std::string> names = ReadNumberedKeys(RelationsPath(), idx + 1, count - idx, kNoMoreMarker, 0);
    for (int i = idx; i < count; ++i) {
        const std::string& next = names[static_cast<std::size_t>(i - idx)];
        if (next == kNoMoreMarker) {
            ShowMessage(res::IDS_RELATIONS_NAME_MISSING, MessageIcon::Error, MessageButtons::Ok);
            removal.complete = false;
            break;
        }
        WriteValue(RelationsPath(), kCodePageListSection, std::to_string(i), QuotedProfileValue(next));
        WriteSection(RelationsPath(), CodePageSection(i), ReadSection(RelationsPath(), CodePageSection(i + 1)));
        ++removal.moved;
    }
    if (removal.complete) {
        Remove(RelationsPath(), CodePageSection(count));
        Remove(RelationsPath(), kCodePageListSection, std::to_string(count));
    }
    // The deletion reports a refused write itself: nothing of it was done.
    removal.written = Flush(RelationsPath());
    if (!removal.written) {
        // Nothing of the deletion stays behind for a later write to carry to the file.
        DropProfileCache(RelationsPath());
        removal.moved = 0;
        removal.complete = false;
    }
    return removal;
}

// A pair that a section of the file still names stays: the deleted code page's when another
// code page shares its name or a move cut short left it listed, and one behind a gap in the
// numbering, which a mended file lists again.
void PCCartelaDoc::RemoveUnnamedPairs(const std::string& deletedRepository, bool listsMatchFile) {
    // After a complete removal the document's list is what the numbered sections hold.
    const std::unordered_set<std::string> named =
        NamedRepositories(RelationsPath(), listsMatchFile ? m_repositoryNames : std::vector<std::string>{});
    bool removed = named.count(deletedRepository) > 0;
    std::string detail;
    OpenTableStore();
    if (m_tableStore) {
        if (!removed) {
            const std::string path = std::string(kCodePageRemovalPrefix) + deletedRepository;
            removed = m_tableStore->DeleteValue(path.c_str(), 0) == 0;
            if (!removed)
                detail = m_tableStore->LastError();
        }
        // Left by interrupted operations: one that cannot be removed now goes another time.
        std::vector<std::string> stored;
        if (m_tableStore->ValueNames(kCodePageStoreKey, stored))
            for (const std::string& left : stored)
                if (left != deletedRepository && !named.count(left))
                    m_tableStore->DeleteValue((std::string(kCodePageRemovalPrefix) + left).c_str(), 0);
    }
    CloseTableStore();
    if (!removed) {
        if (!detail.empty())
            SetMessageDetail(detail);
        ShowMessage(res::IDS_REMOVE_TABLES_FAILED, MessageIcon::Error, MessageButtons::Ok);
    }
}
