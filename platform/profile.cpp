#include "platform/profile.h"

#include "platform/atomic_file.h"
#include "platform/ini_document.h"
#include "platform/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Each file is parsed once and the copy serves reads and writes until a flush. Writes only
// change the copy; a flush writes changed copies atomically, so a run of writes costs one
// write of the file. A clean copy survives a flush only while the file on disk is provably
// the one it was read from or written as, so an edit made outside is seen by the next read
// after a flush and never overwritten by a stale copy.

namespace {

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    explicit FileIdentity(const struct stat& st)
        : device(st.st_dev), inode(st.st_ino), size(st.st_size), modified(st.st_mtim),
          changed(st.st_ctim) {}

    bool operator==(const FileIdentity& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

/// What a numbered-sections read gave for sections first, first + 1 ... of one prefix and key,
/// from 1 on, kept while the copy stays the same: the lists, the code pages and the names
/// of a run read the same values one after another.
struct NumberedRun {
    std::string prefix, key, defaultValue;
    unsigned capacity = 0;
    unsigned long long generation = 0;
    std::vector<std::string> values; ///< for sections 1 ... values.size()
    bool ended = false;              ///< the section after them reads as the default
};

/// One change of a copy: the generation it started from, the one it made, and what it may
/// have altered.
struct ChangeRecord {
    unsigned long long from = 0, to = 0;
    std::vector<ProfileChange> parts;
};

struct CachedProfile {
    IniDocument document;
    std::vector<NumberedRun> numberedRuns;
    /// The last changes of the copy, oldest first, one after another up to `generation`.
    std::vector<ChangeRecord> changes;
    std::optional<FileIdentity> identity; ///< none when the file did not exist
    /// A later change to the file shows in its identity, so a clean copy may outlive a flush.
    bool changeShows = false;
    bool changed = false;                 ///< holds writes that are not on disk yet
    bool checkDisk = false;               ///< compare with the disk at the next use
    unsigned long long generation = 0;    ///< see ProfileGeneration
};

unsigned long long nextGeneration() {
    static unsigned long long last = 0;
    return ++last;
}

/// Changes listed for readers that keep what they read; a change of more parts than this
/// counts as one of unknown reach, as does every change before the oldest listed.
constexpr std::size_t kChangesKept = 8;
constexpr std::size_t kPartsKept = 64;

/// Gives the copy a new generation for a change of `parts`, or of unknown reach when none.
void recordChange(CachedProfile& profile, std::optional<std::vector<ProfileChange>> parts) {
    const unsigned long long from = profile.generation;
    profile.generation = nextGeneration();
    if (!parts || parts->size() > kPartsKept) {
        profile.changes.clear();
        return;
    }
    if (profile.changes.size() == kChangesKept)
        profile.changes.erase(profile.changes.begin());
    profile.changes.push_back({from, profile.generation, std::move(*parts)});
}

/// Appends the parts changed since generation `since` to `parts`; false when not known.
bool changesSince(const CachedProfile& profile, unsigned long long since, std::vector<ProfileChange>& parts) {
    if (since == profile.generation)
        return true;
    auto record = std::find_if(profile.changes.begin(), profile.changes.end(),
                               [since](const ChangeRecord& r) { return r.from == since; });
    if (record == profile.changes.end())
        return false;
    for (; record != profile.changes.end(); ++record)
        parts.insert(parts.end(), record->parts.begin(), record->parts.end());
    return profile.changes.back().to == profile.generation;
}

ProfileChange keyChange(std::string_view section, std::string_view key) {
    return {std::string(section), std::string(key), false};
}

ProfileChange sectionChange(std::string_view section) {
    return {std::string(section), {}, true};
}

/// Everything the profile functions keep between calls.
struct ProfileCache {
    std::unordered_map<std::string, CachedProfile> files; ///< by absolute path
    // Storage kept from one read or write of a file to the next: fresh memory for a large
    // file costs more than reading or writing it.
    std::string spareText;
    std::string written;
    // The last file used, so that a pass of lookups skips the path work.
    std::string lastPath;
    CachedProfile* lastProfile = nullptr;

    void forgetLast() {
        lastPath.clear();
        lastProfile = nullptr;
    }
};

ProfileCache& cache() {
    static ProfileCache instance;
    return instance;
}

/// The key of a file in the cache and the path its I/O uses: relative paths are taken from
/// the current folder at the time of the call. Not normalised further, since ".." after a
/// symbolic link does not mean what it seems to.
std::string absolutePath(const char* path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? std::string(path) : absolute.string();
}

enum class ReadStatus { Read, Missing, Failed };

/// Files from this size on are read into storage kept from an earlier copy.
constexpr std::size_t kSpareWorthy = 64 * 1024;

struct DiskRead {
    ReadStatus status = ReadStatus::Failed;
    std::string text;
    std::optional<FileIdentity> identity;
    timespec startedAt{};
};

/// Reads the file at `path`; a large one into `spare`'s storage, which it then takes.
DiskRead readFile(const std::string& path, std::string& spare) {
    DiskRead result;
    clock_gettime(CLOCK_REALTIME, &result.startedAt);
    const OpenedFile opened = OpenRegularFile(path);
    int fd = opened.fd;
    if (fd < 0) {
        result.status = opened.check == FileCheck::Missing ? ReadStatus::Missing : ReadStatus::Failed;
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return result;
    }
    if (static_cast<std::size_t>(st.st_size) >= kSpareWorthy && spare.capacity() >= static_cast<std::size_t>(st.st_size)) {
        // Its bytes are overwritten by the read; only a part beyond them would be filled.
        result.text = std::move(spare);
        result.text.resize(std::min(result.text.size(), static_cast<std::size_t>(st.st_size)));
    }
    result.text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t used = 0;
    for (;;) {
        // Once the size fstat gave is read, a small read tells whether the file grew since,
        // without making room (and copying all of it) for the growth first.
        char more[4096];
        const bool full = used == result.text.size();
        ssize_t n = full ? ::read(fd, more, sizeof more)
                         : ::read(fd, result.text.data() + used, result.text.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return result;
        }
        if (n == 0)
            break;
        if (full)
            result.text.append(more, static_cast<std::size_t>(n));
        used += static_cast<std::size_t>(n);
    }
    result.text.resize(used);
    if (::fstat(fd, &st) == 0)
        result.identity.emplace(st);
    ::close(fd);
    result.status = result.identity ? ReadStatus::Read : ReadStatus::Failed;
    return result;
}

/// True when a change to the file after `readAt` would show in its identity. File times
/// come from a coarse clock, so a change within the same tick as the read may leave them
/// equal; a file touched shortly before it was read is therefore not trusted.
bool identityIsTrusted(const FileIdentity& identity, const timespec& readAt) {
    const bool wholeSeconds = identity.modified.tv_nsec == 0 && identity.changed.tv_nsec == 0;
    const long long marginNs = wholeSeconds ? 2'000'000'000LL : 50'000'000LL;
    auto ns = [](const timespec& t) {
        return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
    };
    const long long newest = std::max(ns(identity.modified), ns(identity.changed));
    return newest + marginNs < ns(readAt);
}

/// Whether the disk still holds what the copy was read from.
bool diskMatches(const std::string& path, const CachedProfile& profile) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return !profile.identity && (errno == ENOENT || errno == ENOTDIR);
    return profile.identity && S_ISREG(st.st_mode) && FileIdentity(st) == *profile.identity;
}

/// Forgets a copy, keeping its storage for the next read.
void retire(std::unordered_map<std::string, CachedProfile>::iterator it, ProfileCache& c) {
    c.forgetLast();
    std::string text = it->second.document.releaseText();
    if (text.capacity() >= kSpareWorthy && text.capacity() > c.spareText.capacity())
        c.spareText = std::move(text);
    c.files.erase(it);
}

/// The copy of the file at `path`, read when needed; null when the file exists but cannot
/// be read, so that nothing is written over a file that was never seen.
CachedProfile* profileFor(const char* path) {
    if (!path || !*path)
        return nullptr;
    ProfileCache& c = cache();
    if (c.lastProfile && path[0] == '/' && c.lastPath == path && !c.lastProfile->checkDisk)
        return c.lastProfile;

    std::string key = absolutePath(path);
    auto it = c.files.find(key);
    if (it != c.files.end() && it->second.checkDisk) {
        if (diskMatches(key, it->second)) {
            it->second.checkDisk = false;
        } else {
            retire(it, c);
            it = c.files.end();
        }
    }
    if (it == c.files.end()) {
        try {
            DiskRead disk = readFile(key, c.spareText);
            if (disk.status == ReadStatus::Failed)
                return nullptr;
            CachedProfile profile;
            profile.document = IniDocument(std::move(disk.text));
            profile.identity = disk.identity;
            profile.changeShows = disk.identity && identityIsTrusted(*disk.identity, disk.startedAt);
            profile.generation = nextGeneration();
            it = c.files.emplace(key, std::move(profile)).first;
        } catch (const std::bad_alloc&) {
            return nullptr; // a file too large to hold reads as missing values
        }
    }
    if (path[0] == '/') {
        c.lastPath = path;
        c.lastProfile = &it->second;
    } else {
        c.forgetLast();
    }
    return &it->second;
}

/// Whether a later change to the file just written, `after` its rename, would show in its
/// identity. That holds when its data were last changed by our write, before the rename set
/// the change time: any later write sets both times anew, to at least that change time, so
/// the data time can no longer be the one seen now.
bool writtenChangeShows(std::size_t size, bool written, const struct stat& after) {
    auto before = [](const timespec& a, const timespec& b) {
        return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
    };
    return written && S_ISREG(after.st_mode) && static_cast<std::size_t>(after.st_size) == size &&
           before(after.st_mtim, after.st_ctim);
}

/// Marks the copy as what the disk holds, under the identity `after`.
void keepAsOnDisk(CachedProfile& profile, const struct stat& after) {
    profile.identity.emplace(after);
    profile.changeShows = true;
    profile.changed = false;
    profile.checkDisk = true;
}

/// After `text` was written to the file of `it`: `text` becomes the copy when a later change
/// to the file would show, and is otherwise forgotten, for the next access to read the file
/// afresh. `text` keeps the copy's old storage. With `changed`, a text that differs from the
/// copy's: the copy gets a new generation, for the sections that differ where that is known.
void keepWritten(std::unordered_map<std::string, CachedProfile>::iterator it, ProfileCache& c,
                 std::string& text, bool written, const struct stat& after, bool changed = false) {
    if (!writtenChangeShows(text.size(), written, after)) {
        retire(it, c);
        return;
    }
    c.forgetLast();
    CachedProfile& profile = it->second;
    IniDocument kept(std::move(text));
    if (changed) {
        std::optional<std::vector<ProfileChange>> parts;
        if (std::optional<std::vector<IniDocument::ChangedPart>> differs = kept.changesFrom(profile.document)) {
            parts.emplace();
            for (IniDocument::ChangedPart& part : *differs)
                parts->push_back({std::move(part.section), std::move(part.key), part.wholeSection});
        }
        recordChange(profile, std::move(parts));
    }
    text = profile.document.releaseText();
    profile.document = std::move(kept);
    keepAsOnDisk(profile, after);
}

/// keepWritten for a copy whose own text, as it stands, is what was written.
void keepWritten(std::unordered_map<std::string, CachedProfile>::iterator it, ProfileCache& c,
                 bool written, const struct stat& after) {
    CachedProfile& profile = it->second;
    if (!writtenChangeShows(profile.document.unchangedText()->size(), written, after)) {
        retire(it, c);
        return;
    }
    c.forgetLast();
    profile.document.takeAsRead();
    keepAsOnDisk(profile, after);
}

/// Writes the copy when it holds changes; a clean copy is kept only when the disk can tell
/// an outside change from it.
bool flushEntry(std::unordered_map<std::string, CachedProfile>::iterator it, ProfileCache& c) {
    CachedProfile& profile = it->second;
    if (profile.changed) {
        // A text built anew in one pass is written as it stands, without a copy.
        const std::optional<std::string_view> whole = profile.document.unchangedText();
        if (!whole) {
            c.written.clear();
            profile.document.appendText(c.written);
        }
        const std::string_view text = whole ? *whole : std::string_view(c.written);
        // Changes that undo one another leave the file as it was read: nothing to write.
        if (profile.identity && profile.document.readText() == text) {
            profile.changed = false;
            return flushEntry(it, c);
        }
        bool written = false;
        struct stat after {};
        if (!WriteFileAtomically(it->first, text, written, after))
            return false; // stays changed, for the next flush to try again
        if (whole)
            keepWritten(it, c, written, after);
        else
            keepWritten(it, c, c.written, written, after);
        return true;
    }
    if (!profile.identity || profile.changeShows)
        profile.checkDisk = true;
    else
        retire(it, c);
    return true;
}

/// A null path flushes every file held; the result is false when any changed file could
/// not be written.
bool flush(const char* path) {
    ProfileCache& c = cache();
    if (!path) {
        bool allWritten = true;
        for (auto it = c.files.begin(); it != c.files.end();) {
            auto next = std::next(it);
            allWritten = flushEntry(it, c) && allWritten;
            it = next;
        }
        return allWritten;
    }
    if (!*path)
        return true;
    auto it = c.files.find(absolutePath(path));
    return it == c.files.end() || flushEntry(it, c);
}

unsigned copyString(std::string_view text, char* buffer, unsigned capacity) {
    const std::size_t n = std::min<std::size_t>(text.size(), capacity - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<unsigned>(n);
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

} // namespace

unsigned GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                  char* buffer, unsigned capacity, const char* path) {
    if (!buffer || capacity == 0)
        return 0;
    const CachedProfile* profile = profileFor(path);
    if (!section)
        return copyList(profile ? profile->document.sectionNameList() : std::string(), buffer,
                        capacity);
    if (!key)
        return copyList(profile ? profile->document.keyNameList(section) : std::string(), buffer,
                        capacity);
    if (profile)
        if (auto value = profile->document.value(section, key))
            return copyString(*value, buffer, capacity);
    return copyString(defaultValue ? defaultValue : "", buffer, capacity);
}

// All three null is a flush (see flush()). Otherwise the change goes to the copy only.
bool WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* path) {
    if (!section && !key && !value)
        return flush(path);
    if (!section)
        return false;
    CachedProfile* profile = profileFor(path);
    if (!profile)
        return false;
    IniDocument::Change change = !key    ? profile->document.removeSection(section)
                                 : value ? profile->document.setValue(section, key, value)
                                         : profile->document.removeKey(section, key);
    if (change == IniDocument::Change::Changed) {
        profile->changed = true;
        recordChange(*profile, std::vector{key ? keyChange(section, key) : sectionChange(section)});
    }
    return change != IniDocument::Change::Refused;
}

