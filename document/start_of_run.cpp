// The start of a run: settings, lists, interface library, code-page component, the
// consistency check and the most recent code page.

#include "document/pccartela_doc.h"

#include "document/result_messages.h"
#include "ibind/ibind.h"
#include "platform/message_box.h"
#include "platform/regular_file.h"
#include "platform/string_table.h"
#include "platform/xdg_paths.h"
#include "resources/resource_ids.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {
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

    installation::Settings settings;
    const installation::Result read = installation::ReadSettings(settings);
    m_installation = installation::Installation(std::move(settings));
    if (!read) {
        ShowProblems(read);
        return false;
    }

    // Something other than a file at the path would read as a file without code pages.
    std::string reason;
    const FileCheck relations =
        RelationsPath()[0] != '\0' ? CheckRegularFile(RelationsPath(), reason) : FileCheck::Regular;
    if (relations == FileCheck::Refused) {
        SetMessageDetail(std::string(RelationsPath()) + ": " + reason);
        return fail(res::IDS_RELATIONS_UNREADABLE, MessageIcon::Error);
    }
    ReadRelations();
    if (CodePageCount() < 1) {
        if (relations == FileCheck::Missing)
            SetMessageDetail(std::string(RelationsPath()) + ": " + reason);
        return fail(res::IDS_NO_CODE_PAGES, MessageIcon::Error);
    }

    IBind_SetApplicationName("Orrin");
    const std::string& language = m_installation.GetSettings().languageSuffix;
    if (language.empty())
        return fail(res::IDS_INTERFACE_LIBRARY_FAILED, MessageIcon::None);
    IBind_SetLanguageSuffix(language.c_str());
    if (IBind_LoadInterface(".\\cartela.ini") == 0) {
        SetMessageDetail(IBind_LoadProblem());
        return fail(res::IDS_INTERFACE_LIBRARY_FAILED, MessageIcon::Error);
    }

    // The interface configuration must offer the code-page component, although the pairs are
    // read through the installation: without it the installation is not the editor's.
    IBindInterface* component = Bind_QueryInterface("CXltCodePage");
    const bool offered = dynamic_cast<CXltCodePage*>(component) != nullptr;
    Bind_ReleaseInterface(component, component ? component->ReleaseToken() : 0);
    if (!offered)
        return fail(res::IDS_CODE_PAGE_COMPONENT_MISSING, MessageIcon::Error);
    m_runStarted = true;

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
    if (const installation::Result readable = m_installation.CheckStore(repository); !readable) {
        ShowProblems(readable);
        return true;
    }
    OpenCodePage(first, false);
    return true;
}
