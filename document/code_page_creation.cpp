// Creating a code page as a copy of an existing one or from a standard definition: the
// installation lists and stores it, the document opens it.

#include "document/pccartela_doc.h"
#include "document/result_messages.h"
#include "installation/installation_lock.h"

bool PCCartelaDoc::CreateCodePage(NewCodePageRequest request) {
    installation::Result result;
    installation::CreatedCodePage created;
    {
        // Held from the opening of the base to the creation's last write, so that the copy
        // is of the pair the store holds and no other program changes the lists in between.
        InstallationLock lock(RelationsPath(), InstallationLock::Mode::Exclusive);
        if (!LockTakenOrShown(lock))
            return false;
        RereadRelations();
        const bool fromStandard = request.standardPair.has_value();
        const int idx = fromStandard ? 0 : FindCodePage(request.baseName);
        if (!fromStandard && idx == 0)
            return false;
        // Copy only what the store holds for the base: an opening that did not go through (its
        // pair missing or damaged, or its own save refused) leaves other tables in the document.
        if (!fromStandard && (!OpenCodePageAt(idx, true) || m_currentIndex != idx || IsModified()))
            return false;

        installation::CreationRequest creation;
        creation.name = request.name;
        creation.baseCharSet = request.baseCharSet;
        creation.codePageNumber = request.codePageNumber;
        creation.reference = request.reference;
        creation.pair = fromStandard ? *request.standardPair : *m_tables;
        creation.repositoryBase = fromStandard ? std::string(kStandardRepositoryStem) : m_repositoryNames[idx - 1];
        result = m_installation.CreateCodePage(creation, created);
        // The lists were read under the same lock: the new code page is the one after them.
        if (created.position > 0) {
            m_repositoryNames.push_back(created.repository);
            m_codePageNames.push_back(created.displayName);
        }
    }
    ShowProblems(result);
    if (!result) {
        UpdateAllViews();
        return false;
    }
    // The open tables stay untouched until the opening of the new code page offers them for
    // saving.
    RefreshFrameCodePageList();
    OpenCodePageAt(CodePageCount(), true);
    UpdateAllViews();
    return true;
}
