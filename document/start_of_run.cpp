// The start of a run: settings, lists, interface library, code-page component, the
// consistency check and the most recent code page.

#include "document/pccartela_doc.h"

#include "platform/registry_settings.h"
#include "repository/installation_lock.h"
#include "ibind/ibind.h"
#include "platform/message_box.h"
#include "platform/regular_file.h"
#include "platform/string_table.h"
#include "platform/xdg_paths.h"
#include "resources/resource_ids.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace {
constexpr unsigned kLanguageCapacity = 30;
constexpr int kRecentEntries = 3;
constexpr int kRecentDisplayLength = 30;

bool fail(int messageId, MessageIcon icon) {
    ShowMessage(messageId, icon, MessageButtons::Ok);
    return false;
}

/// Why the store cannot be read where the pair of `repository` is ("path: reason"); empty
/// when it can be read there, the pair missing included, or when there is no layer to ask.
std::string storeProblem(const char* tablesPath, const std::string& repository) {
    auto* layer = dynamic_cast<PCConfigLayer*>(Bind_QueryInterface("PCConfigLayer"));
    if (!layer)
        return {};
    std::string problem;
    PCTableStore* store = nullptr;
    if (layer->AttachStore(TableStoreId, tablesPath, TableStoreReadOnlyMode) != 0)
        problem = layer->LastError();
    else if (layer->GetStore(TableStoreId, &store) == 0 && store && !repository.empty() &&
             store->QueryValue(kCodePageStoreKey, repository.c_str(), nullptr, 0) < 0)
        problem = store->LastError();
    layer->DetachStore(TableStoreId);
    Bind_ReleaseInterface(layer, layer->ReleaseToken());
    return problem;
}
} // namespace

bool PCCartelaDoc::OnNewDocument() {
    m_recentList = std::make_unique<PCRecentList>(ApplicationProfilePath(), "MRU", "file%d",
                                                  kRecentEntries, kRecentDisplayLength);
    m_recentList->ReadList();

    std::memset(m_relationsPath, 0, sizeof m_relationsPath);
    const unsigned relationsLength = ReadRelationsPath(m_relationsPath, sizeof m_relationsPath);
    std::memset(m_tablesPath, 0, sizeof m_tablesPath);
    const unsigned tablesLength = ReadTablesPath(m_tablesPath, sizeof m_tablesPath);
    // A value that did not fit leaves the buffer as prepared; keep it a text in any case.
    m_relationsPath[kPathCapacity - 1] = '\0';
    m_tablesPath[kPathCapacity - 1] = '\0';
    // A path that does not fit reads as none; say that it is too long, not that it is missing.
    for (const auto& [value, length] : {std::pair{"XltTables", tablesLength}, std::pair{"XltRelations", relationsLength}}) {
        if (length >= kPathCapacity) {
            SetMessageDetail(std::string(value) + " under " + kProductKey + ": " + std::to_string(length - 1) +
                             " characters; at most " + std::to_string(kPathCapacity - 1));
            return fail(res::IDS_SETTING_PATH_TOO_LONG, MessageIcon::Error);
        }
    }

    if (m_tablesPath[0] == '\0') {
        SetMessageDetail(RegistryHiveProblems());  // a hive that is no file reads as empty
        return fail(res::IDS_TABLES_NOT_CONFIGURED, MessageIcon::Error);
    }

    // Something other than a file at the path would read as a file without code pages.
    std::string reason;
    const FileCheck relations =
        m_relationsPath[0] != '\0' ? CheckRegularFile(m_relationsPath, reason) : FileCheck::Regular;
    if (relations == FileCheck::Refused) {
        SetMessageDetail(std::string(m_relationsPath) + ": " + reason);
        return fail(res::IDS_RELATIONS_UNREADABLE, MessageIcon::Error);
    }
    {
        InstallationLock lock(m_relationsPath, InstallationLock::Mode::Shared);
        ReadRelations();
    }
    if (CodePageCount() < 1) {
        if (relations == FileCheck::Missing)
            SetMessageDetail(std::string(m_relationsPath) + ": " + reason);
        return fail(res::IDS_NO_CODE_PAGES, MessageIcon::Error);
    }

    IBind_SetApplicationName("Orrin");
    char language[kLanguageCapacity] = {};
    if (!ReadLanguageSuffix(language, sizeof language))
        return fail(res::IDS_INTERFACE_LIBRARY_FAILED, MessageIcon::None);
    language[kLanguageCapacity - 1] = '\0';
    IBind_SetLanguageSuffix(language);
    if (IBind_LoadInterface(".\\cartela.ini") == 0) {
        SetMessageDetail(IBind_LoadProblem());
        return fail(res::IDS_INTERFACE_LIBRARY_FAILED, MessageIcon::Error);
    }

    m_codePage = dynamic_cast<CXltCodePage*>(Bind_QueryInterface("CXltCodePage"));
    if (!m_codePage)
        return fail(res::IDS_CODE_PAGE_COMPONENT_MISSING, MessageIcon::Error);

    m_showEbcdicToAnsi = 1;
    CheckRepositoryNames();
    m_directionLabel = LoadString(res::IDS_DIRECTION_EBCDIC_TO_ANSI);

    // A recent code page that is no longer listed (deleted elsewhere, or renamed in the
    // file) would be reported missing on every start: it leaves the list.
    m_recentList->RemoveUnless(
        [this](const std::string& name) {
            return std::find(m_codePageNames.begin(), m_codePageNames.end(), name) != m_codePageNames.end();
        });
    // A first run has no recent code page: start on the first one instead of reporting
    // the empty name as missing.
    const std::string& recent = (*m_recentList)[0];
    const std::string first = recent.empty() ? CodePageNameAt(1) : recent;
    // A store that cannot be read would have every code page reported as not found: the
    // start says what is wrong with it instead, and the code pages stay listed.
    const auto place = std::find(m_codePageNames.begin(), m_codePageNames.end(), first);
    const std::string repository = place == m_codePageNames.end()
                                       ? std::string()
                                       : RepositoryNameAt(static_cast<int>(place - m_codePageNames.begin()) + 1);
    if (std::string problem = storeProblem(m_tablesPath, repository); !problem.empty()) {
        SetMessageDetail(std::move(problem));
        ShowMessage(res::IDS_TABLES_UNREADABLE, MessageIcon::Error, MessageButtons::Ok);
        return true;
    }
    OpenCodePage(first, false);
    return true;
}
