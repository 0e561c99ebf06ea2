// Replacing both tables of the open code page at once, as an import does.

#include "document/pccartela_doc.h"

bool PCCartelaDoc::ReplaceTables(const ByteTable& pair) {
    if (ShownTableSize() != kTableSize || pair.size() != static_cast<std::size_t>(kPairSize))
        return false;
    m_ebcdicToAnsi.assign(pair.begin(), pair.begin() + kTableSize);
    m_ansiToEbcdic.assign(pair.begin() + kTableSize, pair.end());
    SetModifiedFlag(true);
    UpdateAllViews();
    return true;
}
