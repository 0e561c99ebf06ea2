/*
 * Sorts what stands at a path into regular, missing or refused, with the reason in words, and
 * opens it only in the first case. The path checks rest on stat or lstat, and two local helpers
 * turn odd kinds and failures into text. Opening checks the path first and then the descriptor it
 * got; the QFile variant builds on that and hands the descriptor to the QFile.
 */
#include "platform/regular_file.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string kindOf(const struct stat& st) {
    if (S_ISDIR(st.st_mode))
        return "a folder, not a regular file";
    if (S_ISFIFO(st.st_mode))
        return "a FIFO (named pipe), not a regular file";
    if (S_ISCHR(st.st_mode))
        return "a character device, not a regular file";
    if (S_ISBLK(st.st_mode))
        return "a block device, not a regular file";
    if (S_ISSOCK(st.st_mode))
        return "a socket, not a regular file";
    return "not a regular file";
}

/// After a lookup failed with `code`: a link that leads nowhere is not "missing", since a
/// write through it would make a file wherever it points.
FileCheck failedLookup(const std::string& path, int code, std::string& reason) {
    struct stat st {};
    // stat follows links, lstat does not. With a link a to an absent b, stat fails with ENOENT
    // while lstat still finds the link a, so the result is Refused.
    if ((code == ENOENT || code == ENOTDIR) && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        reason = "a symbolic link to a file that does not exist";
        return FileCheck::Refused;
    }
    // ENOTDIR comes when a file stands where the path needs a folder, as in "notes.txt/x"; nothing
    // can exist there, so it counts as missing.
    if (code == ENOENT || code == ENOTDIR) {
        reason = "no such file";
        return FileCheck::Missing;
    }
    // Other codes, such as EACCES, leave open whether a file exists, so they must not pass for
    // Missing.
    reason = std::strerror(code);
    return FileCheck::Refused;
}

} // namespace

FileCheck CheckRegularFile(const std::string& path, std::string& reason) {
    reason.clear();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return failedLookup(path, errno, reason);
    if (!S_ISREG(st.st_mode)) {
        reason = kindOf(st);
        return FileCheck::Refused;
    }
    return FileCheck::Regular;
}

FileCheck CheckFileItself(const std::string& path, std::string& reason) {
    reason.clear();
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        // Kept at once, as later library calls may change errno.
        const int code = errno;
        reason = code == ENOENT || code == ENOTDIR ? "no such file" : std::strerror(code);
        return code == ENOENT || code == ENOTDIR ? FileCheck::Missing : FileCheck::Refused;
    }
    if (S_ISLNK(st.st_mode)) {
        reason = "a symbolic link, not a regular file";
        return FileCheck::Refused;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = kindOf(st);
        return FileCheck::Refused;
    }
    return FileCheck::Regular;
}

std::string RegularFileProblem(const std::string& path) {
    std::string reason;
    return CheckRegularFile(path, reason) == FileCheck::Refused ? path + ": " + reason : std::string();
}

OpenedFile OpenRegularFile(const std::string& path) {
    OpenedFile opened;
    // Looked at first, so that no device is opened at all (opening some has effects).
    opened.check = CheckRegularFile(path, opened.reason);
    if (opened.check != FileCheck::Regular)
        return opened;
    // O_NONBLOCK lets the open return at once if a FIFO has taken the file's place since the
    // check, and O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // The file may have vanished since the first check, which then gives Missing here.
        opened.check = failedLookup(path, errno, opened.reason);
        return opened;
    }
    struct stat st {};
    const bool looked = ::fstat(fd, &st) == 0;
    if (!looked || !S_ISREG(st.st_mode)) {
        // The reason is made before close, which could overwrite errno.
        opened.reason = looked ? kindOf(st) : std::strerror(errno);
        opened.check = FileCheck::Refused;
        ::close(fd);
        return opened;
    }
    // Reads of a regular file never wait anyway; the readers expect plain blocking reads.
    const int flags = ::fcntl(fd, F_GETFL);
    // F_SETFL replaces all the status flags, so the current ones are read first; a failed read
    // gives -1, which must not be used as a flag set.
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    opened.fd = fd;
    return opened;
}

FileCheck OpenRegularFile(QFile& file, std::string& reason) {
    // QFile refuses to open a file that is already open.
    file.close();
    OpenedFile opened = OpenRegularFile(QFile::encodeName(file.fileName()).toStdString());
    reason = opened.reason;
    if (opened.check != FileCheck::Regular)
        return opened.check;
    if (!file.open(opened.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        reason = file.errorString().toStdString();
        ::close(opened.fd);
        return FileCheck::Refused;
    }
    return FileCheck::Regular;
}
