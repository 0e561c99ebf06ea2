// Creating a code page as a copy of an existing one.

#include "document/pccartela_doc.h"
#include "document/result_messages.h"
#include "installation/installation_lock.h"
#include "installation/relations_access.h"
#include "installation/section_insertion.h"

#include "ibind/ibind.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "resources/resource_ids.h"

#include <algorithm>
#include <cctype>
#include <vector>

using namespace relations;

namespace {

/// The names that the profile functions list: the sections of the file (null `section`) or
/// the keys of one section.
std::vector<std::string> nameList(const char* path, const char* section) {
    for (unsigned size = 4096;; size *= 4) {
        std::string buffer(size, '\0');
        const unsigned n = GetPrivateProfileStringA(section, nullptr, "", buffer.data(), size, path);
        if (n + 2 < size || size >= (1u << 30)) {
            std::vector<std::string> names;
            for (size_t at = 0; at < n && buffer[at] != '\0'; at = buffer.find('\0', at) + 1)
                names.emplace_back(buffer.c_str() + at);
            return names;
        }
    }
}

bool listed(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& listedName) {
        return listedName.size() == name.size() &&
               std::equal(name.begin(), name.end(), listedName.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    });
}

/// What a new code page after the `count` listed ones would overwrite or bring back into the
/// list, where the file's numbering has a gap: key count + 1 of [CodePage], a section of that
/// number, or a code page's section behind it. Described for the message; empty when nothing.
std::string entryInTheWay(const char* path, int count) {
    const std::string number = std::to_string(count + 1);
    std::string entry;
    if (listed(nameList(path, kCodePageListSection), number))
        entry = "key " + number + " of [" + kCodePageListSection + "]";
    else if (listed(nameList(path, nullptr), CodePageSection(count + 1)))
        entry = "section [" + CodePageSection(count + 1) + "]";
    else if (ReadValue(path, CodePageSection(count + 2), "Repository", kNoMoreMarker) != kNoMoreMarker)
        entry = "section [" + CodePageSection(count + 2) + "]";
    if (entry.empty())
        return entry;
    return std::string(path) + ": " + entry + " stands past code page " + std::to_string(count) +
           ", the last one listed: section [" + CodePageSection(count + 1) + "] is missing or has no \"Repository\"";
}

struct SectionKey {
    const char* key;
    std::string value;
};

std::vector<SectionKey> newSectionKeys(const std::string& repository, const NewCodePageRequest& request) {
    std::vector<SectionKey> keys{{"Repository", repository},
                                 {"BaseCharSet", std::to_string(request.baseCharSet)},
                                 {"CodePageNumber", std::to_string(request.codePageNumber)},
                                 {"IND$FILEName", "IND$File"},
                                 {"IND$FILEDefault", "53"}};
    if (!request.reference.empty())
        keys.push_back({"Reference", QuotedProfileValue(request.reference)});
    return keys;
}

} // namespace

std::optional<std::string> DisplayNameKey(const std::string& displayName) {
    // The number is the last bracket: a name may hold brackets of its own.
    const std::size_t bracket = displayName.rfind('(');
    if (bracket == std::string::npos)
        return std::nullopt;
    std::string key = displayName.substr(0, bracket);
    if (!key.empty())
        key.pop_back(); // the blank between the name and its number
    while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back())))
        key.pop_back();
    return key;
}

bool IsNameTaken(const std::vector<std::string>& displayNames, const std::string& name) {
    return std::any_of(displayNames.begin(), displayNames.end(),
                       [&](const std::string& displayName) { return DisplayNameKey(displayName).value_or(displayName) == name; });
}

