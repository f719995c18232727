/*
 * Exercises CPictureStore, which files a picture under an event folder using the time, camera and
 * frame held in a fixed-size record. PicturePath turns the record into
 * event/CC/YYYY_MM_DD/hh/mm/ss/YYYYMMDDhhmmssFF.jpg, where CC is the camera code plus one, and
 * returns empty for an invalid record. SavePicture makes the missing levels, copies the source
 * file there and reports Written, Skipped, DiskFull, NotAFolder or WriteFailed. An injectable
 * free-space query decides DiskFull, BadLevel names the level that stopped a save, and LastWritten
 * gives the last path written.
 */
#include "fixtures/tempdir.h"
#include "store/picturestore.h"
#include "storetree.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

using Info = std::array<unsigned char, CPictureStamp::INFO_SIZE>;

// A record with time "YYMMDDhhmmss", a camera code and a frame text; the other
// bytes hold what a recorder might put there.
Info MakeInfo(const char* pszTime, int nCameraCode, const char* pszFrame)
{
    // Filling with 0x5A stands for unrelated bytes, so only the three fields placed below can
    // matter.
    Info info;
    info.fill(0x5A);
    // Only the 12 time bytes and the 2 frame bytes are copied, so neither text brings a NUL into
    // the record.
    std::memcpy(info.data() + CPictureStamp::TIME_OFFSET, pszTime, 12);
    info[CPictureStamp::CAMERA_OFFSET] = static_cast<unsigned char>(nCameraCode);
    std::memcpy(info.data() + CPictureStamp::FRAME_OFFSET, pszFrame, 2);
    return info;
}

class PictureStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The event folder exists and the source picture is written before each test.
        MakeFolders(m_strEvent);
        WriteAll(m_strSource, m_strJpeg);
    }

    CPictureStore::SaveResult Save(const Info& info, bool bCheckSpace = true)
    {
        // bCheckSpace chooses whether the free-space check runs before writing.
        return m_store.SavePicture(info.data(), info.size(), m_strSource, bCheckSpace);
    }

    CTempDir m_dir;
    const std::string m_strEvent = m_dir / "Event";
    const std::string m_strSource = m_dir / "test.jpg";
    // A 5006-byte source, whose size the full-disk test compares with the free space.
    const std::string m_strJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(5000, '\x11') + "\xFF\xD9";
    // Declared after m_strEvent, which it is built from.
    CPictureStore m_store{m_strEvent};
};

} // namespace

TEST_F(PictureStoreTest, StoresThePictureUnderItsCameraDateAndTime)
{
    const Info info = MakeInfo("040123134520", 2, "07");
    // Camera code 2 gives folder 03, year "04" gives 2004, and the frame text ends the file name:
    // 2004 01 23 13 45 20 07.
    const std::string strExpected = m_strEvent + "/03/2004_01_23/13/45/20/2004012313452007.jpg";
    EXPECT_EQ(m_store.PicturePath(info.data(), info.size()), strExpected);
    ASSERT_EQ(Save(info), CPictureStore::SaveResult::Written);
    EXPECT_EQ(m_store.LastWritten(), strExpected);
    EXPECT_EQ(ReadAll(strExpected), m_strJpeg);
    // Nothing but the levels and the picture: no temporary file is left.
    EXPECT_EQ(ListTree(m_strEvent),
              (std::vector<std::string>{"03", "03/2004_01_23", "03/2004_01_23/13", "03/2004_01_23/13/45",
                                        "03/2004_01_23/13/45/20", "03/2004_01_23/13/45/20/2004012313452007.jpg"}));
}

TEST_F(PictureStoreTest, EventFolderWithAFinalSlashGivesOneSeparator)
{
    CPictureStore store(m_strEvent + "//");
    const Info info = MakeInfo("991231235959", 15, "00");
    // Trailing slashes collapse to one separator; code 15 gives 16 and "99" gives 2099.
    EXPECT_EQ(store.PicturePath(info.data(), info.size()), m_strEvent + "/16/2099_12_31/23/59/59/2099123123595900.jpg");
}

