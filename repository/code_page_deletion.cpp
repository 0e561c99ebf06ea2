// Deleting a code page: its pair, its relations entries, and the renumbering of later ones.

#include "document/pccartela_doc.h"
#include "repository/relations_access.h"

#include "ibind/ibind.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"

using namespace relations;

namespace {

// A value that begins or ends with a blank, or is itself enclosed in one pair of quotes,
// would read back changed without quotes of its own.
bool needsQuotes(std::string_view value) {
    if (value.empty())
        return false;
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const char first = value.front();
    const char last = value.back();
    const bool enclosed = value.size() >= 2 && first == last && (first == '"' || first == '\'');
    return blank(first) || blank(last) || enclosed;
}

std::string quotedIfNeeded(const std::string& value) {
    return needsQuotes(value) ? "\"" + value + "\"" : value;
}

} // namespace

void PCCartelaDoc::DeleteCodePage(std::string name) {
    // Without a code page the next start ends at once.
    if (CodePageCount() <= 1) {
        ShowMessage(res::IDS_LAST_CODE_PAGE, MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    const int idx = FindCodePage(name);
    if (idx == 0)
        return;
    const std::string repository = m_repositoryNames[idx - 1];
    const std::string path = std::string(kCodePageRemovalPrefix) + repository;

    OpenTableStore();
    int result = m_tableStore ? m_tableStore->DeleteValue(path.c_str(), 0) : -1;
    if (result != 0) {
        if (m_tableStore)
            SetMessageDetail(m_tableStore->LastError());
        ShowMessage(res::IDS_REMOVE_TABLES_FAILED, MessageIcon::Error, MessageButtons::Ok);
    }
    CloseTableStore();
    RemoveRelationsEntry(idx);
    m_codePageNames.erase(static_cast<std::size_t>(idx - 1));
    m_repositoryNames.erase(m_repositoryNames.begin() + (idx - 1));
    // The open code page moves down with the others, so its next save finds its own section.
    if (m_currentIndex > idx)
        --m_currentIndex;
    // A deleted code page can no longer be opened from the recent list.
    if (m_recentList) {
        m_recentList->Remove(name);
        m_recentList->WriteList();
    }
}

void PCCartelaDoc::RemoveRelationsEntry(int idx) {
    const int count = CodePageCount();
    // A file in the form this program writes takes all the steps below in one pass.
    auto rewrite = [](std::string_view value, std::string& out) {
        if (value == kNoMoreMarker)
            return false;
        const bool quoted = needsQuotes(value);
        if (quoted)
            out.push_back('"');
        out.append(value);
        if (quoted)
            out.push_back('"');
        return true;
    };
    if (RemoveNumberedEntry(m_relationsPath, idx, count, rewrite)) {
        WriteRelationsFlush();
        return;
    }
    // Each step copies [CodePage] value i + 1 to key i and the key lines of [CodePage.i+1]
    // to [CodePage.i]; a section is copied before its own step overwrites it, so the section
    // copies of all steps are made at once, in one pass over the file's text. The [CodePage]
    // keys are written after that pass, which parses the text anew, so that they and the
    // removals below work on one parse.
    std::vector<std::string> targets;
    std::vector<std::string> sources;
    // Key i + 1 is read before step i + 1 writes it, so all are read first.
    std::vector<std::string> values = ReadNumberedKeys(m_relationsPath, idx + 1, count - idx, kNoMoreMarker, true);
    int moved = 0;
    while (moved < count - idx && values[static_cast<size_t>(moved)] != kNoMoreMarker) {
        targets.push_back(CodePageSection(idx + moved));
        sources.push_back(CodePageSection(idx + moved + 1));
        ++moved;
    }
    CopySections(m_relationsPath, targets, sources);
    std::vector<std::pair<std::string, std::string>> names;
    names.reserve(static_cast<size_t>(moved));
    for (int i = 0; i < moved; ++i)
        names.emplace_back(std::to_string(idx + i), quotedIfNeeded(values[static_cast<size_t>(i)]));
    WriteValues(m_relationsPath, kCodePageListSection, names);
    if (moved < count - idx) {
        ShowMessage(res::IDS_RELATIONS_NAME_MISSING, MessageIcon::Error, MessageButtons::Ok);
        WriteRelationsFlush();
        return;
    }
    Remove(m_relationsPath, CodePageSection(count));
    Remove(m_relationsPath, kCodePageListSection, std::to_string(count));
    WriteRelationsFlush();
}
