// The document's repository names: a free one for a new code page, and storing the open
// tables under one.

#include "document/pccartela_doc.h"
#include "installation/relations_access.h"
#include "installation/repository_names.h"

#include "platform/message_box.h"
#include "resources/resource_ids.h"

using namespace relations;

std::string PCCartelaDoc::MakeRepositoryName(std::string baseName) {
    return MakeFreeRepositoryName(baseName, UsedRepositoryNames(RelationsPath()));
}

bool PCCartelaDoc::StoreTablesAs(std::string repositoryName) { return SaveOpenPair(repositoryName); }

bool PCCartelaDoc::WriteRelationsFlush() {
    if (Flush(RelationsPath()))
        return true;
    ShowMessage(res::IDS_RELATIONS_WRITE_FAILED, MessageIcon::Error, MessageButtons::Ok);
    return false;
}