TEST_F(PictureStoreTest, BadRecordsNeverBecomePaths)
{
    const struct {
        const char* pszCase;
        Info info;
    } cases[] = {
        {"month 0", MakeInfo("040023134520", 0, "01")},   {"month 13", MakeInfo("041323134520", 0, "01")},
        {"day 0", MakeInfo("040100134520", 0, "01")},     {"day 32", MakeInfo("040132134520", 0, "01")},
        {"hour 24", MakeInfo("040123244520", 0, "01")},   {"minute 60", MakeInfo("040123136020", 0, "01")},
        {"second 60", MakeInfo("040123134560", 0, "01")}, {"letter in time", MakeInfo("04012313452a", 0, "01")},
        {"slash in time", MakeInfo("0401/3134520", 0, "01")}, {"space in frame", MakeInfo("040123134520", 0, " 7")},
        {"camera 17", MakeInfo("040123134520", 16, "01")}, {"camera code 255", MakeInfo("040123134520", 255, "01")},
    };
    // Out-of-range fields, non-digits in the time or frame and camera codes of 16 and above give
    // an empty path, and the save is skipped without making any folder.
    for (const auto& c : cases) {
        EXPECT_EQ(m_store.PicturePath(c.info.data(), c.info.size()), "") << c.pszCase;
        EXPECT_EQ(Save(c.info), CPictureStore::SaveResult::Skipped) << c.pszCase;
    }
    const Info good = MakeInfo("040123134520", 0, "01");
    // A record one byte short of INFO_SIZE is skipped even when its fields are valid.
    EXPECT_EQ(m_store.SavePicture(good.data(), good.size() - 1, m_strSource, true),
              CPictureStore::SaveResult::Skipped);
    // A null record is skipped as well.
    EXPECT_EQ(m_store.SavePicture(nullptr, 38, m_strSource, true), CPictureStore::SaveResult::Skipped);
    EXPECT_TRUE(ListTree(m_strEvent).empty());
}

TEST_F(PictureStoreTest, FramesOfOneSecondAreKeptApartAndASameFrameReplaces)
{
    ASSERT_EQ(Save(MakeInfo("040123134520", 0, "01")), CPictureStore::SaveResult::Written);
    WriteAll(m_strSource, "second picture");
    // Same second with frame 02 gives a second file beside the first.
    ASSERT_EQ(Save(MakeInfo("040123134520", 0, "02")), CPictureStore::SaveResult::Written);
    const std::string strSecond = m_strEvent + "/01/2004_01_23/13/45/20/";
    EXPECT_EQ(ReadAll(strSecond + "2004012313452001.jpg"), m_strJpeg);
    EXPECT_EQ(ReadAll(strSecond + "2004012313452002.jpg"), "second picture");

    WriteAll(m_strSource, "third picture");
    // Frame 01 again replaces the first file instead of adding a third.
    ASSERT_EQ(Save(MakeInfo("040123134520", 0, "01")), CPictureStore::SaveResult::Written);
    EXPECT_EQ(ReadAll(strSecond + "2004012313452001.jpg"), "third picture");
    EXPECT_EQ(ListTree(strSecond), (std::vector<std::string>{"2004012313452001.jpg", "2004012313452002.jpg"}));
}

TEST_F(PictureStoreTest, MissingOrEmptySourceIsSkippedAndALongOneCut)
{
    const Info info = MakeInfo("040123134520", 0, "01");
    // A missing source is skipped, and so is an empty one.
    EXPECT_EQ(m_store.SavePicture(info.data(), info.size(), m_dir / "missing.jpg", true),
              CPictureStore::SaveResult::Skipped);
    WriteAll(m_strSource, "");
    EXPECT_EQ(Save(info), CPictureStore::SaveResult::Skipped);
    EXPECT_TRUE(ListTree(m_strEvent).empty());

    const std::string strLong = std::string(535680, 'a') + "beyond";
    WriteAll(m_strSource, strLong);
    ASSERT_EQ(Save(info), CPictureStore::SaveResult::Written);
    // Only the first 535680 bytes of a longer source are copied.
    EXPECT_EQ(ReadAll(m_store.LastWritten()), strLong.substr(0, 535680));
}

TEST_F(PictureStoreTest, FullDiskRefusesBeforeWritingUnlessTheCallerSkipsTheCheck)
{
    const std::size_t nSize = m_strJpeg.size();
    std::string strAsked;
    // The query records which path it was asked about and reports free space equal to the
    // picture's size.
    m_store.SetFreeSpaceQuery([&](const std::string& strPath) -> std::optional<std::uint64_t> {
        strAsked = strPath;
        return nSize; // the picture is not below it
    });
    const Info info = MakeInfo("040123134520", 0, "01");
    // Free space equal to the picture's size is not enough, so nothing is written.
    EXPECT_EQ(Save(info), CPictureStore::SaveResult::DiskFull);
    // The query is asked about the event folder, with a trailing slash.
    EXPECT_EQ(strAsked, m_strEvent + "/");
    EXPECT_TRUE(ListTree(m_strEvent).empty());
    // With the check off, the same save goes through.
    EXPECT_EQ(Save(info, false), CPictureStore::SaveResult::Written);

    m_store.SetFreeSpaceQuery([&](const std::string&) -> std::optional<std::uint64_t> { return nSize + 1; });
    // One byte more than the picture is enough.
    EXPECT_EQ(Save(MakeInfo("040123134520", 0, "02")), CPictureStore::SaveResult::Written);
    m_store.SetFreeSpaceQuery([](const std::string&) -> std::optional<std::uint64_t> { return std::nullopt; });
    // When the free space cannot be known, the save is refused as a full disk.
    EXPECT_EQ(Save(MakeInfo("040123134520", 0, "03")), CPictureStore::SaveResult::DiskFull);
}