bool WritePrivateProfileStrings(const char* section,
                                const std::vector<std::pair<std::string, std::string>>& values,
                                const char* path) {
    if (!section)
        return false;
    CachedProfile* profile = profileFor(path);
    if (!profile)
        return false;
    bool refused = false;
    if (profile->document.setValues(section, values, refused) == IniDocument::Change::Changed) {
        profile->changed = true;
        std::vector<ProfileChange> parts;
        parts.reserve(values.size());
        for (const auto& [key, value] : values)
            parts.push_back(keyChange(section, key));
        recordChange(*profile, std::move(parts));
    }
    return !refused;
}

bool RemovePrivateProfileNumberedEntry(const char* list, const char* prefix, unsigned first,
                                       unsigned last, const std::function<bool(std::string_view, std::string&)>& rewrite,
                                       const char* path) {
    if (!list || !prefix)
        return false;
    CachedProfile* profile = profileFor(path);
    if (!profile || !profile->document.removeNumberedEntry(list, prefix, first, last, rewrite))
        return false;
    profile->changed = true;
    recordChange(*profile, std::nullopt); // every entry from `first` on
    return true;
}

unsigned GetPrivateProfileSectionA(const char* section, char* buffer, unsigned capacity,
                                   const char* path) {
    if (!buffer || capacity == 0)
        return 0;
    const CachedProfile* profile = section ? profileFor(path) : nullptr;
    return copyList(profile ? profile->document.sectionLineList(section) : std::string(), buffer,
                    capacity);
}

