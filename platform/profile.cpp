#include "platform/profile.h"

#include "platform/atomic_file.h"
#include "platform/ini_document.h"
#include "platform/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string_view>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Each file is parsed once and the copy serves reads and writes until a flush. Writes only
// change the copy; a flush writes a changed copy atomically, so a run of writes costs one
// write of the file, and then drops it, as it drops an unchanged one: the next read after a
// flush reads the file afresh and sees any edit made outside.

namespace {

struct HeldFile {
    IniDocument document;
    bool existed = false; ///< the file was there when it was read
    bool changed = false; ///< holds writes that are not on disk yet
};

/// Paths compare as bytes; a path given as a C string is looked up without a copy.
struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view path) const noexcept { return std::hash<std::string_view>()(path); }
};
using HeldFiles = std::unordered_map<std::string, HeldFile, PathHash, std::equal_to<>>;

/// The parsed copies, by absolute path.
HeldFiles& heldFiles() {
    static HeldFiles files;
    return files;
}

/// The key of a file and the path its I/O uses: relative paths are taken from the current
/// folder at the time of the call. Not normalised further, since ".." after a symbolic link
/// does not mean what it seems to.
std::string absolutePath(const char* path) {
    if (path[0] == '/')
        return path;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? std::string(path) : absolute.string();
}

enum class ReadStatus { Read, Missing, Failed };

ReadStatus readFile(const std::string& path, std::string& text) {
    // Only a regular file is read; a FIFO or a device at the path cannot stop the program.
    const OpenedFile opened = OpenRegularFile(path);
    const int fd = opened.fd;
    if (fd < 0)
        return opened.check == FileCheck::Missing ? ReadStatus::Missing : ReadStatus::Failed;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return ReadStatus::Failed;
    }
    text.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t used = 0;
    for (;;) {
        // The file may have grown since fstat: room is made as it comes.
        if (used == text.size())
            text.resize(2 * text.size());
        const ssize_t n = ::read(fd, text.data() + used, text.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return ReadStatus::Failed;
        }
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(used);
    return ReadStatus::Read;
}

/// The copy of the file at `path`, read when needed; null when the file exists but cannot
/// be read, so that nothing is written over a file that was never seen.
HeldFile* heldFile(const char* path) {
    if (!path || !*path)
        return nullptr;
    auto& files = heldFiles();
    if (path[0] == '/')
        if (auto found = files.find(std::string_view(path)); found != files.end())
            return &found->second;
    std::string key = absolutePath(path);
    if (auto found = files.find(key); found != files.end())
        return &found->second;
    try {
        std::string text;
        const ReadStatus status = readFile(key, text);
        if (status == ReadStatus::Failed)
            return nullptr;
        HeldFile file{IniDocument(text), status == ReadStatus::Read, false};
        return &files.emplace(std::move(key), std::move(file)).first->second;
    } catch (const std::bad_alloc&) {
        return nullptr; // a file too large to hold reads as missing values
    }
}

/// Writes the copy when it holds changes, then forgets it; false, with the copy kept for the
/// next flush to retry, when the file could not be written.
bool flushFile(HeldFiles::iterator it) {
    HeldFile& file = it->second;
    if (file.changed) {
        const std::string text = file.document.text();
        // Changes that undo one another leave the file as it was read: nothing to write.
        std::string reason;
        if (!(file.existed && text == file.document.readText()) && !WriteFileAtomically(it->first, text, reason))
            return false;
    }
    heldFiles().erase(it);
    return true;
}

/// A null path flushes every file held; the result is false when any changed file could
/// not be written.
bool flush(const char* path) {
    auto& files = heldFiles();
    if (!path) {
        bool allWritten = true;
        for (auto it = files.begin(); it != files.end();) {
            auto next = std::next(it);
            allWritten = flushFile(it) && allWritten;
            it = next;
        }
        return allWritten;
    }
    if (!*path)
        return true;
    auto it = files.find(absolutePath(path));
    return it == files.end() || flushFile(it);
}

/// What GetPrivateProfileStringA leaves in a buffer of `capacity` (0: no limit).
std::string_view cut(const std::optional<std::string_view>& value, const char* defaultValue, unsigned capacity) {
    std::string_view text = value ? *value : std::string_view(defaultValue ? defaultValue : "");
    if (capacity > 0 && text.size() > capacity - 1)
        text = text.substr(0, capacity - 1);
    return text;
}

unsigned copyString(std::string_view text, char* buffer, unsigned capacity) {
    text = cut(text, nullptr, capacity);
    // An empty view may have no bytes behind it at all.
    if (!text.empty())
        std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return static_cast<unsigned>(text.size());
}

/// `list` holds zero-terminated strings; the buffer gets them and one more zero. A list that
/// does not fit is cut and ends in two zeros, and the result is capacity - 2.
unsigned copyList(const std::string& list, char* buffer, unsigned capacity) {
    if (list.size() + 1 <= capacity) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        if (list.empty() && capacity >= 2)
            buffer[1] = '\0';
        return static_cast<unsigned>(list.size());
    }
    if (capacity < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), capacity - 2);
    buffer[capacity - 2] = '\0';
    buffer[capacity - 1] = '\0';
    return capacity - 2;
}

