#include "fixtures/tempdir.h"
#include "platform/codepage.h"
#include "platform/rawsetting.h"

#include <gtest/gtest.h>

// Names as the Windows program stored them are shown decoded: UTF-8 as it is,
// code page 932 converted, anything else with replacement characters.
TEST(CodePage, StoredNamesAreShownDecoded)
{
    const struct {
        const char* pszCase;
        std::string strStored;
        std::string strShown;
    } cases[] = {
        {"ASCII", "Gate", "Gate"},
        {"UTF-8", "表門", "表門"},
        {"code page 932, a backslash byte inside a character", "\x95\x5C\x96\xE5", "表門"},
        {"half-width katakana", "\xB6\xD2\xD7", "ｶﾒﾗ"},
        {"Microsoft's extensions (circled one)", "\x87\x40", "①"},
        {"neither", "A\xFF\x81", "A\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a lead byte at the end", "Gate\x95", "Gate\xEF\xBF\xBD"},
        {"empty", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCodePage::Display(c.strStored), c.strShown) << c.pszCase;
    EXPECT_TRUE(CCodePage::IsUtf8("表門"));
    EXPECT_FALSE(CCodePage::IsUtf8("\x95\x5C"));
    EXPECT_FALSE(CCodePage::FromCp932("\xFF").has_value());
    EXPECT_EQ(CCodePage::Utf8Lossy(std::string(3000, '\xFF')).size(), 9000u);
}

// A value with Windows paths is read as the operator wrote it: Qt's reader
// would take the backslashes for escapes and the semicolon for a comment.
TEST(RawSetting, ValuesAreReadLiterally)
{
    CTempDir dir;
    WriteAll(dir / "a.conf", "[Other]\nWindowsPathMap=wrong\n"
                             "[Setting]\r\nProgDir=/x/\r\n  WindowsPathMap = C:\\Program Files\\VX2200NET\\=/home/op/;D:\\=/d/  \r\n"
                             "[Quoted]\nWindowsPathMap=\"C:\\\\A\\\\=/a/;B:\\\\=\\\"/b/\\\"\"\n");
    EXPECT_EQ(ReadRawSetting(dir / "a.conf", "Setting", "WindowsPathMap"),
              std::optional<std::string>("C:\\Program Files\\VX2200NET\\=/home/op/;D:\\=/d/"));
    EXPECT_EQ(ReadRawSetting(dir / "a.conf", "Quoted", "WindowsPathMap"),
              std::optional<std::string>("C:\\A\\=/a/;B:\\=\"/b/\""));
    EXPECT_FALSE(ReadRawSetting(dir / "a.conf", "Setting", "Missing").has_value());
    EXPECT_FALSE(ReadRawSetting(dir / "none.conf", "Setting", "ProgDir").has_value());
}