bool WritePrivateProfileSectionA(const char* section, const char* lines, const char* path) {
    if (!section || !lines)
        return false;
    std::vector<std::string_view> list;
    for (const char* line = lines; *line; line += std::strlen(line) + 1)
        list.emplace_back(line);
    CachedProfile* profile = profileFor(path);
    if (!profile)
        return false;
    IniDocument::Change change = profile->document.replaceSectionLines(section, list);
    if (change == IniDocument::Change::Changed) {
        profile->changed = true;
        recordChange(*profile, std::vector{sectionChange(section)});
    }
    return change != IniDocument::Change::Refused;
}

bool CopyPrivateProfileSections(const std::vector<std::string>& targets,
                                const std::vector<std::string>& sources, const char* path) {
    if (targets.size() != sources.size())
        return false;
    CachedProfile* profile = profileFor(path);
    if (!profile)
        return false;
    std::vector<std::pair<std::string_view, std::string_view>> copies;
    copies.reserve(targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i)
        copies.emplace_back(targets[i], sources[i]);
    bool refused = false;
    if (profile->document.copySectionLines(copies, refused) == IniDocument::Change::Changed) {
        profile->changed = true;
        std::vector<ProfileChange> parts;
        if (targets.size() <= kPartsKept)
            for (const std::string& target : targets)
                parts.push_back(sectionChange(target));
        recordChange(*profile, targets.size() <= kPartsKept ? std::optional(std::move(parts)) : std::nullopt);
    }
    return !refused;
}

