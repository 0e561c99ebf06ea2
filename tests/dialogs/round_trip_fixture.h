#pragma once
// A code page whose two tables undo each other except at a few codes, for the round-trip
// check and its pair editor.

#include <QByteArray>

/// Both tables are the identity except: EBCDIC 0x41 goes to ANSI 0xC1, ANSI 0xC1 goes back
/// to 0x7F and ANSI 0x42 to 0x99. Shown EBCDIC to ANSI, the check lists (41, C1, 7F),
/// (42, 42, 99) and (C1, C1, 7F); shown ANSI to EBCDIC, (41, 41, C1), (42, 99, 99) and
/// (C1, 7F, 7F).
inline QByteArray RoundTripPair() {
    QByteArray pair(512, '\0');
    for (int i = 0; i < 256; ++i) {
        pair[i] = static_cast<char>(i);
        pair[256 + i] = static_cast<char>(i);
    }
    pair[0x41] = static_cast<char>(0xC1);
    pair[256 + 0xC1] = static_cast<char>(0x7F);
    pair[256 + 0x42] = static_cast<char>(0x99);
    return pair;
}
