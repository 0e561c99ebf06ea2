// The document's repository names: a free one for a new code page, and storing the open
// tables under one.

#include "document/pccartela_doc.h"
#include "repository/installation_lock.h"
#include "repository/relations_access.h"
#include "repository/repository_names.h"

#include "platform/message_box.h"
#include "resources/resource_ids.h"

using namespace relations;

std::string PCCartelaDoc::MakeRepositoryName(std::string baseName) {
    return MakeFreeRepositoryName(baseName, UsedRepositoryNames(m_relationsPath));
}

bool PCCartelaDoc::StoreTablesAs(std::string repositoryName) {
    InstallationLock lock(m_relationsPath, InstallationLock::Mode::Exclusive);
    if (!lock.TakenOrReported())
        return false;
    if (m_currentIndex > 0 && !OpenCodePageInPlace() && !RereadRelations()) {
        ShowMessage(res::IDS_CODE_PAGE_GONE, MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    const bool stored = ShownTableSize() > 0 && m_currentIndex > 0 && StorePairAs(repositoryName);
    if (!stored) {
        // The relations file keeps pointing at the pair that is really stored.
        ShowMessage(res::IDS_SAVE_FAILED, MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    WriteValue(m_relationsPath, CodePageSection(m_currentIndex), "Repository", repositoryName);
    if (!WriteRelationsFlush())
        return false;
    SetModifiedFlag(false);
    return true;
}

bool PCCartelaDoc::WriteRelationsFlush() {
    if (Flush(m_relationsPath))
        return true;
    ShowMessage(res::IDS_RELATIONS_WRITE_FAILED, MessageIcon::Error, MessageButtons::Ok);
    return false;
}
