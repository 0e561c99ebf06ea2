// Deleting a code page: the installation removes it; the document follows in its lists, the
// open code page's number and the recent list, and tells what the removal met.

#include "document/pccartela_doc.h"
#include "document/result_messages.h"

CodePageDeletion PCCartelaDoc::DeleteCodePage(std::string name) {
    installation::DeletionRequest request;
    request.displayName = name;
    // The lists follow another program's changes before the open code page is looked for.
    request.openPosition = [this](const std::vector<installation::CodePageEntry>& codePages) {
        AdoptListing(codePages);
        return m_currentIndex;
    };
    installation::Deletion deletion;
    const installation::Result result = m_installation.DeleteCodePage(request, deletion);
    if (result) {
        const int idx = deletion.position;
        m_codePageNames.erase(m_codePageNames.begin() + (idx - 1));
        m_repositoryNames.erase(m_repositoryNames.begin() + (idx - 1));
        // The open code page moves down with the others when its entries moved, so that its
        // next save finds its own section.
        if (m_currentIndex > idx && m_currentIndex <= idx + deletion.moved)
            --m_currentIndex;
        // A deleted code page can no longer be opened from the recent list.
        if (m_recentList) {
            m_recentList->Remove(name);
            m_recentList->WriteList();
        }
    }
    ShowProblems(result);
    return deletion.outcome;
}
