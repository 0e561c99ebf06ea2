/*
 * Answers reads by walking a root's hive text from top to bottom, and writes by building a
 * complete hive text in memory and then replacing a file with it. On the reading side scanHive
 * takes lines from one LineReader, lets relation decide whether a key line concerns the wanted
 * key, and passes matching data to parseData, which pulls continuation lines from that same
 * reader. No state survives a call, so two reads in a row may see different contents. On the
 * writing side WriteRegistryHive touches the disk only after RegistryHiveText has accepted the key
 * and the values.
 */
#include "platform/registry_hive.h"

#include "platform/registry_text.h"
#include "platform/regular_file.h"
#include "platform/xdg_paths.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

using registry_text::asciiLower;
using registry_text::fileName;
using registry_text::LineReader;
using registry_text::loadHiveText;
using registry_text::parseData;
using registry_text::parseQuoted;
using registry_text::skipContinuation;
using registry_text::startsWithNoCase;
using registry_text::trim;

// Compared exactly, case included, once edge blanks are trimmed; this one is also the header that
// RegistryHiveText writes.
constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kHeader4 = "REGEDIT4";

bool isAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Names compare as Windows compares them, without regard to case; letters beyond ASCII fold
// too when both names are UTF-8.
bool sameName(std::string_view a, std::string_view b) {
    // Equal length allows a cheap byte comparison first. Unequal length proves nothing yet, since
    // an upper and a lower case letter may take different numbers of UTF-8 bytes.
    if (a.size() == b.size()) {
        bool equal = true;
        for (size_t i = 0; i < a.size() && equal; ++i)
            equal = asciiLower(a[i]) == asciiLower(b[i]);
        if (equal)
            return true;
    }
    if (isAscii(a) && isAscii(b))
        return false;
    // fromRawData wraps the bytes without copying them, so both arrays are good only while the
    // views' text lives.
    const QByteArray left = QByteArray::fromRawData(a.data(), static_cast<qsizetype>(a.size()));
    const QByteArray right = QByteArray::fromRawData(b.data(), static_cast<qsizetype>(b.size()));
    if (!left.isValidUtf8() || !right.isValidUtf8())
        return false;
    return QString::fromUtf8(left).compare(QString::fromUtf8(right), Qt::CaseInsensitive) == 0;
}

// Empty parts are kept: "A\B\" gives "A", "B" and "", and an empty path gives one empty part. The
// parts are views into `path`, whose text must outlive them.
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
    // The shared leading parts must all match; then the part counts decide. With
    // HKEY_CURRENT_USER\Software\Tavex wanted, a line for HKEY_CURRENT_USER\Software is an
    // Ancestor, and one for HKEY_CURRENT_USER\Software\Tavex\Orrin a Descendant.
    const std::vector<std::string_view> parts = splitPath(linePath);
    const size_t common = std::min(parts.size(), wanted.size());
    for (size_t i = 0; i < common; ++i)
        if (!sameName(parts[i], wanted[i]))
            return KeyRelation::Unrelated;
    if (parts.size() == wanted.size())
        return KeyRelation::Same;
    return parts.size() < wanted.size() ? KeyRelation::Ancestor : KeyRelation::Descendant;
}

// What the lines read so far amount to; later lines may still overturn both fields.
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

    // `wanted` holds views into this string, so it must stay alive and unchanged until the scan
    // ends.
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
        // Only blank lines may come before the header. Any other first line, even a comment, makes
        // the whole file count as holding no key, the root included.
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
            // Cleared before the line is checked, so that values below a broken or foreign key
            // line are not credited to the key before it.
            inKey = false;
            // The last bracket closes the name, because a key name may itself hold one: "[A]B]"
            // names "A]B".
            const size_t close = t.rfind(']');
            if (close == std::string_view::npos)
                continue;
            std::string_view path = t.substr(1, close - 1);
            const bool removal = !path.empty() && path[0] == '-';
            if (removal)
                path.remove_prefix(1);
            const KeyRelation rel = relation(path, wanted);
            if (removal) {
                // Removing an ancestor takes the wanted key along, while removing a subkey leaves
                // it standing. Only the root, asked for with an empty key, survives its own
                // removal.
                if (rel == KeyRelation::Same || rel == KeyRelation::Ancestor) {
                    result.keyExists = key.empty();
                    result.value.reset();
                }
            } else if (rel == KeyRelation::Same) {
                // The value found so far is kept: a key may be opened several times, and its
                // sections add up.
                result.keyExists = true;
                inKey = true;
            } else if (rel == KeyRelation::Descendant) {
                result.keyExists = true;
            }
            continue;
        }
        std::string name;
        std::string_view rest;
        // The name stays empty for "@", which is how it matches a caller asking for the default
        // value with "".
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
        // Must be tested before parseData, which cannot read "-" and would leave the removed value
        // in place.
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
    // The explicit length 3 keeps the zero byte in the set; without it the view would end before
    // that byte.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
}

// Writes what parseQuoted undoes: C:\dir becomes "C:\\dir", quotes included.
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
    // Counting starts after the name and type already on the line. For "A"=hex: that is 8 columns,
    // so the first line takes 23 bytes (8 + 69 = 77) and each full line after it 25 (2 + 75 = 77).
    size_t column = line.size();
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        line.push_back(digits[byte >> 4]);
        line.push_back(digits[byte & 0x0F]);
        column += 2;
        // The last byte gets neither comma nor backslash; a backslash there would make a reader
        // swallow the next line as part of the list.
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
    // The name is passed even when empty, since a null pointer tells scanHive to look for the key
    // alone.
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
    // The key goes between the brackets unescaped, so a line end in it would split the key line.
    if (carriesLineEnd(key))
        return false;
    // Built apart from `hiveText` and moved there at the end, so a refusal halfway through the
    // values leaves the caller's string alone.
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
            // Written from `dword` alone; `data` is ignored. 16 becomes dword:00000010, whose 14
            // characters and terminating zero fit the array.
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
    // Also succeeds when the folder is already there.
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    // The bytes go to a temporary file, and commit puts it in the target's place. Each return
    // before that discards it and keeps the old file. Keys of the old file are not merged in.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const auto size = static_cast<qint64>(text.size());
    if (file.write(text.data(), size) != size)
        return false;
    return file.commit();
}
