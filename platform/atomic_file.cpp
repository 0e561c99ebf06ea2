#include "platform/atomic_file.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string folderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

/// Makes the rename or link itself durable.
void syncFolder(const std::string& path) {
    int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

/// Writes all of `data` to `fd`; 0 or the error.
int writeAllUnsynced(int fd, std::string_view data) {
    const char* next = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, next, left);
        if (n < 0 && errno != EINTR)
            return errno;
        if (n > 0) {
            next += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    return 0;
}

/// Writes all of `data` to `fd` and syncs it; 0 or the error.
int writeAll(int fd, std::string_view data) {
    if (const int code = writeAllUnsynced(fd, data))
        return code;
    return ::fsync(fd) != 0 ? errno : 0;
}

/// Where a write of `path` lands: `path`, or the file that the writing user's own symbolic
/// links lead to, each step looked at by itself. A link of another user is never followed: in
/// a folder anyone may write to, it could lead anywhere the writer may write. False, with
/// `reason`, when one is on the way.
bool followOwnLinks(const std::string& path, std::string& target, std::string& reason) {
    target = path;
    for (int step = 0; step < 40; ++step) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true; // a file or nothing: the rename replaces or makes it there
        if (st.st_uid != ::geteuid()) {
            reason = (step == 0 ? std::string("it is") : "it leads to " + target + ",") +
                     " a symbolic link of another user (uid " + std::to_string(st.st_uid) +
                     "), which is never written through";
            return false;
        }
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), buffer, sizeof buffer);
        if (n < 0 || n >= static_cast<ssize_t>(sizeof buffer)) {
            reason = std::strerror(n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        const std::string next(buffer, static_cast<std::size_t>(n));
        target = next.front() == '/' ? next : folderOf(target) + "/" + next;
    }
    reason = std::strerror(ELOOP);
    return false;
}

} // namespace

bool WriteFileAtomically(const std::string& path, std::string_view data, std::string& reason) {
    AtomicFileWriter writer;
    return writer.Open(path, reason) && writer.Write(data, reason) && writer.Commit(reason);
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

bool AtomicFileWriter::Open(const std::string& path, std::string& reason) {
    Discard();
    reason.clear();
    const auto fail = [&](int code) {
        reason = std::strerror(code);
        return false;
    };
    if (path.empty())
        return fail(ENOENT);
    if (!followOwnLinks(path, m_target, reason))
        return false;
    struct stat old {};
    const bool existed = ::lstat(m_target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // A file its owner made read-only stays as it is, as if it were written in place.
    if (existed && ::faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) != 0)
        return fail(errno);

    const std::string::size_type slash = m_target.rfind('/');
    std::string temporary =
        folderOf(m_target) + "/." + m_target.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    m_fd = fd;
    m_temporary = std::move(temporary);
    if (existed) {
        // Only root may hand the file back to its owner; the group a member may keep. The mode
        // goes last, since a change of owner clears set-id bits.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        (void)::fchmod(fd, old.st_mode & 07777);
    } else {
        // As a file made by open() would be.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        (void)::fchmod(fd, 0666 & ~mask);
    }
    return true;
}

bool AtomicFileWriter::Write(std::string_view data, std::string& reason) {
    if (m_fd < 0) {
        reason = std::strerror(EBADF);
        return false;
    }
    if (const int code = writeAllUnsynced(m_fd, data)) {
        reason = std::strerror(code);
        Discard();
        return false;
    }
    return true;
}

bool AtomicFileWriter::Commit(std::string& reason) {
    if (m_fd < 0) {
        reason = std::strerror(EBADF);
        return false;
    }
    int code = ::fsync(m_fd) != 0 ? errno : 0;
    if (::close(m_fd) != 0 && code == 0)
        code = errno;
    m_fd = -1;
    // A rename replaces the name itself: a link put there meanwhile is replaced, not followed.
    if (code == 0 && ::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        code = errno;
    if (code != 0) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
        reason = std::strerror(code);
        return false;
    }
    m_temporary.clear();
    syncFolder(m_target);
    return true;
}

void AtomicFileWriter::Discard() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

bool CreateFileAtomically(const std::string& path, std::string_view data, std::string& error) {
    const auto fail = [&](const std::string& where, int code) {
        error = where + ": " + std::strerror(code);
        return false;
    };
    std::string temporary = folderOf(path) + "/.new-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(path, errno);
    int code = writeAll(fd, data);
    if (::close(fd) != 0 && code == 0)
        code = errno;
    // Unlike a rename, a link never takes the place of what is there.
    if (code == 0 && ::link(temporary.c_str(), path.c_str()) != 0)
        code = errno;
    ::unlink(temporary.c_str());
    if (code != 0)
        return fail(path, code);
    syncFolder(path);
    return true;
}