namespace {

/// Brings the runs up to the copy's generation: each keeps its values up to the first section
/// that a change since may have altered; a run whose changes are not known is dropped.
void followChanges(std::vector<NumberedRun>& runs, const CachedProfile& profile) {
    std::vector<ProfileChange> parts;
    std::erase_if(runs, [&](NumberedRun& run) {
        if (run.generation == profile.generation)
            return false;
        parts.clear();
        if (!changesSince(profile, run.generation, parts))
            return true;
        for (const ProfileChange& part : parts) {
            const std::optional<std::size_t> n = IniDocument::numberIn(part.section, run.prefix);
            if (!n || *n == 0 || !(part.wholeSection || IniDocument::sameName(part.key, run.key)))
                continue;
            // Section n may now read otherwise, or be there where the run ended before it.
            if (*n <= run.values.size())
                run.values.resize(*n - 1);
            if (*n <= run.values.size() + 1)
                run.ended = false;
        }
        run.generation = profile.generation;
        return false;
    });
}

/// What GetPrivateProfileStringA leaves in a buffer of `capacity` (0: no limit).
std::string_view cutValue(const std::optional<std::string_view>& value, const char* defaultValue,
                          unsigned capacity) {
    std::string_view text = value ? *value : std::string_view(defaultValue ? defaultValue : "");
    if (capacity > 0 && text.size() > capacity - 1)
        text = text.substr(0, capacity - 1);
    return text;
}

std::string valueText(const std::optional<std::string_view>& value, const char* defaultValue,
                      unsigned capacity) {
    return std::string(cutValue(value, defaultValue, capacity));
}

} // namespace

