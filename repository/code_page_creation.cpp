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

    // The display name goes first: until its section exists the count stops below it, so an
    // interrupted creation leaves no half code page behind.
    WriteValue(m_relationsPath, kCodePageListSection, std::to_string(n), "\"" + displayName + "\"");
    if (!WriteRelationsFlush()) {
        Remove(m_relationsPath, kCodePageListSection, std::to_string(n));
        return;
    }
    m_repositoryNames.push_back(newRepository);
    m_codePageNames.push_back(displayName);

    const std::vector<SectionKey> keys = newSectionKeys(newRepository, request);
    SectionInsertion insertion = SectionInsertion::HeaderNotFound;
    if (n >= 2) {
        std::string keyLines;
        for (const SectionKey& key : keys)
            keyLines += std::string(key.key) + "=" + key.value + "\n";
        keyLines.pop_back();
        insertion = InsertSectionBehind(m_relationsPath, "[" + CodePageSection(n - 1) + "]",
                                        kKeyLinesPerSection, "[" + section + "]", keyLines);
    }
    switch (insertion) {
    case SectionInsertion::OpenFailed:
        ShowMessage(res::IDS_RELATIONS_EDIT_FAILED, MessageIcon::Error, MessageButtons::Ok);
        return;
    case SectionInsertion::WriteFailed:
        ShowMessage(res::IDS_RELATIONS_WRITE_FAILED, MessageIcon::Error, MessageButtons::Ok);
        return;
    case SectionInsertion::Inserted:
        // The edit went around the profile functions: make the next read see the disk.
        DropProfileCache(m_relationsPath);
        break;
    case SectionInsertion::HeaderNotFound:
        for (const SectionKey& key : keys)
            WriteValue(m_relationsPath, section, key.key, key.value);
        if (!WriteRelationsFlush())
            return;
        break;
    }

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
