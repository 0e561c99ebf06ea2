// The document's command table, its menu states and its reaction when the views are shown.

#include "document/pccartela_doc.h"

#include "ibind/ibind.h"
#include "platform/message_box.h"
#include "platform/string_table.h"
#include "resources/resource_ids.h"
#include "standards/table_differences.h"

namespace {

// Fetches the about box by component name and shows it with two texts from the string table. A
// component that is not found, or that is not an about box, ends the command without a message;
// only a ShowAbout result of -1 puts up "FAILED".
void showAbout() {
    const std::string second = LoadString(res::IDS_ABOUT_SECOND);
    const std::string first = LoadString(res::IDS_ABOUT_FIRST);
    IBindInterface* component = Bind_QueryInterface("PCAboutBoxDialog");
    if (!component)
        return;
    if (auto* about = dynamic_cast<PCAboutBoxDialog*>(component))
        if (about->ShowAbout(first.c_str(), second.c_str(), 0) == -1)
            ShowTextMessage("FAILED", MessageIcon::None, MessageButtons::Ok);
    // Stands outside the cast test so that a component of another type is released too.
    Bind_ReleaseInterface(component, component->ReleaseToken());
}

} // namespace

// True means the id belongs to this table, not that something happened: a command without a
// launcher, or with too few code pages, still returns true. Only an id with no case here gives
// false.
bool PCCartelaDoc::OnCommand(int id) {
    switch (id) {
    case res::ID_ROUND_TRIP_CHECK: {
        // A copy taken for the direction shown now. With no code page open it is empty, and the
        // dialog still runs.
        std::vector<RoundTripEntry> rows = BuildRoundTripList();
        if (m_dialogLauncher)
            m_dialogLauncher->RunRoundTripDialog(*this, FirstView(), rows);
        return true;
    }
    case res::ID_SHOW_EBCDIC_TO_ANSI:
        m_showEbcdicToAnsi = 1;
        ShowEbcdicToAnsi();
        // Comes last because ShownEntry and OppositeEntry choose their half of the pair by the
        // direction flag; views told earlier would read the old direction.
        UpdateAllViews();
        return true;
    case res::ID_SHOW_ANSI_TO_EBCDIC:
        m_showEbcdicToAnsi = 0;
        ShowAnsiToEbcdic();
        UpdateAllViews();
        return true;
    case res::ID_NEW_CODE_PAGE:
    case res::ID_FILE_NEW:
        if (m_dialogLauncher)
            m_dialogLauncher->RunNewCodePageDialog(*this);
        // Runs whether or not the dialog created anything, and does nothing while m_mainFrame is
        // null.
        RefreshFrameCodePageList();
        return true;
    case res::ID_OPEN_CODE_PAGE:
    case res::ID_FILE_OPEN:
        if (CodePageCount() >= 2 && m_dialogLauncher)
            m_dialogLauncher->RunOpenCodePageDialog(*this);
        return true;
    case res::ID_DELETE_CODE_PAGE:
        if (CodePageCount() >= 2) {
            if (m_dialogLauncher)
                m_dialogLauncher->RunDeleteCodePageDialog(*this);
            RefreshFrameCodePageList();
        }
        return true;
    case res::ID_FILE_SAVE:
        // With no code page open there is nothing to save, and no failure to report.
        if (ShownTableSize() > 0)
            SaveTables();
        return true;
    case res::ID_FILE_MRU_FILE1:
    case res::ID_FILE_MRU_FILE2:
    case res::ID_FILE_MRU_FILE3: {
        // Needs the three ids to be consecutive and ascending: the first gives entry 0, the third
        // entry 2.
        const int entry = id - res::ID_FILE_MRU_FILE1;
        // The list pointer and the size are tested before the entry is read. A missing entry
        // becomes an empty name, which is still passed on.
        SwitchToCodePage(m_recentList && entry < m_recentList->Size() ? (*m_recentList)[entry]
                                                                     : std::string());
        return true;
    }
    case res::ID_APP_ABOUT:
        showAbout();
        return true;
    default:
        return false;
    }
}

// An id that no branch names keeps the defaults of CommandState, enabled and unchecked; the second
// and third recent items are among these.
CommandState PCCartelaDoc::UpdateCommand(int id) const {
    CommandState state;
    const bool open = ShownTableSize() > 0;
    if (id == res::ID_SHOW_EBCDIC_TO_ANSI) {
        // The check mark follows the direction flag alone, so an item can be checked and disabled
        // at once while no code page is open.
        state.checked = m_showEbcdicToAnsi == 1;
        state.enabled = open;
    } else if (id == res::ID_SHOW_ANSI_TO_EBCDIC) {
        state.checked = m_showEbcdicToAnsi == 0;
        state.enabled = open;
    } else if (id == res::ID_FILE_SAVE || id == res::ID_ROUND_TRIP_CHECK) {
        state.enabled = open;
    } else if (id == res::ID_OPEN_CODE_PAGE || id == res::ID_FILE_OPEN || id == res::ID_DELETE_CODE_PAGE) {
        state.enabled = CodePageCount() >= 2;  // the commands do nothing with fewer
    } else if (id == res::ID_FILE_MRU_FILE1) {
        state.enabled = !RecentMenuEntries().empty();
    }
    return state;
}

std::vector<std::string> PCCartelaDoc::RecentMenuEntries() const {
    std::vector<std::string> entries;
    if (!m_recentList)
        return entries;
    // Stops at the first empty name rather than skipping it, so an item's index here is also its
    // index in m_recentList, which OnCommand relies on: "A", "", "B" gives just "A".
    for (int i = 0; i < m_recentList->Size() && !(*m_recentList)[i].empty(); ++i)
        entries.push_back((*m_recentList)[i]);
    return entries;
}

std::vector<RoundTripEntry> PCCartelaDoc::BuildRoundTripList() const {
    std::vector<RoundTripEntry> rows;
    if (!m_tables)
        return rows;
    // Follows the table on display, so the same pair can give other rows once the direction is
    // switched.
    const auto direction = m_showEbcdicToAnsi == 1 ? standards::TableDirection::EbcdicToAnsi
                                                   : standards::TableDirection::AnsiToEbcdic;
    for (const standards::RoundTripFault& fault : standards::ListRoundTripFaults(*m_tables, direction))
        rows.push_back({fault.code, fault.mapped, fault.mappedBack});
    return rows;
}

void PCCartelaDoc::OnShowViews(bool /*visible*/) {
    PCFrameLink* frame = m_mainWindow;
    if (!frame)
        return;
    frame->SetDocument(this);
    frame->SetWindowTitle(LoadString(res::IDS_APP_TITLE));
    frame->RefreshCodePageList();
    // Set after the frame has its document, title and list; RefreshFrameCodePageList has an effect
    // only once this pointer is set.
    m_mainFrame = frame;
}
