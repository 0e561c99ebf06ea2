#include "platform/registry_hive.h"

#include "platform/hex_entry.h"
#include "platform/regular_file.h"
#include "platform/xdg_paths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kHeader4 = "REGEDIT4";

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

bool isAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Names compare as Windows compares them, without regard to case; letters beyond ASCII fold
// too when both names are UTF-8.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() == b.size()) {
        bool equal = true;
        for (size_t i = 0; i < a.size() && equal; ++i)
            equal = asciiLower(a[i]) == asciiLower(b[i]);
        if (equal)
            return true;
    }
    if (isAscii(a) && isAscii(b))
        return false;
    const QByteArray left = QByteArray::fromRawData(a.data(), static_cast<qsizetype>(a.size()));
    const QByteArray right = QByteArray::fromRawData(b.data(), static_cast<qsizetype>(b.size()));
    if (!left.isValidUtf8() || !right.isValidUtf8())
        return false;
    return QString::fromUtf8(left).compare(QString::fromUtf8(right), Qt::CaseInsensitive) == 0;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (asciiLower(text[i]) != asciiLower(prefix[i]))
            return false;
    return true;
}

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

std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('\\', start);
        parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos
                                                                           : slash - start));
        if (slash == std::string_view::npos)
            return parts;
        start = slash + 1;
    }
}

enum class KeyRelation { Unrelated, Same, Ancestor, Descendant };

// How the key named by a key line stands to the key looked for.
KeyRelation relation(std::string_view linePath, const std::vector<std::string_view>& wanted) {
    const std::vector<std::string_view> parts = splitPath(linePath);
    const size_t common = std::min(parts.size(), wanted.size());
    for (size_t i = 0; i < common; ++i)
        if (!sameName(parts[i], wanted[i]))
            return KeyRelation::Unrelated;
    if (parts.size() == wanted.size())
        return KeyRelation::Same;
    return parts.size() < wanted.size() ? KeyRelation::Ancestor : KeyRelation::Descendant;
}

class LineReader {
public:
    explicit LineReader(std::string_view text) : m_text(text) {}

    // CR LF, LF and CR all end a line.
    bool Next(std::string_view& line) {
        if (m_pos >= m_text.size())
            return false;
        size_t end = m_pos;
        while (end < m_text.size() && m_text[end] != '\n' && m_text[end] != '\r')
            ++end;
        line = m_text.substr(m_pos, end - m_pos);
        if (end < m_text.size() && m_text[end] == '\r' && end + 1 < m_text.size() && m_text[end + 1] == '\n')
            m_pos = end + 2;
        else
            m_pos = end + 1;
        return true;
    }

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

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

struct Lookup {
    bool keyExists = false;
    std::optional<RegistryValue> value;
};

// One pass over the hive, applying its lines in order as an import would: later values
// replace earlier ones, "name"=- removes a value and [-key] removes a key with its subkeys.
Lookup scanHive(RegistryRoot root, const std::string& key, const std::string* valueName) {
    Lookup result;
    const std::optional<std::string> text = loadHiveText(RegistryHivePath(root));
    if (!text)
        return result;

    std::string wantedPath = RegistryRootName(root);
    if (!key.empty())
        wantedPath += "\\" + key;
    const std::vector<std::string_view> wanted = splitPath(wantedPath);

    LineReader lines(*text);
    std::string_view line;
    bool headerSeen = false;
    bool inKey = false;
    while (lines.Next(line)) {
        const std::string_view t = trim(line);
        if (!headerSeen) {
            if (t.empty())
                continue;
            if (t != kHeader5 && t != kHeader4)
                return result;  // not a registry file
            headerSeen = true;
            // The root key itself always exists.
            result.keyExists = key.empty();
            continue;
        }
        if (t.empty() || t[0] == ';')
            continue;
        if (t[0] == '[') {
            inKey = false;
            const size_t close = t.rfind(']');
            if (close == std::string_view::npos)
                continue;
            std::string_view path = t.substr(1, close - 1);
            const bool removal = !path.empty() && path[0] == '-';
            if (removal)
                path.remove_prefix(1);
            const KeyRelation rel = relation(path, wanted);
            if (removal) {
                if (rel == KeyRelation::Same || rel == KeyRelation::Ancestor) {
                    result.keyExists = key.empty();
                    result.value.reset();
                }
            } else if (rel == KeyRelation::Same) {
                result.keyExists = true;
                inKey = true;
            } else if (rel == KeyRelation::Descendant) {
                result.keyExists = true;
            }
            continue;
        }
        std::string name;
        std::string_view rest;
        if (t[0] == '@') {
            rest = t.substr(1);
        } else if (t[0] == '"') {
            std::optional<std::string> quoted = parseQuoted(t, rest);
            if (!quoted)
                continue;
            name = std::move(*quoted);
        } else {
            continue;
        }
        rest = trim(rest);
        if (rest.empty() || rest[0] != '=')
            continue;
        rest = trim(rest.substr(1));
        if (!inKey || !valueName || !sameName(name, *valueName)) {
            // The continuation lines of a hex list belong to it whichever value it is.
            if (startsWithNoCase(rest, "hex"))
                skipContinuation(rest, lines);
            continue;
        }
        if (rest == "-") {
            result.value.reset();
            continue;
        }
        // A line that cannot be read leaves the value as the lines before made it.
        if (std::optional<RegistryValue> value = parseData(rest, lines))
            result.value = std::move(value);
    }
    return result;
}

bool carriesLineEnd(const std::string& text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
}

std::string quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// Wraps long lists as regedit does: a comma, a backslash, and two blanks on the next line.
void appendHexList(std::string& line, const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    size_t column = line.size();
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        line.push_back(digits[byte >> 4]);
        line.push_back(digits[byte & 0x0F]);
        column += 2;
        if (i + 1 == bytes.size())
            break;
        line.push_back(',');
        ++column;
        if (column >= 76) {
            line += "\\\r\n  ";
            column = 2;
        }
    }
}

} // namespace

