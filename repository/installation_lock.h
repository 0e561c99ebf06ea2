#pragma once
// The installation lock: an advisory lock (flock) on a file beside the relations file, so
// that several programs on one installation never interleave their read-change-writes of
// the relations file and the store.

#include <string>

class InstallationLock {
public:
    enum class Mode { Shared, Exclusive };

    /// Takes the lock of the installation whose relations file is `relationsPath`, waiting
    /// for another program's for up to the store's busy timeout. Locks taken while one is
    /// held by this process share it. Only an exclusive lock makes the lock file. Where it
    /// cannot be made (a read-only folder) or is not there for a reading, the operation goes
    /// on without it, and a change then fails as a refused write does.
    InstallationLock(const char* relationsPath, Mode mode);
    ~InstallationLock();
    InstallationLock(const InstallationLock&) = delete;
    InstallationLock& operator=(const InstallationLock&) = delete;

    /// False when another program held the lock beyond the wait: change nothing.
    bool Taken() const { return m_taken; }
    /// Taken(), after message 621 when it is not.
    bool TakenOrReported() const;

    /// The file the lock is held on.
    static std::string LockPath(const char* relationsPath);

private:
    std::string m_lockPath;
    bool m_taken = false;
    bool m_counted = false; ///< this object holds one level of the process's lock
};
