#include "platform/filelock.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr auto RETRY_PERIOD = std::chrono::milliseconds(10);

} // namespace

CFileLock::~CFileLock()
{
    Release();
}

CFileLock::Result CFileLock::Acquire(const std::string& strLockPath, int nWaitMs)
{
    Release();
    // Non-blocking open: a named pipe put in the lock file's place cannot
    // hang it, and it is refused below.
    const int nFd = ::open(strLockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (nFd < 0)
        return Result::Unavailable;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nWaitMs);
    for (;;) {
        if (::flock(nFd, LOCK_EX | LOCK_NB) == 0) {
            m_nFd = nFd;
            return Result::Held;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            ::close(nFd);
            return Result::Unavailable;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(RETRY_PERIOD);
    }
    ::close(nFd);
    return Result::Busy;
}

void CFileLock::Release()
{
    if (m_nFd >= 0) {
        ::close(m_nFd); // closing the last descriptor releases the lock
        m_nFd = -1;
    }
}
