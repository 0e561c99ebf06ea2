/*
 * Turns a pair of translation tables into C text, built up in one string and handed back without
 * touching the disk. FormatCSource writes the same heading comment for each form, then either the
 * two definitions or an include guard around static arrays or extern declarations. Where bytes are
 * written, both halves of the pair go through appendArray, the second one starting kTableBytes
 * after the first.
 */
#include "exchange/c_source.h"

namespace exchange {

namespace {

constexpr int kPerLine = 16;

// Nothing of a name may end the comment it stands in or start a line of code.
std::string commentText(const std::string& text) {
    std::string safe;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n')
            safe += ' ';
        else if (c == '*' && i + 1 < text.size() && text[i + 1] == '/')
            safe += "* ";
        else
            safe += c;
    }
    return safe;
}

// `table` must hold kTableBytes bytes. The last entry gets a blank where the others have a comma,
// so the row comments stay in one column.
void appendArray(std::string& out, const char* name, const unsigned char* table, bool isStatic) {
    out += isStatic ? "static const unsigned char " : "const unsigned char ";
    out += name;
    out += "[256] = {\n";
    for (int first = 0; first < kTableBytes; first += kPerLine) {
        out += "   ";
        for (int i = first; i < first + kPerLine; ++i)
            out += " 0x" + HexByte(table[i]) + (i + 1 < kTableBytes ? "," : " ");
        out += " /* " + HexByte(first) + " */\n";
    }
    out += "};\n";
}

// CARTELA_TABLES_ and the letters and digits of the name, in capitals.
std::string includeGuard(const std::string& displayName) {
    // The underscore at the end keeps back() valid for an empty name and stops a leading mark from
    // adding a second one. IBM-037 (US) gives CARTELA_TABLES_IBM_037_US_H.
    std::string guard = "CARTELA_TABLES_";
    for (const char c : displayName) {
        if (c >= 'a' && c <= 'z')
            guard += static_cast<char>(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            guard += c;
        else if (guard.back() != '_')
            guard += '_';
    }
    if (guard.back() != '_')
        guard += '_';
    return guard + "H";
}

} // namespace

std::string FormatCSource(const TablePair& pair, const TableSource& source, CSourceForm form,
                          const std::string& headerName) {
    std::string out;
    out += "/* Translation tables of the code page " + commentText(source.displayName) + "\n";
    out += "   (host code page " + std::to_string(source.codePageNumber) + ", base character set " +
           std::to_string(source.baseCharSet) + ").\n";
    out += "   ebcdic_to_ansi[e] is the ANSI code of EBCDIC code e,\n";
    out += "   ansi_to_ebcdic[a] is the EBCDIC code of ANSI code a. */\n\n";
    if (form == CSourceForm::Definitions) {
        // In C++ a const array has internal linkage unless it was declared extern before, so this
        // include has to precede the definitions.
        out += "#include \"" + commentText(headerName) + "\"\n\n";
        appendArray(out, "ebcdic_to_ansi", pair.data(), false);
        out += "\n";
        appendArray(out, "ansi_to_ebcdic", pair.data() + kTableBytes, false);
        return out;
    }
    const std::string guard = includeGuard(source.displayName);
    out += "#ifndef " + guard + "\n#define " + guard + "\n\n";
    if (form == CSourceForm::Declarations) {
        // C linkage gives the arrays the same symbol names for C and C++ callers.
        out += "#ifdef __cplusplus\nextern \"C\" {\n#endif\n\n";
        out += "extern const unsigned char ebcdic_to_ansi[256];\nextern const unsigned char ansi_to_ebcdic[256];\n";
        out += "\n#ifdef __cplusplus\n}\n#endif\n";
    } else {
        appendArray(out, "ebcdic_to_ansi", pair.data(), true);
        out += "\n";
        appendArray(out, "ansi_to_ebcdic", pair.data() + kTableBytes, true);
    }
    out += "\n#endif\n";
    return out;
}

} // namespace exchange
