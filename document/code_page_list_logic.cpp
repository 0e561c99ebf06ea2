/*
 * Sorts and filters code page names for lists and carries out the open or delete choice made from
 * them. Both list builders read the names from the document by position and put them through the
 * same sort, which orders by NaturalLess. The two actions take the selected name and leave the
 * work to the document, a deletion only after a question.
 */
#include "document/code_page_list_logic.h"

#include "document/pccartela_doc.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"

#include <algorithm>
#include <cctype>

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// std::tolower is undefined for negative values other than EOF, so a negative char goes through
// unsigned char first.
unsigned char folded(char c) { return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c))); }
} // namespace

bool NaturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Runs of digits by value: leading zeros aside, the longer run is the larger.
            std::size_t si = i;
            std::size_t sj = j;
            while (si < a.size() && a[si] == '0')
                ++si;
            while (sj < b.size() && b[sj] == '0')
                ++sj;
            std::size_t ei = si;
            std::size_t ej = sj;
            while (ei < a.size() && isDigit(a[ei]))
                ++ei;
            while (ej < b.size() && isDigit(b[ej]))
                ++ej;
            if (ei - si != ej - sj)
                return ei - si < ej - sj;
            // With equally long runs, comparing the digits as text gives their numeric order, and
            // no conversion can overflow on a long run.
            if (const int order = a.compare(si, ei - si, b, sj, ej - sj); order != 0)
                return order < 0;
            // Runs of equal value may differ in length, so each index jumps to its own end: from
            // the start of "07" and "7" they go to 2 and 1.
            i = ei;
            j = ej;
            continue;
        }
        if (folded(a[i]) != folded(b[j]))
            return folded(a[i]) < folded(b[j]);
        ++i;
        ++j;
    }
    // The name with less left sorts first, "page" before "page 2". With nothing left in either the
    // result is false, as std::stable_sort needs for equivalent names.
    return a.size() - i < b.size() - j;
}

void SortNaturally(std::vector<std::string>& names) { std::stable_sort(names.begin(), names.end(), NaturalLess); }

bool MatchesNameFilter(const std::string& name, const std::string& filter) {
    return std::search(name.begin(), name.end(), filter.begin(), filter.end(),
                       [](char x, char y) { return folded(x) == folded(y); }) != name.end();
}

std::vector<std::string> OpenableCodePages(const PCCartelaDoc& document) {
    std::vector<std::string> names;
    for (int position = 1; position <= document.CodePageCount(); ++position)
        names.push_back(document.CodePageNameAt(position));
    SortNaturally(names);
    return names;
}

std::vector<std::string> DeletableCodePages(const PCCartelaDoc& document) {
    const std::string open = document.CurrentName();
    std::vector<std::string> names;
    for (int position = 1; position <= document.CodePageCount(); ++position) {
        std::string name = document.CodePageNameAt(position);
        if (name != open)
            names.push_back(std::move(name));
    }
    SortNaturally(names);
    return names;
}

bool OpenSelectedCodePage(PCCartelaDoc& document, const std::optional<std::string>& selected) {
    if (!selected)
        return false;
    // True says only that there was a selection: SwitchToCodePage returns nothing, so a Cancel at
    // its question about unsaved changes gives true as well.
    document.SwitchToCodePage(*selected);
    return true;
}

bool DeleteSelectedCodePage(PCCartelaDoc& document, const std::optional<std::string>& selected) {
    if (!selected)
        return false;
    // The next start needs at least one code page.
    if (document.CodePageCount() <= 1) {
        ShowMessage(res::IDS_LAST_CODE_PAGE, MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    SetMessageDetail(*selected);  // the question names the code page
    if (ShowMessage(res::IDS_CONFIRM_DELETE, MessageIcon::Question, MessageButtons::YesNo) !=
        MessageAnswer::Yes)
        return false;
    document.DeleteCodePage(*selected);
    return true;
}
