// Making repository names that no code page uses, and storing the tables under one.

#include "document/pccartela_doc.h"
#include "repository/relations_access.h"
#include "repository/repository_name_pool.h"

#include "ibind/ibind.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"

using namespace relations;

std::string PCCartelaDoc::MakeRepositoryName(std::string baseName) {
    // One scan of the file up to its first gap gives every name in use; a candidate is free
    // when that scan does not meet it.
    return RepositoryNamePool(m_relationsPath).Make(baseName);
}

bool PCCartelaDoc::StoreTablesAs(std::string repositoryName) {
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
