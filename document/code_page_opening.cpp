// Opening, saving and switching code pages; what happens to unsaved changes.

#include "document/pccartela_doc.h"
#include "repository/installation_lock.h"
#include "repository/relations_access.h"

#include "ibind/ibind.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"

bool PCCartelaDoc::OpenCodePage(const std::string& name, bool refresh) {
    if (IsModified()) {
        MessageAnswer answer =
            ShowMessage(res::IDS_SAVE_CHANGES, MessageIcon::Question, MessageButtons::YesNoCancel);
        // Cancel keeps everything as it was; a failed save keeps the edited tables open and
        // modified rather than dropping them.
        if (answer == MessageAnswer::Cancel || (answer == MessageAnswer::Yes && !SaveTables())) {
            if (refresh)
                UpdateAllViews();
            return false;
        }
    }
    SetModifiedFlag(false);

    bool found = false;
    bool opened = false;
    std::string damage;
    if (m_codePage) {
        // The listing and the pair are read as one state of the installation; a message
        // waits until the lock is given back, as a box may stay up for long.
        InstallationLock lock(m_relationsPath, InstallationLock::Mode::Shared);
        std::string holder;
        m_codePage->Rewind();
        m_codePage->BeginNames(holder);
        const int attempts = CodePageCount() + 1;
        for (int i = 0; i < attempts; ++i) {
            m_codePage->EntryName(holder);
            if (holder == name) {
                found = true;
                unsigned char pair[kPairSize] = {};
                // A damaged pair never opens as if it were real: the tables stay as they are.
                if (m_codePage->EntryTables(pair) != 0) {
                    damage = m_codePage->LastError();
                } else {
                    TakeOpenedPair(name, pair);
                    opened = true;
                }
                break;
            }
            m_codePage->NextEntry();
        }
    }
    if (found && !opened) {
        SetMessageDetail("\"" + name + "\": " + damage);
        ShowMessage(res::IDS_PAIR_DAMAGED, MessageIcon::Error, MessageButtons::Ok);
    }
    if (!found)
        ShowMessage(res::IDS_CODE_PAGE_NOT_FOUND, MessageIcon::Error, MessageButtons::Ok);
    if (refresh)
        UpdateAllViews();
    return opened;
}

void PCCartelaDoc::TakeOpenedPair(const std::string& name, const unsigned char* pair) {
    TakeOpenedPairAt(FindCodePage(name), name, pair);
}

void PCCartelaDoc::TakeOpenedPairAt(int position, const std::string& name, const unsigned char* pair) {
    m_currentName = name;
    m_ebcdicToAnsi.assign(pair, pair + kTableSize);
    m_ansiToEbcdic.assign(pair + kTableSize, pair + kPairSize);
    m_currentIndex = position;
    ++m_openings;
    if (m_recentList)
        m_recentList->Add(name);
}

bool PCCartelaDoc::OpenCodePageAt(int position, bool refresh) {
    return OpenCodePage(CodePageNameAt(position), refresh);
}

void PCCartelaDoc::SwitchToCodePage(const std::string& name) {
    OpenCodePage(name, true);
    UpdateAllViews();
}

bool PCCartelaDoc::SaveTables() {
    InstallationLock lock(m_relationsPath, InstallationLock::Mode::Exclusive);
    if (!lock.TakenOrReported())
        return false;
    const int n = ShownTableSize();
    std::string repository;
    if (n > 0 && m_currentIndex > 0) {
        // Another program may have renumbered or deleted code pages since this one opened.
        if (!OpenCodePageInPlace() && !RereadRelations()) {
            ShowMessage(res::IDS_CODE_PAGE_GONE, MessageIcon::Error, MessageButtons::Ok);
            return false;
        }
        repository = relations::ReadValue(m_relationsPath, relations::CodePageSection(m_currentIndex),
                                          "Repository", relations::kErrorMarker);
    }
    // Without an open code page or a repository name the pair has nowhere safe to go.
    // One replacing transaction: the stored pair is the old one or the new one, never gone.
    const bool stored = !repository.empty() && repository != relations::kErrorMarker && StorePairAs(repository);
    if (!stored) {
        ShowMessage(res::IDS_SAVE_FAILED, MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool PCCartelaDoc::CanCloseFrame() {
    if (IsModified()) {
        MessageAnswer answer =
            ShowMessage(res::IDS_SAVE_CHANGES, MessageIcon::Question, MessageButtons::YesNoCancel);
        if (answer == MessageAnswer::Cancel)
            return false;
        if (answer == MessageAnswer::Yes) {
            if (!SaveTables())
                return false;
        } else {
            SetModifiedFlag(false);
        }
    }
    return true;
}