bool HasControlCharacter(const std::string& name) {
    return std::any_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

bool PCCartelaDoc::CreateCodePage(NewCodePageRequest request) {
    // From the reading of the lists to the last write, no other program changes them.
    InstallationLock lock(RelationsPath(), InstallationLock::Mode::Exclusive);
    if (!LockTakenOrShown(lock))
        return false;
    RereadRelations();
    // The name is checked again on the list as it stands under the lock: another program
    // may have taken it since the caller's list was read.
    if (HasControlCharacter(request.name)) {
        ShowMessage(res::IDS_NAME_CONTROL_CHARACTER, MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    if (IsNameTaken(m_codePageNames, request.name)) {
        ShowMessage(res::IDS_NAME_IN_USE, MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    // Entries past a gap in the numbering keep theirs: the new code page would take one's
    // number.
    if (const std::string inTheWay = entryInTheWay(RelationsPath(), CodePageCount()); !inTheWay.empty()) {
        SetMessageDetail(inTheWay);
        ShowMessage(res::IDS_RELATIONS_NUMBERING_GAP, MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    const bool fromStandard = request.standardPair.has_value();
    const int idx = fromStandard ? 0 : FindCodePage(request.baseName);
    if (!fromStandard && idx == 0)
        return false;
    // Copy only what the store holds for the base: an opening that did not go through (its
    // pair missing or damaged, or its own save refused) leaves other tables in the document.
    if (!fromStandard && (!OpenCodePageAt(idx, true) || m_currentIndex != idx || IsModified()))
        return false;
    const standards::TablePair pair = fromStandard ? *request.standardPair : *m_tables;
    const std::string newRepository =
        MakeRepositoryName(fromStandard ? std::string(kStandardRepositoryStem) : m_repositoryNames[idx - 1]);

    // The pair is stored before the code page is listed: a store that cannot take it leaves
    // the relations file as it was, and a crash in between only an unlisted pair.
    if (const installation::Result stored = m_installation.StorePair(newRepository, pair); !stored) {
        ShowProblems(stored);
        UpdateAllViews();
        return false;
    }

    const int n = CodePageCount() + 1;
    const std::string displayName = request.name + " (" + std::to_string(request.codePageNumber) + ")";
    const std::string section = CodePageSection(n);

    // The display name and the section reach the file in one atomic write: the key is written
    // to the held copy, which the text edit takes up with the section. An interrupted
    // creation leaves the file as it was or with the whole code page listed.
    WriteValue(RelationsPath(), kCodePageListSection, std::to_string(n), "\"" + displayName + "\"");
    const std::vector<SectionKey> keys = newSectionKeys(newRepository, request);
    SectionInsertion insertion = SectionInsertion::HeaderNotFound;
    if (n >= 2) {
        std::string keyLines;
        for (const SectionKey& sectionKey : keys)
            keyLines += std::string(sectionKey.key) + "=" + sectionKey.value + "\n";
        keyLines.pop_back();
        insertion = InsertSectionBehind(RelationsPath(), "[" + CodePageSection(n - 1) + "]", "[" + section + "]",
                                        keyLines);
    }
    switch (insertion) {
    case SectionInsertion::OpenFailed:
        // The name alone goes to the file, where the count stops below it.
        if (!WriteRelationsFlush()) {
            DropProfileCache(RelationsPath());
            RemoveUnlistedPair(newRepository);
            return false;
        }
        m_repositoryNames.push_back(newRepository);
        m_codePageNames.push_back(displayName);
        ShowMessage(res::IDS_RELATIONS_EDIT_FAILED, MessageIcon::Error, MessageButtons::Ok);
        return false;
    case SectionInsertion::WriteFailed:
        // Nothing of the code page stays behind for a later write to carry to the file.
        DropProfileCache(RelationsPath());
        RemoveUnlistedPair(newRepository);
        ShowMessage(res::IDS_RELATIONS_WRITE_FAILED, MessageIcon::Error, MessageButtons::Ok);
        return false;
    case SectionInsertion::Inserted:
        break;
    case SectionInsertion::HeaderNotFound:
        for (const SectionKey& sectionKey : keys)
            WriteValue(RelationsPath(), section, sectionKey.key, sectionKey.value);
        if (!WriteRelationsFlush()) {
            DropProfileCache(RelationsPath());
            RemoveUnlistedPair(newRepository);
            return false;
        }
        break;
    }
    m_repositoryNames.push_back(newRepository);
    m_codePageNames.push_back(displayName);

    // The open tables stay untouched until the opening of the new code page offers them for
    // saving.
    OpenCodePageAt(CodePageCount(), true);
    UpdateAllViews();
    return true;
}

// A pair stored for a code page that the relations file then did not take; a failure only
// leaves a pair that no code page names.
void PCCartelaDoc::RemoveUnlistedPair(const std::string& repository) {
    const std::string path = std::string(kCodePageRemovalPrefix) + repository;
    OpenTableStore();
    if (m_tableStore)
        m_tableStore->DeleteValue(path.c_str(), 0);
    CloseTableStore();
}
