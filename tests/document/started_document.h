#pragma once
// Starts a document on the current fixture installation, as the program's start would.

#include "document/pccartela_doc.h"

#include <QTest>

#include <memory>

inline std::unique_ptr<PCCartelaDoc> StartDocument() {
    auto document = std::make_unique<PCCartelaDoc>();
    if (!document->OnNewDocument())
        return nullptr;
    return document;
}

inline QByteArray ShownPair(const PCCartelaDoc& document) {
    // Bytes 0-255 EBCDIC to ANSI, whichever table is shown.
    QByteArray pair(512, '\0');
    for (int code = 0; code < 256; ++code) {
        pair[code] = static_cast<char>(document.ShowsEbcdicToAnsi() ? document.ShownEntry(code)
                                                                     : document.OppositeEntry(code));
        pair[256 + code] = static_cast<char>(document.ShowsEbcdicToAnsi() ? document.OppositeEntry(code)
                                                                           : document.ShownEntry(code));
    }
    return pair;
}

/// Entry `index` of the recent list as its menu shows it; empty past its last entry.
inline std::string RecentEntry(const PCCartelaDoc& document, std::size_t index) {
    const std::vector<std::string> entries = document.RecentMenuEntries();
    return index < entries.size() ? entries[index] : std::string();
}
