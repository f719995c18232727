/*
 * Tests CTreeDeleter::DeleteTree on a scratch tree: an event folder holding camera, date, hour,
 * minute and second folders of pictures, next to an outside folder that every test expects to
 * survive. Each test adds clutter, links, permissions, a concurrent swapper or a bind mount inside
 * the event, calls DeleteTree, and then checks both what still exists and the returned vector. An
 * empty vector means everything went; each entry names a path that was left behind.
 * ExpectOutsideUntouched is the shared check that no deletion reached the outside folder through a
 * link or mount.
 */
#include "fixtures/tempdir.h"
#include "store/treedeleter.h"
#include "storetree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// lstat does not follow links, so a symbolic link counts as existing even when its target is gone,
// and it is the link itself that is tested; this is how the tests tell a removed link from a
// followed one.
bool Exists(const std::string& strPath)
{
    struct stat st {};
    return ::lstat(strPath.c_str(), &st) == 0;
}

class TreeDeleterTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so m_dir has to stay above m_strEvent and
    // m_strOutside, which are built from it.
    CTempDir m_dir;
    const std::string m_strEvent = m_dir / "Event";
    const std::string m_strOutside = m_dir / "Outside";

    void SetUp() override
    {
        // Each picture name joins the digits of its date, hour, minute and second folders with a
        // two-digit frame; KeepsAndNamesEverythingTheStoreDidNotWrite shows that only names
        // matching their own folder count as the store's.
        MakeFile(m_strEvent + "/03/2004_01_23/13/45/20/2004012313452001.jpg");
        MakeFile(m_strEvent + "/03/2004_01_23/13/45/20/2004012313452002.jpg");
        MakeFile(m_strEvent + "/01/2004_01_23/00/00/00/2004012300000001.jpg");
        MakeFile(m_strOutside + "/keep.jpg", "keep");
        MakeFolders(m_strOutside + "/sub");
    }

    // After any deletion the outside folder must list exactly keep.jpg and sub, and keep.jpg must
    // still hold "keep".
    void ExpectOutsideUntouched() const
    {
        EXPECT_EQ(ListTree(m_strOutside), (std::vector<std::string>{"keep.jpg", "sub"}));
        EXPECT_EQ(ReadAll(m_strOutside + "/keep.jpg"), "keep");
    }
};

} // namespace

TEST_F(TreeDeleterTest, DeletesTheWholeStoreWithClutterTemporariesAndReadOnlyFolders)
{
    MakeFile(m_strEvent + "/Thumbs.db", "x");
    MakeFile(m_strEvent + "/VX2200NET-provenance.json", "{}");    // where the pictures came from
    MakeFile(m_strEvent + "/VX2200NET-provenance.json.tmp123456", "{");
    MakeFile(m_strEvent + "/01/2004_01_23/00/00/00/desktop.ini", "x");
    MakeFile(m_strEvent + "/03/.DS_Store", "x");
    MakeFile(m_strEvent + "/03/2004_01_23/13/45/20/2004012313452003.jpg.a1B2c3"); // a write cut short
    // 0555 leaves the second folder without write permission and 0 denies even listing the hour
    // folder; the empty result below requires DeleteTree to delete through both.
    ASSERT_EQ(::chmod((m_strEvent + "/03/2004_01_23/13/45/20").c_str(), 0555), 0);
    ASSERT_EQ(::chmod((m_strEvent + "/01/2004_01_23/00").c_str(), 0), 0);
    // The trailing slash must not change the outcome.
    EXPECT_TRUE(CTreeDeleter::DeleteTree(m_strEvent + "/").empty());
    EXPECT_FALSE(Exists(m_strEvent));
    // A tree that no longer exists yields an empty list rather than a failure.
    EXPECT_TRUE(CTreeDeleter::DeleteTree(m_strEvent).empty()); // already gone
}

