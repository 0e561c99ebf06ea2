/*
 * Turns the demo's text files into code pages in memory. ReadDemoFaults parses the list of
 * deliberate errors, and BuildDemoPages takes that list, computes a reference pair for each
 * section of the relations file and writes the faults over copies of those pairs. Both collect
 * into a local vector and move it out only at the end, so a failure leaves the caller's vector as
 * it was and sets `error`.
 */
#include "demo/demo_pages.h"

#include "platform/profile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// At most two characters are taken, so "FF" gives 255 and "100" is refused. Text left over after
// the digits, as in "4G", is refused too.
bool parseHexByte(const std::string& text, int& value) {
    if (text.empty() || text.size() > 2)
        return false;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 16);
    if (*end != '\0')
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// Accepts 1 to 65535 with nothing after the digits: "0", "65536" and "37a" all fail. A number too
// large for long is clamped by strtol and so fails the range test as well.
bool parseNumber(const std::string& text, int& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || parsed <= 0 || parsed > 65535)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// A missing key gives an empty string, which the callers treat as absent.
std::string readValue(const std::string& path, const std::string& section, const char* key) {
    char buffer[260] = {};
    GetPrivateProfileStringA(section.c_str(), key, "", buffer, sizeof buffer, path.c_str());
    return buffer;
}

} // namespace

bool ReadDemoFaults(const std::string& path, std::vector<DemoFault>& faults, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::vector<DemoFault> read;
    std::string line;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        // A comment may follow a fault on its line. The line is cut before it is split, so a line
        // holding only a comment has no fields and is skipped, though it still counts in the line
        // number.
        if (const std::size_t comment = line.find('#'); comment != std::string::npos)
            line.erase(comment);
        std::istringstream fields(line);
        std::string repository, table, code, entry, extra;
        if (!(fields >> repository))
            continue;
        const std::string where = path + " line " + std::to_string(lineNumber) + ": ";
        // Missing fields stay empty and are caught by the checks below: "X EBCDIC 41" has no entry
        // and ends in the hex byte message.
        fields >> table >> code >> entry;
        DemoFault fault;
        fault.repository = repository;
        if (table == "EBCDIC")
            fault.direction = standards::TableDirection::EbcdicToAnsi;
        else if (table == "ANSI")
            fault.direction = standards::TableDirection::AnsiToEbcdic;
        else {
            error = where + "\"" + table + "\" is not a table; write EBCDIC or ANSI";
            return false;
        }
        if (!parseHexByte(code, fault.code) || !parseHexByte(entry, fault.entry)) {
            error = where + "the code and the entry must be hex bytes";
            return false;
        }
        if (fields >> extra) {
            error = where + "\"" + extra + "\" after the entry";
            return false;
        }
        read.push_back(fault);
    }
    faults = std::move(read);
    return true;
}

bool BuildDemoPages(const std::string& relationsPath, const std::vector<DemoFault>& faults,
                    std::vector<DemoPage>& pages, std::string& error) {
    std::vector<DemoPage> built;
    // The count runs, as the program reads it, up to the first section without a repository.
    for (int n = 1;; ++n) {
        // Sections must be numbered without gaps: with 1, 2 and 4 present, only 1 and 2 are built.
        const std::string section = "CodePage." + std::to_string(n);
        DemoPage page;
        page.repository = readValue(relationsPath, section, "Repository");
        if (page.repository.empty())
            break;
        const std::string where = relationsPath + " [" + section + "] " + page.repository + ": ";
        if (!parseNumber(readValue(relationsPath, section, "CodePageNumber"), page.codePageNumber) ||
            !parseNumber(readValue(relationsPath, section, "BaseCharSet"), page.baseCharSet)) {
            error = where + "CodePageNumber and BaseCharSet must be numbers";
            return false;
        }
        const standards::ReferenceResult result =
            standards::CodePageReferencePair(page.codePageNumber, page.baseCharSet);
        if (!result.reference) {
            error = where + standards::DescribeProblem(result);
            return false;
        }
        page.reference = result.reference->pair;
        // The stored pair starts equal to the reference; `reference` itself is never changed, so
        // the faults remain visible as differences between the two.
        page.pair = page.reference;
        built.push_back(page);
    }
    if (built.empty()) {
        error = relationsPath + ": no code page is listed";
        return false;
    }
    for (const DemoFault& fault : faults) {
        DemoPage* page = nullptr;
        // The search does not stop at the first match, so if two sections share a repository name,
        // the later one takes the fault. The pointer stays valid because `built` no longer grows.
        for (DemoPage& candidate : built)
            if (candidate.repository == fault.repository)
                page = &candidate;
        const int at = standards::PairIndex(fault.direction, fault.code);
        if (!page) {
            error = fault.repository + ": a fault names a code page that " + relationsPath + " does not list";
            return false;
        }
        // Compared with the reference and not with `pair`, so the result does not depend on
        // earlier faults. Of two faults at the same place, the later one wins.
        if (page->reference[at] == fault.entry) {
            // Two hex digits and the terminating null.
            char code[3];
            std::snprintf(code, sizeof code, "%02X", fault.code);
            error = fault.repository + ": the fault at " + code + " is the reference's own entry";
            return false;
        }
        page->pair[at] = static_cast<unsigned char>(fault.entry);
    }
    pages = std::move(built);
    return true;
}