std::vector<std::string> GetPrivateProfileNumberedSections(const char* prefix, const char* key,
                                                           const char* defaultValue, unsigned first,
                                                           unsigned maxCount, unsigned capacity,
                                                           const char* path) {
    std::vector<std::string> values;
    CachedProfile* profile = profileFor(path);
    if (!profile || !key || maxCount == 0)
        return values;
    const std::string fallback = valueText(std::nullopt, defaultValue, capacity);
    const std::string_view prefixText = prefix ? prefix : "";
    // Reads `count` more values from section `from` on into `out`, up to one that reads as
    // the default; true when that one was met.
    auto read = [&](unsigned from, unsigned count, std::vector<std::string>& out) {
        bool ended = false;
        const std::size_t limit = out.size() + count;
        // Room for a whole first reading; values added to a kept run grow it as they come.
        if (out.empty())
            out.reserve(std::min<std::size_t>(limit, profile->document.sectionCount()));
        profile->document.numberedValues(prefixText, key, from, count, [&](std::optional<std::string_view> value) {
            std::string text = valueText(value, defaultValue, capacity);
            if (text == fallback) {
                ended = true;
                return false;
            }
            out.push_back(std::move(text));
            return out.size() < limit;
        });
        return ended;
    };

    // A run from 1 on serves later reads of the same values while the copy is unchanged.
    const std::string_view defaultText = defaultValue ? defaultValue : "";
    std::vector<NumberedRun>& runs = profile->numberedRuns;
    followChanges(runs, *profile);
    auto run = std::find_if(runs.begin(), runs.end(), [&](const NumberedRun& r) {
        return r.prefix == prefixText && r.key == key && r.defaultValue == defaultText && r.capacity == capacity;
    });
    if (run == runs.end() && first == 1) {
        constexpr std::size_t kRunsKept = 4;
        if (runs.size() == kRunsKept)
            runs.erase(runs.begin());
        runs.push_back({std::string(prefixText), key, std::string(defaultText), capacity, profile->generation, {}, false});
        run = runs.end() - 1;
    }
    if (run == runs.end() || first < 1 || first > run->values.size() + 1) {
        read(first, maxCount, values);
        return values;
    }
    const std::size_t wanted = std::min<std::size_t>(std::size_t(first) - 1 + maxCount, std::numeric_limits<unsigned>::max());
    if (!run->ended && run->values.size() < wanted) {
        const auto have = static_cast<unsigned>(run->values.size());
        run->ended = read(have + 1, static_cast<unsigned>(wanted - have), run->values);
    }
    const std::size_t end = std::min(wanted, run->values.size());
    values.assign(run->values.begin() + (first - 1), run->values.begin() + static_cast<std::ptrdiff_t>(end));
    return values;
}

