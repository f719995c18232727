// An advisory lock (flock) on a lock file, held while the object lives: the
// program and the command-line tools take it around a read-modify-write of a
// file they share, so an update of one never loses an update of another. The
// wait for a holder is bounded: a process that keeps the lock for ever costs
// a caller its wait, never a hang.
#pragma once

#include <string>

class CFileLock {
public:
    static constexpr int DEFAULT_WAIT_MS = 5000;

    CFileLock() = default;
    ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    enum class Result {
        Held,        // this object holds the lock
        Busy,        // another holder kept it for the whole wait
        Unavailable, // the lock file cannot be opened or made (a folder
                     // nobody can write to: nobody else updates it either)
    };

    // Takes the exclusive lock on strLockPath (made when missing, never
    // through a symbolic link), waiting at most nWaitMs for another holder.
    Result Acquire(const std::string& strLockPath, int nWaitMs = DEFAULT_WAIT_MS);
    void Release();
    bool IsHeld() const { return m_nFd >= 0; }

private:
    int m_nFd = -1;
};
