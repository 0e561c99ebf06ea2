/*
 * Keeps the document's basic state: the name lists, the two tables of the open pair, the direction
 * shown and the registered views. Both tables lie in one array, and the direction flag decides
 * which half counts as shown and which as opposite. The entry setters change bytes without telling
 * the views, so a caller has to follow them with UpdateAllViews.
 */
#include "document/pccartela_doc.h"

#include "platform/string_table.h"
#include "resources/resource_ids.h"

#include <algorithm>

PCCartelaDoc::PCCartelaDoc() = default;

// The recent list reaches its storage here; there is none to write if it was never created.
PCCartelaDoc::~PCCartelaDoc() {
    if (m_recentList)
        m_recentList->WriteList();
}

std::string PCCartelaDoc::CodePageNameAt(int position) const {
    if (position < 1 || position > CodePageCount())
        return {};
    return m_codePageNames[static_cast<std::size_t>(position - 1)];
}

std::string PCCartelaDoc::RepositoryNameAt(int position) const {
    if (position < 1 || position > static_cast<int>(m_repositoryNames.size()))
        return {};
    return m_repositoryNames[position - 1];
}

int PCCartelaDoc::FindCodePage(const std::string& name) const {
    const auto found = std::find(m_codePageNames.begin(), m_codePageNames.end(), name);
    return found == m_codePageNames.end() ? 0 : static_cast<int>(found - m_codePageNames.begin()) + 1;
}

void PCCartelaDoc::SetModifiedFlag(bool modified) {
    // Kept in step even when a link is installed, though IsModified then asks the link; the flag
    // counts again once the link is removed.
    m_modified = modified;
    if (m_editLink && modified)
        m_editLink->MarkModified();
    else if (m_editLink)
        m_editLink->MarkUnmodified();
}

// Codes outside the table read as 0 and are never written: the view may ask before any
// code page is open.
unsigned PCCartelaDoc::ShownEntry(int code) const {
    if (code < 0 || code >= ShownTableSize())
        return 0;
    return (*m_tables)[shownOffset() + code];
}

unsigned PCCartelaDoc::OppositeEntry(int code) const {
    if (code < 0 || code >= ShownTableSize())
        return 0;
    // The subtraction swaps the halves: with the shown table at 0 the opposite one starts at
    // kTableBytes, and the other way round.
    return (*m_tables)[kTableBytes - shownOffset() + code];
}

// Only the low byte is stored, so 0x1FF becomes 0xFF. The change sets the document's own flag and
// does not reach an installed edit link.
void PCCartelaDoc::SetShownEntry(int code, unsigned value) {
    if (code < 0 || code >= ShownTableSize())
        return;
    (*m_tables)[shownOffset() + code] = static_cast<unsigned char>(value & 0xFF);
    m_modified = true;
}

void PCCartelaDoc::SetOppositeEntry(int code, unsigned value) {
    if (code < 0 || code >= ShownTableSize())
        return;
    (*m_tables)[kTableBytes - shownOffset() + code] = static_cast<unsigned char>(value & 0xFF);
    m_modified = true;
}

void PCCartelaDoc::ShowEbcdicToAnsi() {
    m_showEbcdicToAnsi = 1;
    m_directionLabel = LoadString(res::IDS_DIRECTION_EBCDIC_TO_ANSI);
}

void PCCartelaDoc::ShowAnsiToEbcdic() {
    m_showEbcdicToAnsi = 0;
    m_directionLabel = LoadString(res::IDS_DIRECTION_ANSI_TO_EBCDIC);
}

void PCCartelaDoc::AddView(PCDocumentView* view) {
    // A view added twice would be updated twice, so repeats and null are ignored. The earliest
    // view still registered is the one FirstView returns.
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void PCCartelaDoc::RemoveView(PCDocumentView* view) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void PCCartelaDoc::UpdateAllViews() {
    // Walks a copy, so a view may add or remove views from OnUpdate without upsetting the loop.
    // One removed meanwhile is still called, so it must outlive the round.
    for (PCDocumentView* view : std::vector<PCDocumentView*>(m_views))
        view->OnUpdate();
}

void PCCartelaDoc::RefreshFrameCodePageList() {
    if (m_mainFrame)
        m_mainFrame->RefreshCodePageList();
}
