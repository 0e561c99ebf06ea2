// Replacing both tables of the open code page at once, as an import does.

#include "document/pccartela_doc.h"

bool PCCartelaDoc::ReplaceTables(const standards::TablePair& pair) {
    if (!m_tables)
        return false;
    *m_tables = pair;
    m_modified = true;  // an edit link has its own record of the change
    UpdateAllViews();
    return true;
}
