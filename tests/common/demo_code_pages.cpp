/*
 * Builds the demo's pages once per test program from its relations and fault files, and finds
 * single pairs in that list by a linear search.
 */
#include "tests/common/demo_code_pages.h"

#include <QtGlobal>

std::string DemoRelationsPath() { return CARTELA_DEMO_SOURCE_DIR "/relations.ini"; }

const std::vector<DemoPage>& DemoCodePages() {
    static const std::vector<DemoPage> pages = [] {
        std::vector<DemoFault> faults;
        std::vector<DemoPage> built;
        std::string error;
        if (!ReadDemoFaults(CARTELA_DEMO_SOURCE_DIR "/faulty-page.txt", faults, error) ||
            !BuildDemoPages(DemoRelationsPath(), faults, built, error))
            qFatal("%s", error.c_str());
        return built;
    }();
    return pages;
}

QByteArray DemoPair(const std::string& repository) {
    for (const DemoPage& page : DemoCodePages())
        if (page.repository == repository)
            return QByteArray(reinterpret_cast<const char*>(page.pair.data()), int(page.pair.size()));
    // qFatal ends the program, which is why no return is needed after a search without a match.
    qFatal("no demo code page %s", repository.c_str());
}
