/*
 * Gives a user with no settings a working installation: a folder holding the relations file and
 * the tables store, and a current-user hive naming both. PrepareFirstStart returns at once when a
 * hive exists; otherwise it hands over to useExisting or makeInstallation, and both end in
 * writeHive. The hive comes last because its presence is what the next start tests, so a run cut
 * short before it is taken up again. Helpers pass an error text up, and stop() turns it into the
 * message and the false that ends the run.
 */
#include "app/first_start.h"

#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "platform/regular_file.h"
#include "platform/registry_hive.h"
#include "platform/registry_settings.h"
#include "platform/xdg_paths.h"
#include "resources/resource_ids.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr const char* kRelationsFile = "relations.ini";
constexpr const char* kTablesFile = "tables.db";
constexpr const char* kLanguage = "ENG";
// The start reads each path of the hive into 260 bytes with the terminating zero.
constexpr std::size_t kLongestPath = 259;
constexpr std::size_t kCopyChunk = 64 * 1024;

// Does not follow a link, so a dangling one counts as present and its name is not treated as free.
bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Follows links, unlike exists(): a link to a regular file passes as S_IFREG. A path that cannot
// be examined is of no kind.
bool isKind(const std::string& path, mode_t kind) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

std::string failure(const std::string& path, int code) { return path + ": " + std::strerror(code); }

// Returns false in every case, so that a caller can report and give up in one statement. The
// detail has to be set before the message is shown, since the message handler picks it up.
bool stop(int messageId, const std::string& detail) {
    SetMessageDetail(detail);
    ShowMessage(messageId, MessageIcon::Error, MessageButtons::Ok);
    return false;
}

// Makes new or renamed entries of the folder durable, which syncing the files alone does not do.
// Best effort: a failure is not reported.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void removeFolder(const std::string& folder) {
    QDir(QFile::decodeName(QByteArray::fromStdString(folder))).removeRecursively();
}

/// Makes `folder` and the folders above it that are missing.
bool makeFolders(const std::string& folder, std::string& error) {
    // Each pass makes one more level: "/home/u/data" gives "/home", "/home/u", then the whole
    // path, where find() returns npos and the loop ends. The search starts at index 2, so the
    // leading slash never yields an empty step.
    for (std::string::size_type end = 1; end != std::string::npos;) {
        end = folder.find('/', end + 1);
        const std::string step = folder.substr(0, end);
        if (::mkdir(step.c_str(), 0777) != 0 && errno != EEXIST) {
            error = failure(step, errno);
            return false;
        }
    }
    // EEXIST was accepted above even where the name is a file, so the end result is checked here.
    if (!isKind(folder, S_IFDIR)) {
        error = failure(folder, ENOTDIR);
        return false;
    }
    return true;
}

/// Copies `from` to the new file `to`, its data synced; a failure to write is told under
/// `shownTo`, the name the file will have when the installation is in place.
bool copyFile(const std::string& from, const std::string& to, const std::string& shownTo,
              std::string& error) {
    const OpenedFile opened = OpenRegularFile(from);
    const int in = opened.fd;
    if (in < 0) {
        error = from + ": " + opened.reason;
        return false;
    }
    // O_EXCL refuses a name that is taken, so an existing file is never truncated.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        error = failure(shownTo, errno);
        ::close(in);
        return false;
    }
    std::vector<char> buffer(kCopyChunk);
    std::string where;
    int code = 0;
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got < 0)
                code = errno, where = from;
            break;
        }
        // write() may take only part of the chunk: with 65536 bytes read and 40000 written, the
        // next pass offers the remaining 25536. An interrupted call is repeated.
        for (ssize_t done = 0; done < got && code == 0;) {
            const ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put >= 0)
                done += put;
            else if (errno != EINTR)
                code = errno, where = shownTo;
        }
        if (code != 0)
            break;
    }
    if (code == 0 && ::fsync(out) != 0)
        code = errno, where = shownTo;
    // Closing can report a late write error, but it must not hide an earlier one.
    if (::close(out) != 0 && code == 0)
        code = errno, where = shownTo;
    ::close(in);
    if (code != 0)
        error = failure(where, code);
    return code == 0;
}

/// Renames the folder `from` to `to` unless something is at `to` already; 0 or the errno.
int renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only these two codes lead to the fallback; any other, EEXIST included, is the real answer.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a plain rename would take the place of an empty folder.
    if (exists(to))
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

