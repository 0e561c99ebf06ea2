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

bool PCCartelaDoc::RereadRelations() {
    const std::string openRepository = RepositoryNameAt(m_currentIndex);
    Flush(m_relationsPath);
    std::vector<std::string> repositories = ReadNumberedSections(m_relationsPath, "Repository", kNoMoreMarker);
    std::vector<std::string> names =
        ReadNumberedKeys(m_relationsPath, 1, static_cast<int>(repositories.size()), kErrorMarker);
    if (repositories == m_repositoryNames && names == m_codePageNames)
        return m_currentIndex > 0;
    m_repositoryNames = std::move(repositories);
    m_codePageNames = std::move(names);
    // Another program renumbered or removed code pages: the open one is found again by the
    // section it was opened with, else by its display name.
    if (m_currentIndex > 0) {
        const bool inPlace = RepositoryNameAt(m_currentIndex) == openRepository &&
                             CodePageNameAt(m_currentIndex) == m_currentName;
        if (!inPlace) {
            const auto found = std::find(m_codePageNames.begin(), m_codePageNames.end(), m_currentName);
            if (found != m_codePageNames.end())
                m_currentIndex = static_cast<int>(found - m_codePageNames.begin()) + 1;
            else if (ReadValue(m_relationsPath, kCodePageListSection, std::to_string(m_currentIndex), kNoMoreMarker, 0) !=
                     m_currentName)
                m_currentIndex = 0;
            // else still named at its number, only its section no longer lists it: a save
            // finds no repository there and says so.
        }
    }
    RefreshFrameCodePageList();
    return m_currentIndex > 0;
}

bool PCCartelaDoc::OpenCodePageInPlace() {
    if (m_currentIndex < 1)
        return false;
    Flush(m_relationsPath);
    return ReadValue(m_relationsPath, CodePageSection(m_currentIndex), "Repository", kNoMoreMarker) ==
               RepositoryNameAt(m_currentIndex) &&
           ReadValue(m_relationsPath, kCodePageListSection, std::to_string(m_currentIndex), kErrorMarker) ==
               m_currentName;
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