TEST_F(TreeDeleterTest, KeepsAndNamesEverythingTheStoreDidNotWrite)
{
    // An event saved into a folder that already held the operator's files.
    const std::string strSecond = m_strEvent + "/03/2004_01_23/13/45/20";
    const std::vector<std::string> operatorFiles {
        m_strEvent + "/.hidden",
        m_strEvent + "/01/.thumbs/.x",
        m_strEvent + "/17/2004_01_23/13/45/20/2004012313452001.jpg", // no camera 17
        m_strEvent + "/Letters/2004_01_23/13/45/20/2004012313452001.jpg",
        m_strEvent + "/03/2004_13_23/13/45/20/2004132313452001.jpg", // month 13
        m_strEvent + "/03/2004_01_23/24/45/20/2004012324452001.jpg", // hour 24
        m_strEvent + "/notes.txt",
        strSecond + "/holiday.jpg",
        strSecond + "/2004012313452101.jpg",  // another second's name
        strSecond + "/2004012313452001.jpeg",
        strSecond + "/2004012313452001.jpg.bak",
        strSecond + "/deeper/2004012313452001.jpg",
    };
    for (const std::string& strFile : operatorFiles)
        MakeFile(strFile, "mine");
    const std::vector<std::string> left = CTreeDeleter::DeleteTree(m_strEvent);
    for (const std::string& strFile : operatorFiles) {
        EXPECT_EQ(ReadAll(strFile), "mine") << strFile;
        // Each is named by itself or by the folder of the operator's it lies in.
        EXPECT_TRUE(std::any_of(left.begin(), left.end(), [&](const std::string& strLeft) {
            // rfind with position 0 is a starts-with test; appending "/" keeps a left folder such
            // as ".../17" from also matching a sibling such as ".../170".
            return strFile == strLeft || strFile.rfind(strLeft + "/", 0) == 0;
        })) << strFile;
    }
    // The store's pictures went, the folders that only they filled too.
    EXPECT_FALSE(Exists(strSecond + "/2004012313452002.jpg"));
    // Camera 01's date folder held only store pictures, so it is removed, while camera 01 itself
    // stays because the operator's .thumbs folder lies in it.
    EXPECT_FALSE(Exists(m_strEvent + "/01/2004_01_23"));
    EXPECT_TRUE(Exists(m_strEvent + "/01/.thumbs"));
    // Camera 17 is not a store camera, so it is reported once as a whole folder, not file by file.
    EXPECT_EQ(std::count(left.begin(), left.end(), m_strEvent + "/17"), 1);
}

TEST_F(TreeDeleterTest, LinkInsideTheEventIsRemovedNotFollowed)
{
    // Three links: one inside a second folder, one standing where a camera folder would be, and
    // one to a file; each must be unlinked and none followed.
    ASSERT_EQ(::symlink(m_strOutside.c_str(), (m_strEvent + "/03/2004_01_23/13/45/20/link").c_str()), 0);
    ASSERT_EQ(::symlink(m_strOutside.c_str(), (m_strEvent + "/02").c_str()), 0);
    ASSERT_EQ(::symlink((m_strOutside + "/keep.jpg").c_str(), (m_strEvent + "/01/file-link").c_str()), 0);
    EXPECT_TRUE(CTreeDeleter::DeleteTree(m_strEvent).empty());
    EXPECT_FALSE(Exists(m_strEvent));
    ExpectOutsideUntouched();
}

TEST_F(TreeDeleterTest, EventFolderGivenAsALinkLosesOnlyTheLink)
{
    const std::string strLink = m_dir / "EventLink";
    ASSERT_EQ(::symlink(m_strOutside.c_str(), strLink.c_str()), 0);
    EXPECT_TRUE(CTreeDeleter::DeleteTree(strLink).empty());
    EXPECT_FALSE(Exists(strLink));
    ExpectOutsideUntouched();
    ASSERT_EQ(::symlink(m_strOutside.c_str(), strLink.c_str()), 0);
    // With a trailing slash the path resolves through the link; the result must still be empty and
    // the outside folder intact.
    EXPECT_TRUE(CTreeDeleter::DeleteTree(strLink + "/").empty());
    ExpectOutsideUntouched();
}

TEST_F(TreeDeleterTest, FolderSwappedForALinkWhileItRunsNeverLeadsOutside)
{
    // Another thread swaps a folder of the event for a link to the outside
    // folder and back, over and over, while the event is made and deleted
    // again. Whatever the interleaving, nothing outside may go.
    const std::string strEvent = m_dir / "Race";
    const std::string strFolder = strEvent + "/03";
    const std::string strAside = strEvent + "/aside";
    std::atomic<bool> bStop{false};
    std::thread swapper([&] {
        while (!bStop) {
            // Rename fails whenever the main loop has just deleted the folder; the swapper then
            // retries until the folder is made again.
            if (std::rename(strFolder.c_str(), strAside.c_str()) != 0)
                continue;
            ::symlink(m_strOutside.c_str(), strFolder.c_str());
            ::unlink(strFolder.c_str());
            std::rename(strAside.c_str(), strFolder.c_str());
        }
    });
    // Many rounds give the swapper many chances to land between DeleteTree's steps; mkdir results
    // are ignored because a previous round or the swapper may have left the folders in place.
    for (int nRound = 0; nRound < 2000; ++nRound) {
        ::mkdir(strEvent.c_str(), 0755);
        ::mkdir(strFolder.c_str(), 0755);
        // The returned list is ignored here; only the outside check after the loop matters.
        CTreeDeleter::DeleteTree(strEvent);
    }
    bStop = true;
    swapper.join();
    ExpectOutsideUntouched();
}

