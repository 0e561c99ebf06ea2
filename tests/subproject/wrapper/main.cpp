// Uses the core through its headers and its libraries: hex entry (Qt), a tables store
// (SQLite) and a character set (ICU).

#include "ibind/tables_store.h"
#include "platform/hex_entry.h"
#include "standards/base_char_set.h"

#include <cstdio>
#include <string>

// Takes one byte through three libraries: C1 is parsed from hex text, written to the store given
// on the command line, read back, and looked up in ICU's table for 37. The exit status is 0 when
// the size, the byte and the character agree, 2 for a wrong argument count, else 1.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wrapper STORE\n");
        return 2;
    }
    std::string error;
    auto store = TablesStore::Open(argv[1], TablesStore::Access::ReadWrite, error);
    if (!store) {
        std::fprintf(stderr, "wrapper: %s\n", error.c_str());
        return 1;
    }
    const unsigned char byte = static_cast<unsigned char>(ParseHexEntry("C1"));
    if (store->SetValue("\\\\CodePage", "CP037", 0, 4, &byte, 1) != 0)
        return 1;
    // Starts at zero, so a read that delivers nothing cannot pass for C1.
    unsigned char back = 0;
    const int size = store->QueryValue("\\\\CodePage", "CP037", &back, 1);
    const auto characters = standards::SingleByteCharacters(standards::BaseCharSetConverterName(37));
    const bool icu = characters && (*characters)[0xC1] == U'A';
    std::printf("stored %s, read back %d byte %s, ICU %s\n", FormatHexByte(byte).c_str(), size,
                FormatHexByte(back).c_str(), icu ? "maps C1 to A" : "failed");
    return size == 1 && back == 0xC1 && icu ? 0 : 1;
}
