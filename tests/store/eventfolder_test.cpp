/*
 * Checks how CEventFolder looks up event entries by name and which folders it lets be deleted.
 * Find folds only ASCII letter case and returns the first match with doubled separators collapsed.
 * IsDeletable needs an absolute path whose last part names the event. Names stored as bytes are
 * found both by their bytes and by their DisplayName.
 */
#include "store/eventfolder.h"

#include <gtest/gtest.h>

TEST(EventFolder, NamesMatchWithoutRegardToTheCaseOfAsciiLetters)
{
    // Two names fold to "trip", so the order of the list decides which one Find returns.
    const CFileDBase::Entries entries {{"Trip", "/a//Trip"}, {"TRIP", "/b/TRIP"}, {"Été", "/c/Été"}};
    const auto found = CEventFolder::Find(entries, "trip");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (CEventEntry {"Trip", "/a/Trip"})); // the first entry, single separators
    EXPECT_TRUE(CEventFolder::Find(entries, "Été"));
    // "Été" and "éTÉ" differ in their accented letters, whose bytes are compared unchanged, so
    // there is no match even though 't' and 'T' fold.
    EXPECT_FALSE(CEventFolder::Find(entries, "éTÉ")); // other bytes as they are
    EXPECT_FALSE(CEventFolder::Find(entries, ""));
    EXPECT_FALSE(CEventFolder::Find(entries, "Tri"));
}

TEST(EventFolder, OnlyAnAbsoluteFolderNamedAfterTheEventMayBeDeleted)
{
    const struct {
        const char* pszFolder;
        const char* pszName;
        bool bDeletable;
    } cases[] = {
        {"/mnt/usb/Trip", "Trip", true},
        {"/mnt/usb//trip/", "Trip", true},
        {"/home/op", "Trip", false},
        {"Trip", "Trip", false},       // relative
        {"./Trip", "Trip", false},
        {"/", "Trip", false},
        {"/Trip", "", false},
        {"/mnt/..", "..", false},
        {"/mnt/Trip/..", "Trip", false},
    };
    // A trailing slash, doubled separators and another letter case still match the name; a root,
    // an empty name, a relative path or a last part of ".." never does.
    for (const auto& c : cases)
        EXPECT_EQ(CEventFolder::IsDeletable(c.pszFolder, c.pszName), c.bDeletable) << c.pszFolder;
}

// A name the Windows program stored in code page 932 is found by its bytes
// and by the name as shown; the bytes decide between two entries.
TEST(EventFolder, NamesAreFoundByTheirBytesAndAsShown)
{
    const CFileDBase::Entries entries {{"\x95\x5C\x96\xE5", "C:\\Data\\\x95\x5C\x96\xE5"}, {"表門", "/srv/表門"}};
    EXPECT_EQ(CEventFolder::DisplayName(entries[0].strName), "表門");
    EXPECT_EQ(CEventFolder::Find(entries, "\x95\x5C\x96\xE5")->strPath, entries[0].strPath);
    EXPECT_EQ(CEventFolder::Find(entries, "表門")->strPath, "/srv/表門");
    EXPECT_EQ(CEventFolder::Find({entries[0]}, "表門")->strName, entries[0].strName);
    // An entry with a Windows path is marked as such and gets no folder, while an entry with a
    // Unix path gets its path as the folder.
    const CEventFolder::Location where = CEventFolder::Locate(entries[0], {});
    EXPECT_TRUE(where.bWindows);
    EXPECT_TRUE(where.strFolder.empty());
    EXPECT_EQ(CEventFolder::Locate(entries[1], {}).strFolder, "/srv/表門");
}