TEST_F(TreeDeleterTest, UnremovableFolderIsReported)
{
    const std::string strLocked = m_strEvent + "/03/2004_01_23/13/45/20";
    // Setting the attribute fails without privilege or on a file system that lacks it, and the
    // test is then skipped.
    if (!SetImmutable(strLocked, true))
        GTEST_SKIP() << "no immutable attribute here (needs root on a file system that has it)";
    const std::vector<std::string> failed = CTreeDeleter::DeleteTree(m_strEvent);
    // The attribute is cleared before any expectation so the scratch folder can be removed even
    // when a check fails.
    SetImmutable(strLocked, false);
    // Only the two files that could not be unlinked are listed; the folders above them, which stay
    // because of them, are not.
    EXPECT_EQ(failed, (std::vector<std::string>{strLocked + "/2004012313452001.jpg",
                                                strLocked + "/2004012313452002.jpg"}));
    EXPECT_TRUE(Exists(strLocked + "/2004012313452001.jpg"));
    // One failure does not stop the rest of the tree from going.
    EXPECT_FALSE(Exists(m_strEvent + "/01"));
}

TEST_F(TreeDeleterTest, RefusesPathsThatNameNoFolderOfTheirOwn)
{
    // Paths ending in ".." or "." and the empty path are each returned alone as a failure, and
    // nothing under them is deleted.
    for (const std::string& str : {m_strEvent + "/03/..", m_strEvent + "/.", std::string()})
        EXPECT_EQ(CTreeDeleter::DeleteTree(str), std::vector<std::string>{str}) << str;
    EXPECT_TRUE(Exists(m_strEvent + "/03/2004_01_23"));
    const std::string strFile = m_strEvent + "/03/2004_01_23/13/45/20/2004012313452001.jpg";
    // A path naming a file is refused the same way, and the file stays.
    EXPECT_EQ(CTreeDeleter::DeleteTree(strFile), std::vector<std::string>{strFile});
    EXPECT_TRUE(Exists(strFile));
}

// A folder of the operator's bind-mounted into the event (the same file
// system, so the device number alone cannot tell it) is never entered. The
// mount is made in a child process in a mount namespace of its own.
TEST_F(TreeDeleterTest, BindMountInsideTheEventIsNotEntered)
{
    // The mount point is named like a second folder, so only the mount itself tells it apart from
    // store content.
    const std::string strMount = m_strEvent + "/03/2004_01_23/13/45/21";
    MakeFolders(strMount);
    MakeFile(m_strOutside + "/2004012313452101.jpg", "mine");
    const pid_t nChild = ::fork();
    ASSERT_GE(nChild, 0);
    if (nChild == 0) {
        // Unsharing the mount namespace alone needs privilege; the fallback adds a user namespace
        // so unprivileged runs can still mount.
        const bool bNamespace = ::unshare(CLONE_NEWNS) == 0
                             || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0;
        // Making "/" recursively private keeps the bind mount from propagating out of the child's
        // namespace; exit status 2 means the setup failed and the parent skips.
        if (!bNamespace || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount(m_strOutside.c_str(), strMount.c_str(), nullptr, MS_BIND, nullptr) != 0)
            ::_exit(2);
        // Exit 0 means the operator's file survived and the mount point was reported as left;
        // _exit ends the child without running destructors or exit handlers inherited from the
        // parent.
        const std::vector<std::string> left = CTreeDeleter::DeleteTree(m_strEvent);
        const bool bKept = ReadAll(strMount + "/2004012313452101.jpg") == "mine"
                        && std::find(left.begin(), left.end(), strMount) != left.end();
        ::_exit(bKept ? 0 : 1);
    }
    int nStatus = 0;
    ASSERT_EQ(::waitpid(nChild, &nStatus, 0), nChild);
    ASSERT_TRUE(WIFEXITED(nStatus));
    // Status 2 is the setup failure from the child, not a result of the deletion.
    if (WEXITSTATUS(nStatus) == 2)
        GTEST_SKIP() << "no mount namespace for a bind mount here";
    EXPECT_EQ(WEXITSTATUS(nStatus), 0) << "the deletion entered the bind mount";
    // The file is checked again from the parent's own view of the outside folder.
    EXPECT_EQ(ReadAll(m_strOutside + "/2004012313452101.jpg"), "mine");
}
