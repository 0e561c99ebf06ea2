// The document's repository names: a free one for a new code page, and storing the open
// tables under one.

#include "document/pccartela_doc.h"
#include "installation/repository_names.h"

std::string PCCartelaDoc::MakeRepositoryName(std::string baseName) {
    return MakeFreeRepositoryName(baseName, m_installation.UsedRepositoryNames());
}

bool PCCartelaDoc::StoreTablesAs(std::string repositoryName) { return SaveOpenPair(repositoryName); }
