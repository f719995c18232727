/*
 * Tests the file helpers: replacing a file in one step, reading a bounded number of bytes from
 * regular files only, a lock file with a bounded wait, and a one-holder instance lock with its
 * default path. Each test works in its own CTempDir, and CountEntries checks that a call left no
 * temporary or stray file behind. The instance-lock path test changes XDG_RUNTIME_DIR and puts
 * back the caller's value or unsets it before it returns.
 */
#include "fixtures/tempdir.h"
#include "platform/filelock.h"
#include "platform/fileutil.h"
#include "platform/instancelock.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

namespace {

// Counts the names in a folder without "." and "..", which readdir also returns; an empty folder
// gives 0, and a folder that cannot be opened gives -2.
int CountEntries(const std::string& strDir)
{
    int n = 0;
    DIR* pDir = ::opendir(strDir.c_str());
    while (pDir && ::readdir(pDir))
        ++n;
    if (pDir)
        ::closedir(pDir);
    return n - 2;
}

} // namespace

TEST(AtomicFile, ReplacesTheFileAndLeavesNoTemporary)
{
    CTempDir dir;
    const std::string strPath = dir / "entry.txt";
    WriteAll(strPath, "old contents");
    // The length 9 keeps the embedded NUL, so the test shows the whole byte string is written and
    // not cut at the first zero.
    ASSERT_TRUE(WriteFileAtomically(strPath, std::string("new\0bytes", 9)));
    EXPECT_EQ(ReadAll(strPath), std::string("new\0bytes", 9));
    // One entry means only entry.txt is left, so the temporary used for the swap was renamed or
    // removed.
    EXPECT_EQ(CountEntries(dir.Path()), 1);
}

TEST(AtomicFile, FailureLeavesTheOldFileIntact)
{
    // A process with uid 0 can still create files in a 0555 folder, so the failure this test needs
    // could not happen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    CTempDir dir;
    const std::string strPath = dir / "entry.txt";
    WriteAll(strPath, "old contents");
    // Read and execute but no write on the folder, so nothing new can be created beside the file.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
    EXPECT_FALSE(WriteFileAtomically(strPath, "new"));
    ::chmod(dir.Path().c_str(), 0755);
    EXPECT_EQ(ReadAll(strPath), "old contents");
    EXPECT_EQ(CountEntries(dir.Path()), 1);
}

TEST(AtomicFile, MissingFolderFailsWithoutCreatingAnything)
{
    CTempDir dir;
    EXPECT_FALSE(WriteFileAtomically(dir / "nofolder/entry.txt", "x"));
    // Zero entries: the failed write made neither the missing folder nor a temporary.
    EXPECT_EQ(CountEntries(dir.Path()), 0);
}

TEST(ReadFileBytes, ReadsUpToTheLimitAndRefusesFolders)
{
    CTempDir dir;
    WriteAll(dir / "f", "0123456789");
    // The limit cuts "0123456789" to its first 4 bytes; with a limit of 100 the whole 10 bytes
    // come back.
    EXPECT_EQ(ReadFileBytes(dir / "f", 4).value_or("?"), "0123");
    EXPECT_EQ(ReadFileBytes(dir / "f", 100).value_or("?"), "0123456789");
    EXPECT_FALSE(ReadFileBytes(dir / "missing", 100).has_value());
    EXPECT_FALSE(ReadFileBytes(dir.Path(), 100).has_value());
}

// A named pipe or a device in a file's place is refused at once: opening a
// pipe with no writer would block the reader for ever.
TEST(ReadFileBytes, RefusesPipesAndDevicesWithoutBlocking)
{
    CTempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    ::alarm(20); // a blocking open ends the test here
    // The pipe has no writer, so a plain open would wait for ever; the alarm set above ends the
    // process if it does.
    EXPECT_FALSE(ReadFileBytes(dir / "pipe", 100).has_value());
    EXPECT_FALSE(ReadFileBytes("/dev/zero", 100).has_value());
    ::alarm(0);
}

TEST(FileLock, SecondHolderWaitsABoundedTimeThenGivesUp)
{
    CTempDir dir;
    const std::string strLock = dir / "db.lock";
    CFileLock first;
    // The second argument to Acquire bounds how long a caller waits while another CFileLock holds
    // the file; the first call gives none.
    ASSERT_EQ(first.Acquire(strLock), CFileLock::Result::Held);
    CFileLock second;
    EXPECT_EQ(second.Acquire(strLock, 50), CFileLock::Result::Busy);
    first.Release();
    EXPECT_EQ(second.Acquire(strLock, 50), CFileLock::Result::Held);
    // A lock file that cannot be made is no holder to wait for.
    CFileLock third;
    // A lock file whose folder is missing gives Unavailable, not Busy, so the caller does not wait
    // for a holder that is not there.
    EXPECT_EQ(third.Acquire(dir / "no folder/db.lock", 50), CFileLock::Result::Unavailable);
    ASSERT_EQ(::symlink((dir / "elsewhere").c_str(), (dir / "link.lock").c_str()), 0);
    // The symlink points to a name that does not exist, and Acquire refuses it rather than
    // following it.
    EXPECT_EQ(third.Acquire(dir / "link.lock", 50), CFileLock::Result::Unavailable);
}

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstReleases)
{
    CTempDir dir;
    const std::string strPath = dir / "hPrevInstance.lock";
    CInstanceLock first;
    CInstanceLock second;
    // Both holders are in one process, yet the second is refused and IsHeld stays false until
    // first releases.
    ASSERT_TRUE(first.Acquire(strPath));
    EXPECT_FALSE(second.Acquire(strPath));
    EXPECT_FALSE(second.IsHeld());
    first.Release();
    EXPECT_TRUE(second.Acquire(strPath));
}

TEST(InstanceLock, DefaultPathUsesTheRuntimeFolderWhenItExists)
{
    CTempDir dir;
    const char* pszOld = std::getenv("XDG_RUNTIME_DIR");
    const std::string strOld = pszOld ? pszOld : "";
    ::setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
    const std::string strUid = std::to_string(::getuid());
    // The expected path joins dir.Path() straight onto the name, then adds "-" + uid + ".lock";
    // with uid 1000 that gives ".../hPrevInstance-1000.lock".
    EXPECT_EQ(CInstanceLock::DefaultPath("hPrevInstance"), dir.Path() + "hPrevInstance-" + strUid + ".lock");
    ::setenv("XDG_RUNTIME_DIR", (dir / "missing").c_str(), 1);
    // A runtime folder that does not exist falls back to /tmp with the same name.
    EXPECT_EQ(CInstanceLock::DefaultPath("hPrevInstance"), "/tmp/hPrevInstance-" + strUid + ".lock");
    if (pszOld)
        ::setenv("XDG_RUNTIME_DIR", strOld.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}
