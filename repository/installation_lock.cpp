#include "repository/installation_lock.h"

#include "ibind/tables_store.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"

#include <cerrno>
#include <chrono>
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
    int fd = -1; ///< -1: going on without a lock file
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

/// The lock file, made for a change with the permissions of the relations file's folder
/// (without the execute bits) so that everyone who may change the installation may lock it;
/// a reading only uses one that is there, as a start changes no file. -1 when it cannot be
/// made or opened, or is no regular file.
int openLockFile(const std::string& lockPath, bool create) {
    struct stat folder {};
    const mode_t mode = ::stat(folderOf(lockPath).c_str(), &folder) == 0 ? (folder.st_mode & 0666) : 0644;
    int fd = create ? ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode) : -1;
    if (fd >= 0) {
        // The umask would narrow what the folder allows.
        ::fchmod(fd, mode);
        return fd;
    }
    // An existing one; non-blocking, as a FIFO in its place must not hang the start.
    fd = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}

/// Waits up to the store's busy timeout; true once held, and also where the file system
/// gives no locks at all (nothing to wait for).
bool waitFor(int fd, int operation) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TablesStore::BusyTimeout());
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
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
    if (auto held = locks.find(m_lockPath); held != locks.end()) {
        // Within a held lock; a shared one becomes exclusive, which no nesting of the
        // document's operations needs, but which must never pass for exclusive unasked.
        if (exclusive && !held->second.exclusive && held->second.fd >= 0) {
            if (!waitFor(held->second.fd, LOCK_EX))
                return;
            held->second.exclusive = true;
        }
        ++held->second.depth;
        m_counted = true;
        m_taken = true;
        return;
    }
    const int fd = openLockFile(m_lockPath, exclusive);
    if (fd >= 0 && !waitFor(fd, exclusive ? LOCK_EX : LOCK_SH)) {
        ::close(fd);
        return;
    }
    locks[m_lockPath] = HeldLock{fd, 1, exclusive};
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

bool InstallationLock::TakenOrReported() const {
    if (!m_taken)
        ShowMessage(res::IDS_INSTALLATION_IN_USE, MessageIcon::Error, MessageButtons::Ok);
    return m_taken;
}
