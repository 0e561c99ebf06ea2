#pragma once
// The installation lock: an advisory lock (flock) on a file beside the relations file, so
// that several programs on one installation never interleave their read-change-writes of
// the relations file and the store.

#include "installation/result.h"

#include <string>

class InstallationLock {
public:
    enum class Mode { Shared, Exclusive };

    /// Takes the lock of the installation whose relations file is `relationsPath`, waiting
    /// for another program's for up to the store's busy timeout. Locks taken while one is
    /// held by this process share it. Only an exclusive lock makes the lock file, readable and
    /// writable by those whom the folder lets write and by no one else. A change never goes on
    /// without the lock: where it cannot be made or opened, or something other than a regular
    /// file is at its path, it is not taken. A reading goes on without it where there is none
    /// to be had, as the relations file is only ever replaced whole.
    InstallationLock(const char* relationsPath, Mode mode);
    ~InstallationLock();
    InstallationLock(const InstallationLock&) = delete;
    InstallationLock& operator=(const InstallationLock&) = delete;

    /// False when another program held the lock beyond the wait, or the lock could not be
    /// had at all: change nothing.
    bool Taken() const { return m_taken; }
    /// Done when taken; else failed with message 585 (held elsewhere) or 590 (the lock file
    /// and what is wrong with it).
    installation::Result Outcome() const;

    /// The file the lock is held on.
    static std::string LockPath(const char* relationsPath);

private:
    std::string m_lockPath;
    std::string m_problem; ///< "path: reason" when the lock could not be had at all
    bool m_taken = false;
    bool m_counted = false; ///< this object holds one level of the process's lock
};
