// Creating a code page as a copy of an existing one or from a standard definition: the
// installation lists and stores it, the document opens it.

#include "document/pccartela_doc.h"
#include "document/result_messages.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"

bool PCCartelaDoc::CreateCodePage(NewCodePageRequest request) {
    const bool fromStandard = request.standardPair.has_value();
    installation::CreationRequest creation;
    creation.name = request.name;
    creation.baseCharSet = request.baseCharSet;
    creation.codePageNumber = request.codePageNumber;
    creation.reference = request.reference;
    if (fromStandard) {
        creation.pair = *request.standardPair;
        creation.repositoryBase = kStandardRepositoryStem;
    } else {
        // Copied as the store holds it under the creation's lock.
        creation.copyOf = request.baseName;
    }
    // Under the creation's lock, so that no other program changes the lists in between: the
    // lists follow the file, and the base is opened as the user would open it, its unsaved
    // changes offered for saving. An opening that did not go through (its pair missing or
    // damaged, or its own save refused) creates nothing.
    creation.beforeCreating = [&](const std::vector<installation::CodePageEntry>& codePages) {
        AdoptListing(codePages);
        if (fromStandard)
            return true;
        const int idx = FindCodePage(request.baseName);
        if (idx == 0) {
            ShowMessage(res::IDS_CODE_PAGE_NOT_FOUND, MessageIcon::Error, MessageButtons::Ok);
            return false;
        }
        return OpenCodePageAt(idx, true) && m_currentIndex == idx && !IsModified();
    };
    installation::CreatedCodePage created;
    const installation::Result result = m_installation.CreateCodePage(creation, created);
    if (!result && result.problems.empty())
        return false;
    // The lists were read under the same lock: the new code page is the one after them.
    if (created.position > 0) {
        m_repositoryNames.push_back(created.repository);
        m_codePageNames.push_back(created.displayName);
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
