// Test main for the viewer on two screens: Qt's offscreen platform told by its
// configuration file to show a screen of 1024 x 768 and, right of it, one of
// 1920 x 1080; one QApplication for all tests.
#include "fixtures/tempdir.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    const CTempDir dir;
    const std::string strConfig = dir / "screens.json";
    WriteAll(strConfig,
             R"({"screens": [)"
             R"({"name": "Left", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},)"
             R"({"name": "Right", "x": 1024, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1})"
             R"(]})");
    ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + strConfig).c_str(), 1);
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
