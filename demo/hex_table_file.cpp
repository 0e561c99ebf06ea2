/*
 * Reads a pair of tables from text: 32 rows of 16 two-digit hex bytes, with blank lines and
 * comment lines allowed anywhere between them. Everything is gathered in a local HexTablePair that
 * replaces `result` only after the last check, so a failed read leaves the caller's data alone.
 * Errors found in a row name the file and the line.
 */
#include "demo/hex_table_file.h"

#include <fstream>
#include <sstream>
#include <utility>

namespace {
constexpr int kRows = 32;
constexpr int kColumns = 16;

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
} // namespace

bool ReadHexTablePair(const std::string& path, HexTablePair& result, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    HexTablePair read;
    int row = 0;
    int lineNumber = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++lineNumber;
        // Lines may end in CR LF; without this, a comment would keep the CR as its last character.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::size_t first = 0;
        while (first < line.size() && isBlank(line[first]))
            ++first;
        if (first == line.size())
            continue;
        // Only a # that comes first on the line starts a comment. After bytes it is read as a
        // field and refused.
        if (line[first] == '#') {
            std::size_t text = first + 1;
            while (text < line.size() && isBlank(line[text]))
                ++text;
            read.comments.push_back(line.substr(text));
            continue;
        }
        const std::string where = path + " line " + std::to_string(lineNumber) + ": ";
        // Tested only for lines with bytes, so comments may still follow row 32.
        if (row == kRows) {
            error = where + "more than " + std::to_string(kRows) + " rows of bytes";
            return false;
        }
        std::istringstream fields(line);
        std::string field;
        int column = 0;
        while (fields >> field) {
            const int high = field.size() == 2 ? hexDigit(field[0]) : -1;
            const int low = field.size() == 2 ? hexDigit(field[1]) : -1;
            if (high < 0 || low < 0) {
                error = where + "\"" + field + "\" is not a two-digit hex byte";
                return false;
            }
            // Tested before the write: a 17th byte in the last row would land at 31 * 16 + 16 =
            // 512, one past the 512 bytes of the rows.
            if (column == kColumns) {
                error = where + "more than " + std::to_string(kColumns) + " bytes";
                return false;
            }
            // In row 2, column 3, the field "4A" stores 4 * 16 + 10 = 74 at index 35.
            read.pair[row * kColumns + column] = static_cast<unsigned char>(high * 16 + low);
            ++column;
        }
        if (column != kColumns) {
            error = where + std::to_string(column) + " bytes instead of " + std::to_string(kColumns);
            return false;
        }
        ++row;
    }
    // Comes before the row count, so that a failing disk is not reported as a file with too few
    // rows.
    if (in.bad()) {
        error = path + ": read error";
        return false;
    }
    if (row != kRows) {
        error = path + ": " + std::to_string(row) + " rows of bytes instead of " + std::to_string(kRows);
        return false;
    }
    result = std::move(read);
    return true;
}