const char* RegistryRootName(RegistryRoot root) {
    return root == RegistryRoot::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

std::string RegistryHivePath(RegistryRoot root) {
    const std::string folder = root == RegistryRoot::CurrentUser ? UserConfigFolder() : MachineConfigFolder();
    return folder + "/tavex/registry.reg";
}

std::optional<RegistryValue> ReadRegistryValue(RegistryRoot root, const std::string& key,
                                               const std::string& valueName) {
    return scanHive(root, key, &valueName).value;
}

bool RegistryKeyExists(RegistryRoot root, const std::string& key) {
    return scanHive(root, key, nullptr).keyExists;
}

std::string RegistryHiveProblems() {
    std::string problems;
    for (RegistryRoot root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine})
        if (const std::string problem = RegularFileProblem(RegistryHivePath(root)); !problem.empty())
            problems += (problems.empty() ? "" : "\n") + problem;
    return problems;
}

bool RegistryHiveText(RegistryRoot root, const std::string& key,
                      const std::vector<std::pair<std::string, RegistryValue>>& values,
                      std::string& hiveText) {
    if (carriesLineEnd(key))
        return false;
    std::string text(kHeader5);
    text += "\r\n\r\n[";
    text += RegistryRootName(root);
    if (!key.empty())
        text += "\\" + key;
    text += "]\r\n";
    for (const auto& [name, value] : values) {
        if (carriesLineEnd(name))
            return false;
        std::string line = name.empty() ? std::string("@") : quote(name);
        line += "=";
        switch (value.type) {
        case RegistryValue::String:
            if (carriesLineEnd(value.data))
                return false;
            line += quote(value.data);
            break;
        case RegistryValue::Dword: {
            char number[16];
            std::snprintf(number, sizeof number, "dword:%08x", static_cast<unsigned>(value.dword));
            line += number;
            break;
        }
        case RegistryValue::Binary:
            line += "hex:";
            appendHexList(line, value.data);
            break;
        case RegistryValue::ExpandString:
            line += "hex(2):";
            appendHexList(line, value.data);
            break;
        case RegistryValue::Other: {
            if (value.otherType == 2)
                return false;
            char type[24];
            std::snprintf(type, sizeof type, "hex(%x):", static_cast<unsigned>(value.otherType));
            line += type;
            appendHexList(line, value.data);
            break;
        }
        }
        text += line + "\r\n";
    }
    text += "\r\n";
    hiveText = std::move(text);
    return true;
}

bool WriteRegistryHive(const std::string& path, RegistryRoot root, const std::string& key,
                       const std::vector<std::pair<std::string, RegistryValue>>& values) {
    std::string text;
    if (!RegistryHiveText(root, key, values, text))
        return false;
    const QString target = fileName(path);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const auto size = static_cast<qint64>(text.size());
    if (file.write(text.data(), size) != size)
        return false;
    return file.commit();
}
