// Creating a code page as a copy of an existing one.

#include "document/pccartela_doc.h"
#include "repository/relations_access.h"
#include "repository/section_insertion.h"

#include "ibind/ibind.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "resources/resource_ids.h"

using namespace relations;

namespace {

constexpr int kKeyLinesPerSection = 5;

struct SectionKey {
    const char* key;
    std::string value;
};

std::vector<SectionKey> newSectionKeys(const std::string& repository, const NewCodePageRequest& request) {
    return {{"Repository", repository},
            {"BaseCharSet", std::to_string(request.baseCharSet)},
            {"CodePageNumber", std::to_string(request.codePageNumber)},
            {"IND$FILEName", "IND$File"},
            {"IND$FILEDefault", "53"}};
}

} // namespace

void PCCartelaDoc::CreateCodePage(NewCodePageRequest request) {
    const int idx = FindCodePage(request.baseName);
    if (idx == 0)
        return;
    const std::string newRepository = MakeRepositoryName(m_repositoryNames[idx - 1]);
    const int n = CodePageCount() + 1;
    const std::string displayName = request.name + " (" + std::to_string(request.codePageNumber) + ")";
    const std::string section = CodePageSection(n);

    // The display name and the section reach the file in one atomic write: the key is written
    // to the held copy, which the text edit takes up with the section. An interrupted
    // creation leaves the file as it was or with the whole code page listed.
    WriteValue(m_relationsPath, kCodePageListSection, std::to_string(n), "\"" + displayName + "\"");
    const std::vector<SectionKey> keys = newSectionKeys(newRepository, request);
    SectionInsertion insertion = SectionInsertion::HeaderNotFound;
    if (n >= 2) {
        std::string keyLines;
        for (const SectionKey& sectionKey : keys)
            keyLines += std::string(sectionKey.key) + "=" + sectionKey.value + "\n";
        keyLines.pop_back();
        insertion = InsertSectionBehind(m_relationsPath, "[" + CodePageSection(n - 1) + "]",
                                        kKeyLinesPerSection, "[" + section + "]", keyLines);
    }
    switch (insertion) {
    case SectionInsertion::OpenFailed:
        // The name alone goes to the file, where the count stops below it.
        if (!WriteRelationsFlush()) {
            DropProfileCache(m_relationsPath);
            return;
        }
        m_repositoryNames.push_back(newRepository);
        m_codePageNames.push_back(displayName);
        ShowMessage(res::IDS_RELATIONS_EDIT_FAILED, MessageIcon::Error, MessageButtons::Ok);
        return;
    case SectionInsertion::WriteFailed:
        // Nothing of the code page stays behind for a later write to carry to the file.
        DropProfileCache(m_relationsPath);
        ShowMessage(res::IDS_RELATIONS_WRITE_FAILED, MessageIcon::Error, MessageButtons::Ok);
        return;
    case SectionInsertion::Inserted:
        break;
    case SectionInsertion::HeaderNotFound:
        for (const SectionKey& sectionKey : keys)
            WriteValue(m_relationsPath, section, sectionKey.key, sectionKey.value);
        if (!WriteRelationsFlush()) {
            DropProfileCache(m_relationsPath);
            return;
        }
        break;
    }
    m_repositoryNames.push_back(newRepository);
    m_codePageNames.push_back(displayName);

    OpenCodePageAt(idx, true);
    // Copy only what the store holds for the base: an opening that did not go through
    // (base not found, or its own save refused) leaves other tables in the document.
    if (m_currentIndex != idx || IsModified())
        return;
    if (!StorePairAs(newRepository)) {
        ShowMessage(res::IDS_SAVE_FAILED, MessageIcon::Error, MessageButtons::Ok);
        UpdateAllViews();
        return;
    }

    OpenCodePageAt(CodePageCount(), true);
    UpdateAllViews();
}
