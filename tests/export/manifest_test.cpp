#include "export/manifest.h"

#include <gtest/gtest.h>

namespace {

const std::string HASH(64, 'a');

} // namespace

TEST(Manifest, FormatsSortedAndReadsBack)
{
    const std::vector<CManifest::Line> lines {{HASH, "pictures/01/x.jpg"}, {std::string(64, 'b'), "camera-01.mkv"}};
    const std::string strText = CManifest::Format(lines);
    EXPECT_EQ(strText, std::string(64, 'b') + "  camera-01.mkv\n" + HASH + "  pictures/01/x.jpg\n");
    std::string strError;
    const auto read = CManifest::Parse(strText, strError);
    ASSERT_TRUE(read.has_value()) << strError;
    EXPECT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[1], lines[0]);
}

// Any unsound line makes the whole manifest unreadable, so nothing outside
// the bundle is ever named by it.
TEST(Manifest, TrustsNoLine)
{
    const char* const bad[] = {
        "/etc/passwd",           // absolute
        "../outside.jpg",        // leaves the bundle
        "pictures/../../x",      // likewise, further in
        "pictures//x.jpg",       // an empty component
        "pictures/./x.jpg",
        "pictures/x.jpg/",       // a folder, no file
        "pictures\\x.jpg",       // another separator
        "pic\ttures",            // a control character
        "",
    };
    for (const char* pszPath : bad) {
        std::string strError;
        EXPECT_FALSE(CManifest::Parse(HASH + "  " + pszPath + "\n", strError).has_value()) << pszPath;
        EXPECT_FALSE(strError.empty());
    }
    const std::string shapes[] = {
        std::string(63, 'a') + "  x\n",           // a short hash
        std::string(64, 'A') + "  x\n",           // upper case is not what sha256sum writes
        HASH + " x\n",                            // one space
        HASH + "  x",                             // no line end
        HASH + "  x\n" + HASH + "  x\n",          // a file twice
    };
    for (const std::string& strText : shapes) {
        std::string strError;
        EXPECT_FALSE(CManifest::Parse(strText, strError).has_value()) << strText;
    }
    std::string strError;
    EXPECT_TRUE(CManifest::Parse("", strError).has_value());
    // Names that only begin or end with dots are files like any other.
    for (const char* pszPath : {"..notes", "pictures/..x.jpg", "x..", "pictures/.hidden"})
        EXPECT_TRUE(CManifest::Parse(HASH + "  " + pszPath + "\n", strError).has_value()) << pszPath << ": " << strError;
}
