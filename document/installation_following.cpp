// Following what other programs change in the installation while the window is open: the
// lists, the recent list, and the open code page when it is gone.

#include "document/pccartela_doc.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"

#include <algorithm>
#include <cstdlib>

PCCartelaDoc::Following PCCartelaDoc::FollowInstallation() {
    // Before the start of a run is over there is nothing to follow.
    if (!m_runStarted)
        return Following::Unchanged;
    const std::vector<std::string> names = m_codePageNames;
    const std::vector<std::string> repositories = m_repositoryNames;
    const bool open = ShownTableSize() > 0 && m_currentIndex > 0;
    bool gone = false;
    // Lists and store read as one state of the installation.
    m_installation.ReadAsOne([&] {
        const bool listed = RereadRelations();
        gone = open && (!listed || !m_installation.StoredBytes(RepositoryNameAt(m_currentIndex)));
    });
    const bool changed = names != m_codePageNames || repositories != m_repositoryNames;
    if (changed)
        m_recentList->RemoveUnless([this](const std::string& name) {
            return std::find(m_codePageNames.begin(), m_codePageNames.end(), name) != m_codePageNames.end();
        });
    if (gone)
        LeaveGoneCodePage();
    if (changed || gone)
        UpdateAllViews();
    return gone ? Following::OpenGone : changed ? Following::Changed : Following::Unchanged;
}

bool PCCartelaDoc::LeaveGoneCodePage(bool told) {
    const std::string gone = m_currentName;
    if (!IsModified() && !told) {
        SetMessageDetail("\"" + gone + "\"");
        ShowMessage(res::IDS_OPEN_CODE_PAGE_DELETED, MessageIcon::Error, MessageButtons::Ok);
    }
    // Asked until the tables are kept somewhere or given up; as with unsaved changes, Yes
    // keeps them and No gives them up, and Escape loses nothing.
    while (IsModified()) {
        SetMessageDetail("\"" + gone + "\"");
        const MessageAnswer answer =
            ShowMessage(res::IDS_KEEP_DELETED_TABLES, MessageIcon::Question, MessageButtons::YesNoCancel);
        if (answer == MessageAnswer::Yes && RecreateGoneCodePage(gone))
            return true;  // the new code page is open with the tables
        if (answer == MessageAnswer::No)
            break;
        if (answer == MessageAnswer::Cancel && m_dialogLauncher && m_dialogLauncher->ExportOpenTables(*this))
            break;
    }
    SetModifiedFlag(false);
    m_currentIndex = 0;
    m_recentList->Remove(gone);
    // The most recent code page that is there, else the first; none that opens leaves no
    // tables rather than the gone one's under its name.
    const std::string recent = (*m_recentList)[0];
    if ((!recent.empty() && OpenCodePage(recent, false)) || (CodePageCount() > 0 && OpenCodePageAt(1, false)))
        return false;
    m_tables.reset();
    m_openedPair = {};
    m_currentName.clear();
    return false;
}

bool PCCartelaDoc::RecreateGoneCodePage(const std::string& name) {
    NewCodePageRequest request;
    request.name = DisplayNameKey(name).value_or(name);
    // With the properties as the window has them, saved or not.
    if (!m_openProperties)
        return false;
    request.codePageNumber = m_openProperties->codePageNumber;
    request.baseCharSet = m_openProperties->baseCharSet;
    request.reference = m_openProperties->reference;
    request.standardPair = *m_tables;
    // The tables go into the new code page: its opening has nothing to offer for saving.
    SetModifiedFlag(false);
    if (CreateCodePage(std::move(request)))
        return true;
    SetModifiedFlag(true);
    return false;
}
