/*
 * Tests CWindowsPath: recognising Windows-style paths, splitting them into components after
 * decoding, parsing "prefix = folder;" map strings, and mapping a Windows path to a local folder
 * by trying the prefix maps first and then each search folder in turn.
 */
#include "fixtures/tempdir.h"
#include "store/windowspath.h"
#include "storetree.h"

#include <gtest/gtest.h>

TEST(WindowsPath, RecognisesDriveLettersAndBackslashes)
{
    for (const char* psz : {"C:\\Program Files\\VX2200NET\\Data\\Gate", "d:", "\\\\server\\share\\Gate", "Data\\Gate"})
        EXPECT_TRUE(CWindowsPath::IsWindowsPath(psz)) << psz;
    // "1:/x" fails because a drive needs a letter, and "/srv/C:/x" fails because the drive does
    // not lead the path.
    for (const char* psz : {"/home/op/Gate", "", "1:/x", "Gate", "/srv/C:/x"})
        EXPECT_FALSE(CWindowsPath::IsWindowsPath(psz)) << psz;
}

TEST(WindowsPath, ComponentsAreSplitAfterDecoding)
{
    // In code page 932 the second byte of 表 is a backslash's.
    EXPECT_EQ(CWindowsPath::Components("C:\\\\Data\\\x95\x5C\x96\xE5\\"),
              (std::vector<std::string> {"C:", "Data", "表門"}));
    // Spaces around both sides are trimmed, and entries without "=" or with an empty left side are
    // dropped, as is the empty tail after the last ";".
    EXPECT_EQ(CWindowsPath::ParseMaps(" C:\\Program Files\\ = /home/op/ ;no-equals;=x;D:\\=/d/;"),
              (CWindowsPath::PrefixMaps {{"C:\\Program Files\\", "/home/op/"}, {"D:\\", "/d/"}}));
}

TEST(WindowsPath, MapsThroughThePrefixesFirstThenTheSearchFolders)
{
    CTempDir dir;
    MakeFolders(dir / "mapped/Data/Gate");
    MakeFolders(dir / "copy/Data/Gate");
    MakeFolders(dir / "copy/表門");
    MakeFile(dir / "copy/Data/File", "not a folder");
    CWindowsPath::Places places;
    places.maps = {{"x:\\nowhere\\", dir / "none"}, {"C:\\Program Files\\VX2200NET\\", dir / "mapped/"}};
    // The final component of an unmapped path is looked for in each search folder in order; "Gate"
    // is found in copy/Data before copy is tried.
    places.searchFolders = {dir / "copy/Data", dir / "copy"};
    const struct {
        const char* pszPath;
        std::optional<std::string> folder;
    } cases[] = {
        {"c:\\PROGRAM FILES\\vx2200net\\Data\\Gate", dir / "mapped/Data/Gate"}, // the map wins, any letter case
        {"E:\\Backups\\Gate", dir / "copy/Data/Gate"},
        {"E:\\Backups\\\x95\x5C\x96\xE5", dir / "copy/表門"},
        {"E:\\Backups\\File", std::nullopt},                     // a file, not a folder
        {"C:\\Program Files\\VX2200NET\\..\\..\\Gate", std::nullopt}, // never outside
        {"E:\\Backups\\Lost", std::nullopt},
        {"C:\\Program Files\\VX2200NET\\", std::nullopt},        // the prefix alone names no event
    };
    for (const auto& c : cases)
        EXPECT_EQ(CWindowsPath::Map(c.pszPath, places), c.folder) << c.pszPath;
}
