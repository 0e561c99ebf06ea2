/*
 * Builds the name lists for choosing a code page to open or delete, and acts on the choice. Both
 * lists are read afresh from the document, whose positions run from 1 to CodePageCount(). A choice
 * comes back as a display name, or empty when nothing is selected, and the document finds the code
 * page by that name.
 */
#include "document/code_page_list_logic.h"

#include "document/pccartela_doc.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"

std::vector<std::string> OpenableCodePages(const PCCartelaDoc& document) {
    std::vector<std::string> names;
    for (int position = 1; position <= document.CodePageCount(); ++position)
        names.push_back(document.CodePageNameAt(position));
    return names;
}

std::vector<std::string> DeletableCodePages(const PCCartelaDoc& document) {
    const std::string open = document.CurrentName();
    std::vector<std::string> names;
    for (int position = 1; position <= document.CodePageCount(); ++position) {
        std::string name = document.CodePageNameAt(position);
        if (name != open)
            names.push_back(std::move(name));
    }
    return names;
}

bool OpenSelectedCodePage(PCCartelaDoc& document, const std::optional<std::string>& selected) {
    if (!selected)
        return false;
    // True only says that a name was selected: the user may still cancel at the question about
    // unsaved changes, and SwitchToCodePage doesn't report that.
    document.SwitchToCodePage(*selected);
    return true;
}

bool DeleteSelectedCodePage(PCCartelaDoc& document, const std::optional<std::string>& selected) {
    if (!selected)
        return false;
    // The next start needs at least one code page.
    if (document.CodePageCount() <= 1) {
        ShowMessage(res::IDS_LAST_CODE_PAGE, MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    SetMessageDetail(*selected);  // the question names the code page
    if (ShowMessage(res::IDS_CONFIRM_DELETE, MessageIcon::Question, MessageButtons::YesNo) !=
        MessageAnswer::Yes)
        return false;
    document.DeleteCodePage(*selected);
    return true;
}
