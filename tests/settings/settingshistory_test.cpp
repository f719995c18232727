// Every recorder's settings history: never overwritten, bounded with the
// newest before-upload copy kept, and named so no name leaves its folder.
#include "fixtures/tempdir.h"
#include "settings/settingshistory.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(SettingsHistory, FolderNamesStayInsideTheHistory)
{
    const struct {
        const char* pszName;
        const char* pszIP;
        const char* pszFolder;
    } cases[] = {
        {"Gate", "10.0.0.7", "Gate (10.0.0.7 8001)"},
        {"", "10.0.0.7", "10.0.0.7 8001"},
        {"../../etc", "1.2.3.4", "_.._.._etc (1.2.3.4 8001)"},
        {".hidden", "1.2.3.4", "_.hidden (1.2.3.4 8001)"},
        {"a/b\\c:d*e?f\"g<h>i|j", "1.2.3.4", "a_b_c_d_e_f_g_h_i_j (1.2.3.4 8001)"},
        {"line\nbreak", "1.2.3.4", "line_break (1.2.3.4 8001)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSettingsHistory::FolderName(c.pszName, c.pszIP, 8001), c.pszFolder) << c.pszName;
}

TEST(SettingsHistory, CopiesAreNeverOverwrittenAndTheNewestBeforeUploadStays)
{
    CTempDir dir;
    // Copies go under dir in settings-history/<FolderName>, as the prefix check below shows.
    CSettingsHistory history(dir.Path(), "Gate", "10.0.0.7", 8001);
    CSettingsImage image;
    image.SetValue(7, 1);
    // Keep returns the path of the new copy; an empty string means no copy was made.
    const std::string strBefore = history.Keep(image, CSettingsHistory::Kind::BeforeUpload);
    ASSERT_FALSE(strBefore.empty());
    EXPECT_EQ(strBefore.rfind(dir / "settings-history/Gate (10.0.0.7 8001)/", 0), 0u);
    // Many copies within a second or two: each its own file, the oldest go,
    // the before-upload copy stays.
    std::vector<std::string> kept;
    // MAX_COPIES + 5 downloads push past the bound within a second or two; values repeat every
    // five, so equal contents still get files of their own.
    for (int i = 0; i < CSettingsHistory::MAX_COPIES + 5; ++i) {
        image.SetValue(7, i % 5);
        kept.push_back(history.Keep(image, CSettingsHistory::Kind::Download));
        ASSERT_FALSE(kept.back().empty()) << i;
    }
    const std::vector<std::string> copies = history.List();
    // The bound counts the before-upload copy: the oldest downloads go, kept.front() among them,
    // while strBefore stays.
    EXPECT_EQ(copies.size(), static_cast<std::size_t>(CSettingsHistory::MAX_COPIES));
    EXPECT_NE(std::find(copies.begin(), copies.end(), strBefore), copies.end());
    EXPECT_TRUE(std::filesystem::exists(kept.back()));
    EXPECT_FALSE(std::filesystem::exists(kept.front()));
    CSettingsImage last;
    ASSERT_TRUE(last.Decode(ReadAll(kept.back())));
    // The last copy was kept at i = MAX_COPIES + 4, so it holds (MAX_COPIES + 4) % 5.
    EXPECT_EQ(last.GetValue(7), (CSettingsHistory::MAX_COPIES + 4) % 5);
}
