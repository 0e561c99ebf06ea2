#pragma once
// The code pages of the demo installation: every code page of the demo's relations file gets
// the reference pair of its "CodePageNumber" and "BaseCharSet" from ICU, and the one
// deliberately faulty page has the faults that demo/faulty-page.txt documents applied.

#include "standards/reference_pair.h"
#include "standards/table_differences.h"

#include <string>
#include <vector>

/// One documented fault: an entry of a page written in place of its reference's.
struct DemoFault {
    std::string repository;
    standards::TableDirection direction = standards::TableDirection::EbcdicToAnsi;
    int code = 0;
    int entry = 0;
};

struct DemoPage {
    std::string repository;
    int codePageNumber = 0;
    int baseCharSet = 0;
    /// The reference pair, and what is stored: the reference with the page's faults applied.
    standards::TablePair reference{};
    standards::TablePair pair{};
};

/// Reads the faults file at `path` (see demo/faulty-page.txt). False, with `error` naming the
/// file, the line and the reason, when a line is not a fault.
bool ReadDemoFaults(const std::string& path, std::vector<DemoFault>& faults, std::string& error);

/// The pages of the relations file at `relationsPath` in its order, each with its pair.
/// False, with `error` naming the file and the code page, when a section lacks a number,
/// when ICU has no reference for a page, when there is no page, or when a fault names a page
/// that is not listed or changes nothing.
bool BuildDemoPages(const std::string& relationsPath, const std::vector<DemoFault>& faults,
                    std::vector<DemoPage>& pages, std::string& error);
