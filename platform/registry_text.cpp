#include "platform/registry_text.h"

#include "platform/hex_entry.h"
#include "platform/regular_file.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cstdint>

namespace {

using registry_text::LineReader;
using registry_text::trim;

// One to eight hex digits and nothing else.
std::optional<uint32_t> parseHexNumber(std::string_view text) {
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    uint32_t number = 0;
    for (char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        number = (number << 4) | static_cast<uint32_t>(digit);
    }
    return number;
}

// Comma-separated bytes of two hex digits. A piece may end in a comma; no token may be empty
// otherwise.
bool appendHexBytes(std::string_view piece, std::string& out) {
    piece = trim(piece);
    size_t start = 0;
    while (start < piece.size()) {
        size_t comma = piece.find(',', start);
        const bool last = comma == std::string_view::npos;
        const std::string_view token = trim(piece.substr(start, last ? std::string_view::npos : comma - start));
        if (token.empty() || token.size() > 2)
            return false;
        const int high = token.size() == 2 ? HexDigitValue(token[0]) : 0;
        const int low = HexDigitValue(token.back());
        if (high < 0 || low < 0)
            return false;
        out.push_back(static_cast<char>((high << 4) | low));
        if (last)
            break;
        start = comma + 1;
    }
    return true;
}

// Reads the byte list of a hex value, following its backslash continuation lines. The
// continuation lines are taken even when the list is broken, so they are never read as
// lines of their own.
bool parseHexList(std::string_view first, LineReader& lines, std::string& out) {
    bool ok = true;
    std::string_view piece = trim(first);
    for (;;) {
        const bool continued = !piece.empty() && piece.back() == '\\';
        if (continued)
            piece.remove_suffix(1);
        if (ok)
            ok = appendHexBytes(piece, out);
        if (!continued)
            return ok;
        std::string_view next;
        if (!lines.Next(next))
            return ok;
        piece = trim(next);
    }
}

} // namespace

namespace registry_text {

QString fileName(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// The hive as 8-bit text: a UTF-16LE file (with its byte-order mark, as Windows exports)
// becomes UTF-8; any other file is taken byte for byte, less a UTF-8 byte-order mark.
std::optional<std::string> loadHiveText(const std::string& path) {
    QFile file(fileName(path));
    std::string reason;
    if (OpenRegularFile(file, reason) != FileCheck::Regular)
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size >= 2 && raw[0] == 0xFF && raw[1] == 0xFE) {
        // A truncated file may end in half a character; that byte is dropped.
        const qsizetype units = (size - 2) / 2;
        QString text(units, Qt::Uninitialized);
        QChar* out = text.data();
        for (qsizetype i = 0; i < units; ++i)
            out[i] = QChar(static_cast<char16_t>(raw[2 + 2 * i] | (raw[3 + 2 * i] << 8)));
        return text.toUtf8().toStdString();
    }
    if (size >= 3 && raw[0] == 0xEF && raw[1] == 0xBB && raw[2] == 0xBF)
        return std::string(bytes.constData() + 3, static_cast<size_t>(size - 3));
    return bytes.toStdString();
}

std::string_view trim(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.substr(begin, end - begin);
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (asciiLower(text[i]) != asciiLower(prefix[i]))
            return false;
    return true;
}

// A quoted text with \\ and \" escapes, starting at text[0] == '"'. Any other backslash stays
// as it stands, so a hand-written path like "C:\dir" survives. Sets `rest` to what follows the
// closing quote.
std::optional<std::string> parseQuoted(std::string_view text, std::string_view& rest) {
    std::string out;
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            rest = text.substr(i + 1);
            return out;
        }
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) {
            out.push_back(text[++i]);
            continue;
        }
        out.push_back(c);
    }
    return std::nullopt;
}

void skipContinuation(std::string_view first, LineReader& lines) {
    std::string_view piece = trim(first);
    std::string_view next;
    while (!piece.empty() && piece.back() == '\\' && lines.Next(next))
        piece = trim(next);
}

std::optional<RegistryValue> parseData(std::string_view data, LineReader& lines) {
    RegistryValue value;
    if (!data.empty() && data[0] == '"') {
        std::string_view rest;
        std::optional<std::string> text = parseQuoted(data, rest);
        if (!text || !trim(rest).empty())
            return std::nullopt;
        // The text ends at a zero byte, as the caller of a text value reads it.
        text->resize(std::min(text->size(), text->find('\0')));
        value.type = RegistryValue::String;
        value.data = std::move(*text);
        return value;
    }
    if (startsWithNoCase(data, "dword:")) {
        const std::optional<uint32_t> number = parseHexNumber(trim(data.substr(6)));
        if (!number)
            return std::nullopt;
        value.type = RegistryValue::Dword;
        value.dword = *number;
        for (int shift = 0; shift < 32; shift += 8)
            value.data.push_back(static_cast<char>((*number >> shift) & 0xFF));
        return value;
    }
    if (startsWithNoCase(data, "hex")) {
        std::string_view rest = data.substr(3);
        uint32_t typeNumber = 3;
        bool known = true;
        if (!rest.empty() && rest[0] == '(') {
            const size_t close = rest.find(')');
            std::optional<uint32_t> number;
            if (close != std::string_view::npos)
                number = parseHexNumber(rest.substr(1, close - 1));
            if (!number)
                known = false;
            else
                typeNumber = *number;
            rest = close == std::string_view::npos ? std::string_view() : rest.substr(close + 1);
        } else {
            typeNumber = 0xFFFFFFFF;  // plain "hex:" is REG_BINARY
        }
        if (rest.empty() || rest[0] != ':')
            known = false;
        std::string bytes;
        const bool ok = parseHexList(known ? rest.substr(1) : rest, lines, bytes);
        if (!known || !ok)
            return std::nullopt;
        if (typeNumber == 0xFFFFFFFF) {
            value.type = RegistryValue::Binary;
        } else if (typeNumber == 2) {
            value.type = RegistryValue::ExpandString;
        } else {
            value.type = RegistryValue::Other;
            value.otherType = typeNumber;
        }
        value.data = std::move(bytes);
        return value;
    }
    return std::nullopt;
}

} // namespace registry_text
