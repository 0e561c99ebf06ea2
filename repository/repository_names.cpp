// Making repository names that no code page uses, and storing the tables under one.

#include "document/pccartela_doc.h"
#include "repository/relations_access.h"
#include "repository/repository_names.h"

#include "platform/message_box.h"
#include "resources/resource_ids.h"

#include <algorithm>

using namespace relations;

std::string MakeFreeRepositoryName(const std::string& baseName, const std::unordered_set<std::string>& used) {
    const auto firstDigit = std::find_if(baseName.begin(), baseName.end(), [](char c) { return c >= '0' && c <= '9'; });
    const std::string leading(baseName.begin(), firstDigit);
    // A name reads back cut to kValueCapacity - 1 characters: a longer one would read back as
    // another code page's and share its pair. The leading part gives way to the number, never
    // in the middle of a UTF-8 character.
    const std::size_t longest = kValueCapacity - 1;
    for (long long n = 1;; ++n) {
        const std::string number = std::to_string(n);
        std::size_t keep = std::min(leading.size(), longest - number.size());
        while (keep > 0 && keep < leading.size() && (static_cast<unsigned char>(leading[keep]) & 0xC0) == 0x80)
            --keep;
        if (std::string candidate = leading.substr(0, keep) + number; !used.count(candidate))
            return candidate;
    }
}

std::unordered_set<std::string> UsedRepositoryNames(const char* relationsPath) {
    // The scan of the file for a free name stops at the first section without a name.
    std::vector<std::string> names = ReadNumberedSections(relationsPath, "Repository", kNoMoreMarker);
    return std::unordered_set<std::string>(std::make_move_iterator(names.begin()), std::make_move_iterator(names.end()));
}

std::string PCCartelaDoc::MakeRepositoryName(std::string baseName) {
    return MakeFreeRepositoryName(baseName, UsedRepositoryNames(m_relationsPath));
}

bool PCCartelaDoc::StoreTablesAs(std::string repositoryName) { return SaveOpenPair(repositoryName); }

bool PCCartelaDoc::WriteRelationsFlush() {
    if (Flush(m_relationsPath))
        return true;
    ShowMessage(res::IDS_RELATIONS_WRITE_FAILED, MessageIcon::Error, MessageButtons::Ok);
    return false;
}
