#include "installation/installation_lock.h"

#include "ibind/tables_store.h"
#include "platform/regular_file.h"
#include "resources/resource_ids.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

/// The lock this process holds on one lock file; operations nest (a creation opens code
/// pages), and a second descriptor of the same file would wait for the first.
struct HeldLock {
    int fd = -1; ///< -1: a reading going on without the lock file
    int depth = 0;
    bool exclusive = false;
};

std::map<std::string, HeldLock>& heldLocks() {
    static std::map<std::string, HeldLock> locks;
    return locks;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

/// Read and write for each class of users the folder lets write, and for no one else: flock
/// needs only a descriptor open for reading, so whoever may open the file may hold off
/// every change.
mode_t lockMode(mode_t folderMode) {
    mode_t mode = S_IRUSR | S_IWUSR;
    if (folderMode & S_IWGRP)
        mode |= S_IRGRP | S_IWGRP;
    if (folderMode & S_IWOTH)
        mode |= S_IROTH | S_IWOTH;
    return mode;
}

/// Opens the lock file for a change, making it when missing; -1, with `problem` naming the
/// path and what is there, when it cannot be had. The path itself must be a regular file: a
/// folder, a link or a FIFO in its place is no lock anyone else would take.
int openForChange(const std::string& lockPath, std::string& problem) {
    struct stat folder {};
    const mode_t mode = lockMode(::stat(folderOf(lockPath).c_str(), &folder) == 0 ? folder.st_mode : 0);
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0) {
        // The umask would narrow what the folder allows.
        ::fchmod(fd, mode);
        return fd;
    }
    if (errno != EEXIST) {
        problem = lockPath + ": cannot be made: " + std::strerror(errno);
        return -1;
    }
    std::string reason;
    if (CheckFileItself(lockPath, reason) != FileCheck::Regular) {
        problem = lockPath + ": " + reason;
        return -1;
    }
    // Non-blocking, as a FIFO swapped in meanwhile must not hang the change.
    fd = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = lockPath + ": " + (fd < 0 ? std::string("cannot be opened: ") + std::strerror(errno)
                                            : std::string("not a regular file"));
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    // One made readable for all by an earlier version is closed to those who may not write it.
    const mode_t readers = info.st_mode & (S_IRGRP | S_IROTH);
    const mode_t writers = (info.st_mode & (S_IWGRP | S_IWOTH)) << 1; // as read bits
    if (info.st_uid == ::geteuid() && (readers & ~writers) != 0)
        ::fchmod(fd, info.st_mode & 07777 & ~(readers & ~writers));
    return fd;
}

/// Opens the lock file for a reading; -1 where there is none to be had, and the reading then
/// goes on without it: the relations file is replaced whole, never written in place.
int openForReading(const std::string& lockPath) {
    std::string reason;
    if (CheckFileItself(lockPath, reason) != FileCheck::Regular)
        return -1;
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}

enum class Wait { Held, Busy, Failed };

/// Waits up to the store's busy timeout.
Wait waitFor(int fd, int operation) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TablesStore::BusyTimeout());
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return Wait::Held;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return Wait::Failed;
        if (std::chrono::steady_clock::now() >= deadline)
            return Wait::Busy;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

std::string InstallationLock::LockPath(const char* relationsPath) { return std::string(relationsPath) + ".lock"; }

InstallationLock::InstallationLock(const char* relationsPath, Mode mode) {
    if (!relationsPath || !*relationsPath) {
        m_taken = true;
        return;
    }
    m_lockPath = LockPath(relationsPath);
    const bool exclusive = mode == Mode::Exclusive;
    auto& locks = heldLocks();
    auto held = locks.find(m_lockPath);
    if (held != locks.end() && (!exclusive || held->second.exclusive)) {
        ++held->second.depth;
        m_counted = true;
        m_taken = true;
        return;
    }
    // A change within a reading, which no nesting of the document's operations needs, makes
    // the reading's lock exclusive, or takes one where the reading went without: it never
    // passes for exclusive unasked.
    const bool upgrade = held != locks.end();
    int fd = upgrade ? held->second.fd : -1;
    bool opened = false;
    if (fd < 0) {
        fd = exclusive ? openForChange(m_lockPath, m_problem) : openForReading(m_lockPath);
        opened = fd >= 0;
    }
    if (fd >= 0) {
        const Wait wait = waitFor(fd, exclusive ? LOCK_EX : LOCK_SH);
        if (wait != Wait::Held) {
            if (wait == Wait::Failed && exclusive)
                m_problem = m_lockPath + ": cannot be locked: " + std::strerror(errno);
            if (opened)
                ::close(fd);
            if (exclusive)
                return;
            fd = -1; // a reading goes on
        }
    } else if (exclusive) {
        return;
    }
    if (upgrade) {
        held->second.fd = fd;
        held->second.exclusive = true;
        ++held->second.depth;
    } else {
        locks[m_lockPath] = HeldLock{fd, 1, exclusive};
    }
    m_counted = true;
    m_taken = true;
}

InstallationLock::~InstallationLock() {
    if (!m_counted)
        return;
    auto& locks = heldLocks();
    auto held = locks.find(m_lockPath);
    if (held == locks.end() || --held->second.depth > 0)
        return;
    // Closing the last descriptor releases the lock.
    if (held->second.fd >= 0)
        ::close(held->second.fd);
    locks.erase(held);
}

installation::Result InstallationLock::Outcome() const {
    if (m_taken)
        return installation::Result::Done();
    if (m_problem.empty())
        return installation::Result::Failed(res::IDS_INSTALLATION_IN_USE);
    return installation::Result::Failed(res::IDS_INSTALLATION_LOCK_UNUSABLE, m_problem);
}