TEST_F(PictureStoreTest, LevelThatCannotBeMadeFailsTheWrite)
{
    WriteAll(m_strEvent + "/01", "a file where the camera folder belongs");
    // A file where the camera folder goes stops the save at that level.
    EXPECT_EQ(Save(MakeInfo("040123134520", 0, "01")), CPictureStore::SaveResult::NotAFolder);
    EXPECT_EQ(m_store.BadLevel(), m_strEvent + "/01");
    // The file in the way is left as it was.
    EXPECT_EQ(ReadAll(m_strEvent + "/01"), "a file where the camera folder belongs");
    // The event folder itself is made; the folder chosen for it is not.
    CPictureStore missing(m_dir / "no chosen folder/Event");
    const Info info = MakeInfo("040123134520", 1, "01");
    // The event folder's parent is missing and is not made, so the write fails.
    EXPECT_EQ(missing.SavePicture(info.data(), info.size(), m_strSource, false),
              CPictureStore::SaveResult::WriteFailed);
    CPictureStore remade(m_dir / "Remade");
    // With the parent present, the event folder itself is made and the save succeeds.
    EXPECT_EQ(remade.SavePicture(info.data(), info.size(), m_strSource, false), CPictureStore::SaveResult::Written);
}

// A link at any level of the event would send the pictures outside it (and a
// later Delete would leave them there): the save ends at that level instead.
TEST_F(PictureStoreTest, NeverWritesThroughALinkBelowTheChosenFolder)
{
    const std::string strOutside = m_dir / "Outside";
    MakeFolders(strOutside);
    const Info info = MakeInfo("040123134520", 2, "07");
    // The empty level is the event folder itself; the others are its camera, date and second
    // levels.
    const char* const levels[] = {"", "/03", "/03/2004_01_23", "/03/2004_01_23/13/45/20"};
    for (const char* pszLevel : levels) {
        const std::string strLevel = m_strEvent + pszLevel;
        // Each round starts with no event folder, makes the levels above the link and then the
        // link to Outside.
        std::filesystem::remove_all(m_strEvent);
        MakeFolders(std::filesystem::path(strLevel).parent_path().string());
        ASSERT_EQ(::symlink(strOutside.c_str(), strLevel.c_str()), 0) << strLevel;
        CPictureStore store(m_strEvent);
        EXPECT_EQ(store.SavePicture(info.data(), info.size(), m_strSource, false),
                  CPictureStore::SaveResult::NotAFolder) << pszLevel;
        EXPECT_EQ(store.BadLevel(), strLevel);
        // Nothing reached the link's target.
        EXPECT_TRUE(ListTree(strOutside).empty()) << pszLevel;
    }
    // Links in the folder chosen for the event are the operator's path.
    const std::string strChosen = m_dir / "Chosen";
    ASSERT_EQ(::symlink(strOutside.c_str(), strChosen.c_str()), 0);
    CPictureStore viaLink(strChosen + "/Event");
    // A link above the event folder is followed, and the picture lands in its target.
    EXPECT_EQ(viaLink.SavePicture(info.data(), info.size(), m_strSource, false), CPictureStore::SaveResult::Written);
    EXPECT_EQ(ReadAll(strOutside + "/Event/03/2004_01_23/13/45/20/2004012313452007.jpg"), m_strJpeg);
}

TEST(HasDiskSpace, ComparesWithTheFreeSpaceOfTheNearestExistingFolder)
{
    CTempDir dir;
    const auto nFree = CPictureStore::FreeSpace(dir.Path());
    ASSERT_TRUE(nFree.has_value());
    ASSERT_GT(*nFree, 0u);
    // Zero bytes fit and UINT64_MAX does not.
    EXPECT_TRUE(CPictureStore::HasDiskSpace(0, dir.Path()));
    EXPECT_FALSE(CPictureStore::HasDiskSpace(UINT64_MAX, dir.Path()));
    // A folder not made yet is measured on the file system that will hold it.
    EXPECT_TRUE(CPictureStore::HasDiskSpace(0, dir / "not/made/yet"));
    EXPECT_FALSE(CPictureStore::HasDiskSpace(UINT64_MAX, dir / "not/made/yet"));
}