/// Writes the current-user hive that names the installation in `folder`, as a new file.
bool writeHive(const std::string& folder, std::string& error) {
    // The hive text is built before any folder is made, so a path that is too long or cannot be
    // written leaves the disk untouched.
    const std::string relations = folder + "/" + kRelationsFile;
    const std::string tables = folder + "/" + kTablesFile;
    for (const std::string& path : {relations, tables}) {
        if (path.size() > kLongestPath) {
            error = path + ": longer than the 259 characters the settings can hold";
            return false;
        }
    }
    const auto text = [](const std::string& value) {
        RegistryValue v;
        v.type = RegistryValue::String;
        v.data = value;
        return v;
    };
    const std::vector<std::pair<std::string, RegistryValue>> values = {
        {"Language", text(kLanguage)},
        {"XltTables", text(tables)},
        {"XltRelations", text(relations)},
    };
    const std::string hive = RegistryHivePath(RegistryRoot::CurrentUser);
    std::string hiveText;
    if (!RegistryHiveText(RegistryRoot::CurrentUser, kProductKey, values, hiveText)) {
        error = folder + ": a path with a line end cannot be written into the hive";
        return false;
    }
    // A slash at index 0 means that the hive lies directly in the root, where no folder needs
    // making.
    const std::string::size_type slash = hive.rfind('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(hive.substr(0, slash), error))
        return false;
    return CreateFileAtomically(hive, hiveText, error);
}

/// The installation that is there already: used as it is when it holds both files.
bool useExisting(const std::string& folder) {
    if (!isKind(folder, S_IFDIR))
        return stop(res::IDS_PERSONAL_FOLDER_INCOMPLETE, folder + ": not a folder");
    std::vector<std::string> missing;
    for (const char* name : {kRelationsFile, kTablesFile})
        if (!isKind(folder + "/" + name, S_IFREG))
            missing.emplace_back(name);
    if (missing.size() == 2)
        return stop(res::IDS_PERSONAL_FOLDER_INCOMPLETE,
                    folder + ": " + missing[0] + " and " + missing[1] + " are missing");
    if (missing.size() == 1)
        return stop(res::IDS_PERSONAL_FOLDER_INCOMPLETE, folder + ": " + missing[0] + " is missing");
    std::string error;
    if (!writeHive(folder, error))
        return stop(res::IDS_FIRST_START_FAILED, error);
    return true;
}

/// Makes the installation in a temporary folder beside `folder` and renames it into place.
bool makeInstallation(const std::string& shippedFolder, const std::string& dataHome,
                      const std::string& folder) {
    // Both sources are checked before anything is created.
    for (const char* name : {kRelationsFile, kTablesFile}) {
        const std::string shipped = shippedFolder + "/" + name;
        if (!isKind(shipped, S_IFREG))
            return stop(res::IDS_FIRST_START_FAILED, failure(shipped, ENOENT));
    }
    std::string error;
    if (!makeFolders(dataHome, error))
        return stop(res::IDS_FIRST_START_FAILED, error);
    // Beside the target, so that the rename stays within one file system. mkdtemp writes the final
    // name over the X's in this string.
    std::string temporary = dataHome + "/.cartela-XXXXXX";
    if (!::mkdtemp(temporary.data()))
        return stop(res::IDS_FIRST_START_FAILED, failure(dataHome, errno));
    for (const char* name : {kRelationsFile, kTablesFile}) {
        if (!copyFile(shippedFolder + "/" + name, temporary + "/" + name, folder + "/" + name, error)) {
            removeFolder(temporary);
            return stop(res::IDS_FIRST_START_FAILED, error);
        }
    }
    // The entries are synced before the rename and the parent folder after it, so the final name
    // does not become durable ahead of its contents.
    syncFolder(temporary);
    if (const int code = renameWithoutReplacing(temporary, folder); code != 0) {
        removeFolder(temporary);
        // Made by someone else meanwhile: that one is taken as it is.
        if (code == EEXIST || code == ENOTEMPTY)
            return useExisting(folder);
        return stop(res::IDS_FIRST_START_FAILED, failure(folder, code));
    }
    syncFolder(dataHome);
    if (!writeHive(folder, error)) {
        // Without the hive the folder is half an installation.
        removeFolder(folder);
        return stop(res::IDS_FIRST_START_FAILED, error);
    }
    return true;
}
} // namespace

bool PrepareFirstStart(const std::string& shippedFolder) {
    if (exists(RegistryHivePath(RegistryRoot::CurrentUser)) ||
        exists(RegistryHivePath(RegistryRoot::LocalMachine)))
        return true;
    std::string dataHome = UserDataFolder();
    // "/home/u/data//" becomes "/home/u/data"; a lone "/" is kept.
    while (dataHome.size() > 1 && dataHome.back() == '/')
        dataHome.pop_back();
    const std::string folder = dataHome + "/cartela";
    if (exists(folder))
        return useExisting(folder);
    return makeInstallation(shippedFolder, dataHome, folder);
}
