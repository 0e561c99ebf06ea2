// Creating a code page as a copy of an existing one.

#include "document/pccartela_doc.h"
#include "repository/installation_lock.h"
#include "repository/relations_access.h"
#include "repository/section_insertion.h"

#include "ibind/ibind.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "resources/resource_ids.h"

#include <algorithm>
#include <vector>

using namespace relations;

namespace {

constexpr int kKeyLinesPerSection = 5;

/// The key lines of a section, as a section read lists them.
int keyLineCount(const char* path, const std::string& section) {
    std::vector<char> lines(1 << 16);
    const unsigned length =
        GetPrivateProfileSectionA(section.c_str(), lines.data(), static_cast<unsigned>(lines.size()), path);
    int count = 0;
    for (unsigned i = 0; i < length; ++i)
        count += lines[i] == '\0' ? 1 : 0;
    return count;
}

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
    // From the reading of the lists to the last write, no other program changes them.
    InstallationLock lock(m_relationsPath, InstallationLock::Mode::Exclusive);
    if (!lock.TakenOrReported())
        return;
    RereadRelations();
    const bool fromStandard = request.standardPair.has_value();
    const int idx = fromStandard ? 0 : FindCodePage(request.baseName);
    if (!fromStandard && idx == 0)
        return;
    // Copy only what the store holds for the base: an opening that did not go through (its
    // pair missing or damaged, or its own save refused) leaves other tables in the document.
    if (!fromStandard && (!OpenCodePageAt(idx, true) || m_currentIndex != idx || IsModified()))
        return;
    const ByteTable pair =
        fromStandard ? ByteTable(request.standardPair->begin(), request.standardPair->end()) : PairBuffer();
    const std::string newRepository =
        MakeRepositoryName(fromStandard ? std::string(kStandardRepositoryStem) : m_repositoryNames[idx - 1]);

    // The pair is stored before the code page is listed: a store that cannot take it leaves
    // the relations file as it was, and a crash in between only an unlisted pair.
    if (!StorePairBytesAs(newRepository, pair)) {
        ShowMessage(res::IDS_SAVE_FAILED, MessageIcon::Error, MessageButtons::Ok);
        UpdateAllViews();
        return;
    }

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
        // A section with more than the five keys (a "Reference" kept for it) keeps them all.
        const int linesBelow = std::max(kKeyLinesPerSection, keyLineCount(m_relationsPath, CodePageSection(n - 1)));
        insertion = InsertSectionBehind(m_relationsPath, "[" + CodePageSection(n - 1) + "]",
                                        linesBelow, "[" + section + "]", keyLines);
    }
    switch (insertion) {
    case SectionInsertion::OpenFailed:
        // The name alone goes to the file, where the count stops below it.
        if (!WriteRelationsFlush()) {
            DropProfileCache(m_relationsPath);
            RemoveUnlistedPair(newRepository);
            return;
        }
        m_repositoryNames.push_back(newRepository);
        m_codePageNames.push_back(displayName);
        ShowMessage(res::IDS_RELATIONS_EDIT_FAILED, MessageIcon::Error, MessageButtons::Ok);
        return;
    case SectionInsertion::WriteFailed:
        // Nothing of the code page stays behind for a later write to carry to the file.
        DropProfileCache(m_relationsPath);
        RemoveUnlistedPair(newRepository);
        ShowMessage(res::IDS_RELATIONS_WRITE_FAILED, MessageIcon::Error, MessageButtons::Ok);
        return;
    case SectionInsertion::Inserted:
        break;
    case SectionInsertion::HeaderNotFound:
        for (const SectionKey& sectionKey : keys)
            WriteValue(m_relationsPath, section, sectionKey.key, sectionKey.value);
        if (!WriteRelationsFlush()) {
            DropProfileCache(m_relationsPath);
            RemoveUnlistedPair(newRepository);
            return;
        }
        break;
    }
    m_repositoryNames.push_back(newRepository);
    m_codePageNames.push_back(displayName);

    // The open tables stay untouched until the opening of the new code page offers them for
    // saving.
    OpenCodePageAt(CodePageCount(), true);
    UpdateAllViews();
}

// A pair stored for a code page that the relations file then did not take; a failure only
// leaves a pair that no code page names.
void PCCartelaDoc::RemoveUnlistedPair(const std::string& repository) {
    const std::string path = std::string(kCodePageRemovalPrefix) + repository;
    OpenTableStore();
    if (m_tableStore)
        m_tableStore->DeleteValue(path.c_str(), 0);
    CloseTableStore();
}
