/*
 * Carries one command's run: the constructor loads the language texts, Start opens the
 * installation, and the lookups then work on the code pages that Start listed. Start must succeed
 * before FindCodePage, Open or Source can find anything, because they go by that list. Failures
 * are written to standard error through the two Report overloads, prefixed with the current
 * context, and callers then see only false, nullopt or an empty result.
 */
#include "tool/tool_session.h"

#include "tool/command_line.h"

#include "ibind/ibind.h"
#include "platform/language_choice.h"
#include "platform/language_file.h"
#include "platform/regular_file.h"
#include "platform/string_table.h"
#include "resources/resource_ids.h"

#include <QDir>

#include <cstdio>
#include <cstdlib>

namespace {
// Fixed text, because this message is needed exactly when there is no language library to load it
// from.
constexpr const char* kLanguageMissing = "Unable to load cartela.eng";
constexpr const char* kProgram = "cartela-tool";

// A message of the library may run over several lines; on a terminal it is one.
std::string oneLine(std::string text) {
    // Each break character becomes one blank, so the length stays the same and "\r\n" turns into
    // two blanks.
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

// Lenient: text without leading digits gives 0, and "37 x" gives 37.
int sectionNumber(const std::string& value) { return static_cast<int>(std::strtol(value.c_str(), nullptr, 10)); }
} // namespace

ToolSession::ToolSession() {
    const language::Choice chosen = language::LoadChosenLibrary();
    m_languageLoaded = chosen.loaded;
    // The texts are English then; the command runs all the same.
    if (chosen.loaded && !chosen.wanted.empty())
        Report(oneLine(language::FallbackMessage(chosen)) + (chosen.problem.empty() ? "" : " (" + oneLine(chosen.problem) + ")"));
}

ToolSession::~ToolSession() {
    // Unloads only what the constructor loaded. Messages are looked up in the library until then,
    // so it has to stay loaded as long as the session.
    if (m_languageLoaded)
        language::Unload();
}

bool ToolSession::Start() {
    if (!m_languageLoaded) {
        Report(kLanguageMissing);
        return false;
    }
    // Done before any file is opened, because relative paths such as ".\\cartela.ini" below depend
    // on the current folder.
    if (!tool::StartFolder().isEmpty() && !QDir::setCurrent(tool::StartFolder())) {
        Report(tool::Bytes(tool::StartFolder()) + ": cannot be entered (-C); expected the installation's folder");
        return false;
    }
    installation::Settings settings;
    const installation::Result read = installation::ReadSettings(settings);
    m_installation = installation::Installation(std::move(settings));
    if (!read) {
        Report(read);
        return false;
    }

    // Something other than a file at the path would read as a file without code pages.
    const std::string& relationsPath = m_installation.GetSettings().relationsPath;
    std::string reason;
    // An empty path skips the file check and leaves the verdict to the listing. A missing file is
    // not refused here either; its reason is kept for the message about having no code pages.
    const FileCheck relations = relationsPath.empty() ? FileCheck::Regular : CheckRegularFile(relationsPath, reason);
    if (relations == FileCheck::Refused) {
        Report(installation::Result::Failed(res::IDS_RELATIONS_UNREADABLE, relationsPath + ": " + reason));
        return false;
    }
    // Problems in the listing are told but do not end the run; only an empty list does.
    Report(m_installation.ListCodePages(m_codePages));
    if (m_codePages.empty()) {
        Report(installation::Result::Failed(res::IDS_NO_CODE_PAGES,
                                            relations == FileCheck::Missing ? relationsPath + ": " + reason : ""));
        return false;
    }

    // The editor's own folder: the interface configuration must be found there.
    IBind_SetApplicationName("Orrin");
    const std::string& language = m_installation.GetSettings().languageSuffix;
    if (language.empty()) {
        Report(installation::Result::Failed(res::IDS_INTERFACE_LIBRARY_FAILED));
        return false;
    }
    IBind_SetLanguageSuffix(language.c_str());
    // Zero means failure, and the library's own account of it becomes the detail of the message.
    if (IBind_LoadInterface(".\\cartela.ini") == 0) {
        Report(installation::Result::Failed(res::IDS_INTERFACE_LIBRARY_FAILED, IBind_LoadProblem()));
        return false;
    }
    // A store that cannot be read is told at once; the command then says what it could not do.
    Report(m_installation.CheckStore(""));
    // The result of the store check does not count here, so commands that can do without the
    // tables still run.
    return true;
}

void ToolSession::Report(const std::string& text) const {
    if (m_context.empty())
        std::fprintf(stderr, "%s: %s\n", kProgram, text.c_str());
    else
        std::fprintf(stderr, "%s: %s: %s\n", kProgram, m_context.c_str(), text.c_str());
}

void ToolSession::Report(const installation::Result& result) const {
    for (const installation::Problem& problem : result.problems) {
        // A message number without a text is shown as the number itself, so the problem and its
        // detail are not lost.
        std::string text = LoadString(problem.message);
        if (text.empty())
            text = "message " + std::to_string(problem.message);
        Report(oneLine(text) + (problem.detail.empty() ? "" : " (" + oneLine(problem.detail) + ")"));
    }
}

std::optional<int> ToolSession::FindCodePage(const std::string& name) const {
    // Compares exact bytes, case included, and the first match wins. The index is turned into a
    // position counted from 1: the entry at index 0 is code page 1.
    for (std::size_t at = 0; at < m_codePages.size(); ++at)
        if (m_codePages[at].displayName == name)
            return static_cast<int>(at) + 1;
    Report("\"" + name + "\": no such code page in the relations file (cartela-tool list shows them)");
    return std::nullopt;
}

std::optional<installation::StoredPair> ToolSession::Open(const std::string& name) const {
    if (!FindCodePage(name))
        return std::nullopt;
    installation::StoredPair opened;
    const installation::Result read = m_installation.ReadPair(name, opened);
    if (read)
        return opened;
    // The name was in the list, so this single problem means that the tables are absent from the
    // store; the message names the store's path instead of the general text.
    if (read.problems.size() == 1 && read.problems.front().message == res::IDS_CODE_PAGE_NOT_FOUND)
        Report("\"" + name + "\": could not be opened; its tables are not in the tables store " +
               m_installation.GetSettings().tablesPath);
    else
        Report(read);
    return std::nullopt;
}

exchange::TableSource ToolSession::Source(int position) const {
    exchange::TableSource source;
    // A position outside 1 to the number of code pages returns the source as constructed, without
    // a message.
    if (position < 1 || position > static_cast<int>(m_codePages.size()))
        return source;
    source.displayName = m_codePages[static_cast<std::size_t>(position) - 1].displayName;
    const installation::ReferenceKeys keys = m_installation.ReadReferenceKeys(position);
    source.codePageNumber = sectionNumber(keys.codePageNumber);
    source.baseCharSet = sectionNumber(keys.baseCharSet);
    return source;
}
