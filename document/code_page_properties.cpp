// The open code page's properties: held as the window changes them, written with the pair.

#include "document/pccartela_doc.h"
#include "document/result_messages.h"

#include <algorithm>

void PCCartelaDoc::SetOpenProperties(const installation::CodePageProperties& properties) {
    if (!m_openProperties)
        return;
    m_openProperties = properties;
    UpdateAllViews();
}

std::string PCCartelaDoc::ShownName() const {
    return m_openProperties ? m_openProperties->DisplayName() : m_currentName;
}

bool PCCartelaDoc::SaveOpenProperties() {
    if (!m_openProperties || !m_storedProperties || !PropertiesChanged())
        return true;
    const std::string from = m_currentName;
    const installation::Result result = m_installation.SetCodePageProperties(from, *m_openProperties);
    ShowProblems(result);
    if (!result) {
        // The pair is stored, the properties are not: the change still waits for a save.
        SetModifiedFlag(true);
        return false;
    }
    m_storedProperties = m_openProperties;
    FollowRename(from, m_openProperties->DisplayName());
    return true;
}

void PCCartelaDoc::FollowRename(const std::string& from, const std::string& to) {
    std::replace(m_codePageNames.begin(), m_codePageNames.end(), from, to);
    if (m_currentName == from)
        m_currentName = to;
    if (m_recentList) {
        m_recentList->Rename(from, to);
        m_recentList->WriteList();
    }
    RefreshFrameCodePageList();
    UpdateAllViews();
}
