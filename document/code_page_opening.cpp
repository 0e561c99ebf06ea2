// Opening, saving and switching code pages; what happens to unsaved changes.

#include "document/pccartela_doc.h"
#include "document/result_messages.h"

#include "platform/message_box.h"
#include "resources/resource_ids.h"

#include <algorithm>

bool PCCartelaDoc::OpenCodePage(const std::string& name, bool refresh) {
    return OpenCodePageListedAt(0, name, refresh);
}

bool PCCartelaDoc::OpenCodePageListedAt(int position, const std::string& name, bool refresh) {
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

    // A damaged pair never opens as if it were real: the tables stay as they are. The
    // message comes once the installation's lock is given back, as a box may stay up for long.
    // A position of the lists just read names its repository: one look into the store, where
    // the reading by name walks the whole listing. Anything amiss takes that reading, which
    // says what is wrong.
    if (position > 0) {
        standards::TablePair pair{};
        if (m_installation.ReadSoundPair(RepositoryNameAt(position), pair)) {
            TakeOpenedPairAt(position, name, pair);
            if (refresh)
                UpdateAllViews();
            return true;
        }
    }
    installation::StoredPair pair;
    const installation::Result read = m_installation.ReadPair(name, pair);
    if (read)
        TakeOpenedPair(name, pair.pair);
    ShowProblems(read);
    if (refresh)
        UpdateAllViews();
    return read.done;
}

void PCCartelaDoc::TakeOpenedPair(const std::string& name, const standards::TablePair& pair) {
    // Listed in the file but not yet in the lists read at the start: opened without a number.
    const int position = FindCodePage(name);
    if (position == 0)
        ShowMessage(res::IDS_CODE_PAGE_NOT_FOUND, MessageIcon::Error, MessageButtons::Ok);
    TakeOpenedPairAt(position, name, pair);
}

void PCCartelaDoc::TakeOpenedPairAt(int position, const std::string& name, const standards::TablePair& pair) {
    m_currentName = name;
    m_tables = pair;
    m_openedPair = pair;
    m_currentIndex = position;
    // The position is that of the lists just read: one section's keys, not the whole listing.
    m_storedProperties.reset();
    if (position > 0) {
        m_storedProperties = m_installation.ReadCodePagePropertiesAt(position, name);
    } else {
        installation::CodePageProperties listed;
        if (m_installation.ReadCodePageProperties(name, listed))
            m_storedProperties = listed;
    }
    m_openProperties = m_storedProperties;
    if (m_editLink)
        m_editLink->Reset();
    if (m_recentList)
        m_recentList->Add(name);
}

bool PCCartelaDoc::OpenCodePageAt(int position, bool refresh) {
    return OpenCodePageListedAt(position, CodePageNameAt(position), refresh);
}

void PCCartelaDoc::SwitchToCodePage(const std::string& name) {
    OpenCodePage(name, true);
    UpdateAllViews();
}

bool PCCartelaDoc::SaveTables() { return SaveOpenPair(std::nullopt) && SaveOpenProperties(); }

bool PCCartelaDoc::SaveOpenPair(const std::optional<std::string>& asRepository) {
    // The other program's pair that the user agreed to overwrite; one stored after the
    // question is asked about again.
    std::optional<installation::PairBytes> overwritable;
    for (;;) {
        installation::PairBytes found;
        const installation::SaveOutcome step = StoreUnlessChanged(asRepository, overwritable, found);
        if (step != installation::SaveOutcome::StoredChanged)
            return step == installation::SaveOutcome::Stored;
        // Asked with the lock given back, as a box may stay up for long.
        SetMessageDetail("\"" + m_currentName + "\"");
        const MessageAnswer answer =
            ShowMessage(res::IDS_STORED_TABLES_CHANGED, MessageIcon::Question, MessageButtons::YesNoCancel);
        if (answer == MessageAnswer::Yes) {
            overwritable = std::move(found);
            continue;
        }
        if (answer == MessageAnswer::No)
            LoadStoredTables();
        return false;
    }
}

installation::SaveOutcome PCCartelaDoc::StoreUnlessChanged(const std::optional<std::string>& asRepository,
                                                           const std::optional<installation::PairBytes>& overwritable,
                                                           installation::PairBytes& found) {
    // Without an open code page the pair has nowhere safe to go.
    if (ShownTableSize() == 0 || m_currentIndex < 1) {
        ShowMessage(res::IDS_SAVE_FAILED, MessageIcon::Error, MessageButtons::Ok);
        return installation::SaveOutcome::Failed;
    }
    installation::SaveRequest request;
    request.position = m_currentIndex;
    request.displayName = m_currentName;
    request.repository = RepositoryNameAt(m_currentIndex);
    // Another program renumbered or deleted code pages since this one opened.
    request.findAgain = [this](const std::vector<installation::CodePageEntry>& codePages) {
        return AdoptListing(codePages) ? m_currentIndex : 0;
    };
    request.asRepository = asRepository;
    request.pair = *m_tables;
    request.opened = m_openedPair;
    request.overwritable = overwritable;
    installation::Result saved;
    int position = 0;
    const installation::SaveOutcome outcome = m_installation.SavePair(request, found, saved, position);
    if (outcome == installation::SaveOutcome::StoredChanged)
        return outcome;
    if (!saved) {
        ShowProblems(saved);
        // Gone under the save: its tables get the offer that the following makes for them.
        if (!saved.problems.empty() && saved.problems.front().message == res::IDS_CODE_PAGE_GONE) {
            const bool kept = LeaveGoneCodePage(true);
            UpdateAllViews();
            if (kept)
                return installation::SaveOutcome::Stored;
        }
        return installation::SaveOutcome::Failed;
    }
    // A section that had lost its repository is not in the lists; the next save finds it.
    if (asRepository && position <= static_cast<int>(m_repositoryNames.size()))
        m_repositoryNames[position - 1] = *asRepository;
    m_openedPair = *m_tables;
    SetModifiedFlag(false);
    return installation::SaveOutcome::Stored;
}

// The other program's tables take the place of the open ones as at an opening of the code
// page, with a fresh history; an export that was chosen and failed keeps the open ones.
void PCCartelaDoc::LoadStoredTables() {
    if (m_dialogLauncher && !m_dialogLauncher->OfferTablesExport(*this))
        return;
    const bool modified = IsModified();
    const std::string name = m_currentName;
    SetModifiedFlag(false);
    // A pair that cannot be loaded (gone or damaged, said so) leaves the edits as they were.
    if (!OpenCodePage(name, true))
        SetModifiedFlag(modified);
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
