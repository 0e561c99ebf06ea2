// Reading the relations file into the document's two lists, and the value readers of the
// new code page dialog.

#include "document/pccartela_doc.h"
#include "repository/relations_access.h"

#include "platform/message_box.h"
#include "resources/resource_ids.h"

#include <algorithm>

using namespace relations;

void PCCartelaDoc::ReadRelations() {
    Flush(m_relationsPath);
    m_repositoryNames = ReadNumberedSections(m_relationsPath, "Repository", kNoMoreMarker);
    m_codePageNames = ReadNumberedKeys(m_relationsPath, 1, static_cast<int>(m_repositoryNames.size()), kErrorMarker);
    // Reported once the reading is over, as a message may let other work run.
    for (const std::string& name : m_codePageNames)
        if (name == kErrorMarker)
            ShowMessage(res::IDS_DISPLAY_NAME_MISSING, MessageIcon::Error, MessageButtons::Ok);
}

void PCCartelaDoc::RemoveCodePageEntry(std::string name) {
    auto found = std::find(m_codePageNames.begin(), m_codePageNames.end(), name);
    if (found != m_codePageNames.end())
        m_codePageNames.erase(found);
}

void PCCartelaDoc::RemoveRepositoryName(std::string name) {
    auto found = std::find(m_repositoryNames.begin(), m_repositoryNames.end(), name);
    if (found != m_repositoryNames.end())
        m_repositoryNames.erase(found);
}

namespace {

// Each value of `key` of the [CodePage.N] sections in order, each followed by ":".
std::string readSectionValues(const char* path, const char* key) {
    Flush(path);
    std::string result;
    for (const std::string& value : ReadNumberedSections(path, key, kNoMoreMarker)) {
        result += value;
        result += ':';
    }
    return result;
}

} // namespace

std::string PCCartelaDoc::ReadCodePageNumbers() { return readSectionValues(m_relationsPath, "CodePageNumber"); }

std::string PCCartelaDoc::ReadBaseCharSets() { return readSectionValues(m_relationsPath, "BaseCharSet"); }