/// Marks the copy changed when `change` changed it; false when it was refused.
bool noteChange(HeldFile& file, IniDocument::Change change) {
    if (change == IniDocument::Change::Changed)
        file.changed = true;
    return change != IniDocument::Change::Refused;
}

} // namespace

unsigned GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                  char* buffer, unsigned capacity, const char* path) {
    if (!buffer || capacity == 0)
        return 0;
    const HeldFile* file = heldFile(path);
    if (!section)
        return copyList(file ? file->document.sectionNameList() : std::string(), buffer, capacity);
    if (!key)
        return copyList(file ? file->document.keyNameList(section) : std::string(), buffer, capacity);
    const std::optional<std::string_view> value = file ? file->document.value(section, key) : std::nullopt;
    return copyString(cut(value, defaultValue, capacity), buffer, capacity);
}

// All three null is a flush (see flush()). Otherwise the change goes to the copy only.
bool WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* path) {
    if (!section && !key && !value)
        return flush(path);
    if (!section)
        return false;
    HeldFile* file = heldFile(path);
    if (!file)
        return false;
    return noteChange(*file, !key    ? file->document.removeSection(section)
                             : value ? file->document.setValue(section, key, value)
                                     : file->document.removeKey(section, key));
}

unsigned GetPrivateProfileSectionA(const char* section, char* buffer, unsigned capacity,
                                   const char* path) {
    if (!buffer || capacity == 0)
        return 0;
    const HeldFile* file = section ? heldFile(path) : nullptr;
    return copyList(file ? file->document.sectionLineList(section) : std::string(), buffer, capacity);
}

bool WritePrivateProfileSectionA(const char* section, const char* lines, const char* path) {
    if (!section || !lines)
        return false;
    std::vector<std::string_view> list;
    for (const char* line = lines; *line; line += std::strlen(line) + 1)
        list.emplace_back(line);
    HeldFile* file = heldFile(path);
    return file && noteChange(*file, file->document.replaceSectionLines(section, list));
}

std::vector<std::string> GetPrivateProfileNumberedSections(const char* prefix, const char* key,
                                                           const char* defaultValue, unsigned first,
                                                           unsigned maxCount, unsigned capacity,
                                                           const char* path) {
    std::vector<std::string> values;
    const HeldFile* file = key ? heldFile(path) : nullptr;
    if (!file)
        return values;
    const std::string_view fallback = cut(std::nullopt, defaultValue, capacity);
    // The run ends at the first number without a section, if no value ends it before.
    for (std::size_t section : file->document.numberedSections(prefix ? prefix : "", first)) {
        const std::string_view value = cut(file->document.valueIn(section, key), defaultValue, capacity);
        if (value == fallback || values.size() >= maxCount)
            break;
        values.emplace_back(value);
    }
    return values;
}

std::vector<std::string> ListPrivateProfileSections(const char* path) {
    const HeldFile* file = heldFile(path);
    if (!file)
        return {};
    const std::vector<std::string_view> names = file->document.sectionNames();
    return std::vector<std::string>(names.begin(), names.end());
}

std::vector<std::string> GetPrivateProfileNumberedKeys(const char* section, unsigned first,
                                                       unsigned count, const char* defaultValue,
                                                       unsigned capacity, const char* path) {
    std::vector<std::string> values;
    values.reserve(count);
    const HeldFile* file = section ? heldFile(path) : nullptr;
    const std::size_t found = file ? file->document.findSection(section) : IniDocument::npos;
    const auto read = file ? file->document.numberedValues(found, first, count)
                           : std::vector<std::optional<std::string_view>>(count);
    for (const std::optional<std::string_view>& value : read)
        values.emplace_back(cut(value, defaultValue, capacity));
    return values;
}

ProfileTextEdit EditPrivateProfileText(const char* path, const std::function<bool(std::string& text)>& edit) {
    HeldFile* file = heldFile(path);
    if (!file)
        return ProfileTextEdit::Unreadable;
    std::string text = file->document.text();
    if (!edit(text))
        return ProfileTextEdit::Declined;
    const std::string key = absolutePath(path);
    std::string reason;
    if (!WriteFileAtomically(key, text, reason))
        return ProfileTextEdit::WriteFailed;
    // The next access reads what was written.
    heldFiles().erase(key);
    return ProfileTextEdit::Written;
}

void DropProfileCache(const char* path) {
    if (!path)
        heldFiles().clear();
    else if (*path)
        heldFiles().erase(absolutePath(path));
}

std::string QuotedProfileValue(const std::string& value) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const bool enclosed = value.size() >= 2 && value.front() == value.back() &&
                          (value.front() == '"' || value.front() == '\'');
    if (!value.empty() && (blank(value.front()) || blank(value.back()) || enclosed))
        return '"' + value + '"';
    return value;
}
