// The start of a run: settings, lists, interface library, code-page component, the
// consistency check and the most recent code page.

#include "document/pccartela_doc.h"

#include "platform/registry_settings.h"
#include "repository/installation_lock.h"
#include "ibind/ibind.h"
#include "platform/message_box.h"
#include "platform/string_table.h"
#include "platform/xdg_paths.h"
#include "resources/resource_ids.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr unsigned kLanguageCapacity = 30;
constexpr int kRecentEntries = 3;
constexpr int kRecentDisplayLength = 30;

bool fail(int messageId, MessageIcon icon) {
    ShowMessage(messageId, icon, MessageButtons::Ok);
    return false;
}
} // namespace

bool PCCartelaDoc::OnNewDocument() {
    m_recentList = std::make_unique<PCRecentList>(ApplicationProfilePath(), "MRU", "file%d",
                                                  kRecentEntries, kRecentDisplayLength);
    m_recentList->ReadList();

    std::memset(m_relationsPath, 0, sizeof m_relationsPath);
    ReadRelationsPath(m_relationsPath, sizeof m_relationsPath);
    std::memset(m_tablesPath, 0, sizeof m_tablesPath);
    ReadTablesPath(m_tablesPath, sizeof m_tablesPath);
    // A value that did not fit leaves the buffer as prepared; keep it a text in any case.
    m_relationsPath[kPathCapacity - 1] = '\0';
    m_tablesPath[kPathCapacity - 1] = '\0';

    if (m_tablesPath[0] == '\0')
        return fail(res::IDS_TABLES_NOT_CONFIGURED, MessageIcon::Error);

    {
        InstallationLock lock(m_relationsPath, InstallationLock::Mode::Shared);
        ReadRelations();
    }
    if (CodePageCount() < 1)
        return fail(res::IDS_NO_CODE_PAGES, MessageIcon::Error);

    IBind_SetApplicationName("Orrin");
    char language[kLanguageCapacity] = {};
    if (!ReadLanguageSuffix(language, sizeof language))
        return fail(res::IDS_INTERFACE_LIBRARY_FAILED, MessageIcon::None);
    language[kLanguageCapacity - 1] = '\0';
    IBind_SetLanguageSuffix(language);
    if (IBind_LoadInterface(".\\cartela.ini") == 0)
        return fail(res::IDS_INTERFACE_LIBRARY_FAILED, MessageIcon::Error);

    m_codePage = dynamic_cast<CXltCodePage*>(Bind_QueryInterface("CXltCodePage"));
    if (!m_codePage)
        return fail(res::IDS_CODE_PAGE_COMPONENT_MISSING, MessageIcon::Error);

    m_shownTable = &m_ebcdicToAnsi;
    m_oppositeTable = &m_ansiToEbcdic;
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
    OpenCodePage(recent.empty() ? CodePageNameAt(1) : recent, false);
    return true;
}