std::vector<std::string> GetPrivateProfileNumberedKeys(const char* section, unsigned first,
                                                       unsigned count, const char* defaultValue,
                                                       unsigned capacity, const char* path) {
    std::vector<std::string> values;
    values.reserve(count);
    ReadPrivateProfileNumberedKeys(section, first, count, defaultValue, capacity, path,
                                   [&](std::string_view value) { values.emplace_back(value); });
    return values;
}

void ReadPrivateProfileNumberedKeys(const char* section, unsigned first, unsigned count,
                                    const char* defaultValue, unsigned capacity, const char* path,
                                    const std::function<void(std::string_view)>& take) {
    const CachedProfile* profile = section ? profileFor(path) : nullptr;
    if (!profile) {
        for (unsigned i = 0; i < count; ++i)
            take(cutValue(std::nullopt, defaultValue, capacity));
        return;
    }
    profile->document.numberedKeyValues(section, first, count, [&](std::optional<std::string_view> value) {
        take(cutValue(value, defaultValue, capacity));
    });
}

bool NewPrivateProfileKeyLine(const char* section, const char* key, const char* value, const char* path,
                              std::size_t& offset, std::string& line) {
    const CachedProfile* profile = section && key && value ? profileFor(path) : nullptr;
    if (!profile)
        return false;
    std::optional<IniDocument::NewKeyLine> made = profile->document.newKeyLine(section, key, value);
    if (!made)
        return false;
    offset = made->offset;
    line = std::move(made->bytes);
    return true;
}

ProfileTextEdit EditPrivateProfileText(const char* path, const std::function<bool(std::string& text)>& edit) {
    if (!profileFor(path))
        return ProfileTextEdit::Unreadable;
    ProfileCache& c = cache();
    auto it = c.files.find(absolutePath(path));
    std::string& text = c.written;
    text.clear();
    it->second.document.appendText(text);
    if (!edit(text))
        return ProfileTextEdit::Declined;
    bool written = false;
    struct stat after {};
    if (!WriteFileAtomically(it->first, text, written, after))
        return ProfileTextEdit::WriteFailed;
    keepWritten(it, c, text, written, after, true);
    return ProfileTextEdit::Written;
}

unsigned long long ProfileGeneration(const char* path) {
    const CachedProfile* profile = profileFor(path);
    return profile ? profile->generation : 0;
}

bool ProfileChangesSince(const char* path, unsigned long long since, std::vector<ProfileChange>& changes) {
    changes.clear();
    const CachedProfile* profile = profileFor(path);
    return profile && since != 0 && changesSince(*profile, since, changes);
}

bool ProfileNamesEqual(std::string_view a, std::string_view b) { return IniDocument::sameName(a, b); }

long long ProfileNameNumber(std::string_view name, std::string_view prefix) {
    const std::optional<std::size_t> n = IniDocument::numberIn(name, prefix);
    return n ? static_cast<long long>(*n) : -1;
}

void DropProfileCache(const char* path) {
    ProfileCache& c = cache();
    c.forgetLast();
    if (!path)
        c.files.clear();
    else if (*path)
        c.files.erase(absolutePath(path));
}
