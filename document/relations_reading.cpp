// Reading the relations file into the document's two lists, and the value readers of the
// new code page dialog.

#include "document/pccartela_doc.h"
#include "document/result_messages.h"

#include <algorithm>

namespace {

/// The two lists of the document from the installation's listing; its warnings to `result`.
void readLists(const installation::Installation& installation, std::vector<std::string>& repositories,
               std::vector<std::string>& names, installation::Result* result = nullptr) {
    std::vector<installation::CodePageEntry> codePages;
    installation::Result listed = installation.ListCodePages(codePages);
    repositories.clear();
    names.clear();
    for (installation::CodePageEntry& entry : codePages) {
        repositories.push_back(std::move(entry.repository));
        names.push_back(std::move(entry.displayName));
    }
    if (result)
        *result = std::move(listed);
}

} // namespace

void PCCartelaDoc::ReadRelations() {
    installation::Result result;
    readLists(m_installation, m_repositoryNames, m_codePageNames, &result);
    // Reported once the reading is over, as a message may let other work run.
    ShowProblems(result);
}

bool PCCartelaDoc::RereadRelations() {
    std::vector<std::string> repositories;
    std::vector<std::string> names;
    readLists(m_installation, repositories, names);
    return AdoptLists(std::move(repositories), std::move(names));
}

bool PCCartelaDoc::AdoptLists(std::vector<std::string> repositories, std::vector<std::string> names) {
    const std::string openRepository = RepositoryNameAt(m_currentIndex);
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
            else if (m_installation.ListedName(m_currentIndex) != m_currentName)
                m_currentIndex = 0;
            // else still named at its number, only its section no longer lists it: a save
            // finds no repository there and says so.
        }
    }
    RefreshFrameCodePageList();
    return m_currentIndex > 0;
}

bool PCCartelaDoc::AdoptListing(const std::vector<installation::CodePageEntry>& codePages) {
    std::vector<std::string> repositories;
    std::vector<std::string> names;
    repositories.reserve(codePages.size());
    names.reserve(codePages.size());
    for (const installation::CodePageEntry& entry : codePages) {
        repositories.push_back(entry.repository);
        names.push_back(entry.displayName);
    }
    return AdoptLists(std::move(repositories), std::move(names));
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
std::string joinedSectionValues(const installation::Installation& installation, const char* key) {
    std::string result;
    for (const std::string& value : installation.ListSectionValues(key)) {
        result += value;
        result += ':';
    }
    return result;
}

} // namespace

std::string PCCartelaDoc::ReadCodePageNumbers() { return joinedSectionValues(m_installation, "CodePageNumber"); }

std::string PCCartelaDoc::ReadBaseCharSets() { return joinedSectionValues(m_installation, "BaseCharSet"); }
