// Differences named as the setting pages name them, in both languages; a
// value outside its list always shows as its number.
#include "settings/settingsdiff.h"
#include "settings/settingtexts.h"
#include "settings/timerrowtext.h"

#include <gtest/gtest.h>

namespace {

// Setting indices the English lines below name: 5 is DISK MODE, 7 PICTURE QUALITY, 9 REC INTERVAL,
// 27 REMAINING TIME and 32 RS232C BAUD RATE.
constexpr int SET_WD = 5, SET_RQ = 7, SET_RI = 9, SET_VG = 27, SET_TR = 32;

// Every setting in its list, every program cancelled.
CSettingsImage Plain()
{
    CSettingsImage image;
    // Zero for every menu index gives a baseline with no difference of its own, so each line
    // Compare reports comes from a change the test makes; PICTURE QUALITY 0, for one, reads LEVEL
    // 5 in English.
    for (int k = 0; k < CCommandTable::MENU_COUNT; ++k)
        image.SetValue(k, 0);
    for (int p = 0; p < TimerProgram::PROGRAM_COUNT; ++p) {
        // Each program is reset and then carries its own index in PROGRAM, so two Plain images
        // match program by program; index p is shown as p + 1, as with "Timer Recording / 5" for
        // Program(4).
        image.Program(p) = TimerProgram {};
        image.Program(p)[TimerProgram::PROGRAM] = p;
    }
    return image;
}

TimerProgram Weekly()
{
    TimerProgram program;
    // The fields are set in order; the English case below shows the line CTimerRowText makes of
    // them.
    program.nField = {4, 2, 0, 0, 0x0A, 9, 0, 17, 30, 2, 1, 1, 0, 1};
    return program;
}

} // namespace

TEST(SettingsDiff, NamesEachDifferenceAsThePagesDo)
{
    const CSettingsImage from = Plain();
    CSettingsImage to = Plain();
    to.SetValue(SET_RQ, 3);
    to.SetValue(SET_RI, 1);
    // Compare still reports a value outside its list, and Line prints it as its bare number, as in
    // "9600 -> 7".
    to.SetValue(SET_TR, 7); // no such baud rate
    to.Program(4) = Weekly();
    // The same four differences are checked in each language; the Japanese lines are built from
    // the string table and value texts, so they follow whatever those tables hold.
    const struct {
        Language lang;
        std::vector<std::string> lines;
    } cases[] = {
        {Language::English,
         {"Recording / PICTURE QUALITY: LEVEL 5 -> LEVEL 2", "Recording / REC INTERVAL: 1/60 SEC -> 1/30 SEC",
          "Communication Setup / RS232C BAUD RATE: 9600 -> 7",
          "Timer Recording / 5: (none) -> -M-W--- 09:00~17:30 LEVEL 3 ON 1/30 1 2"}},
        {Language::Japanese,
         {std::string(CStringTable::Load(118, Language::Japanese)) + " / 画質: " + std::string(CStringTable::Load(206, Language::Japanese))
              + " -> " + std::string(CStringTable::Load(212, Language::Japanese)),
          std::string(CStringTable::Load(118, Language::Japanese)) + " / 録画間隔: "
              + CSettingTexts::ValueText(SET_RI, 0, Language::Japanese) + " -> " + CSettingTexts::ValueText(SET_RI, 1, Language::Japanese),
          std::string(CStringTable::Load(123, Language::Japanese)) + " / RS232C ボーレート: 9600 -> 7",
          std::string(CStringTable::Load(119, Language::Japanese)) + " / 5: (なし) -> "
              + CTimerRowText::Line(Weekly(), Language::Japanese)}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        // The order is checked too: the expected lines run Recording, Recording, Communication
        // Setup, Timer Recording.
        for (const CSettingDifference& d : CSettingsDiff::Compare(from, to, c.lang))
            lines.push_back(CSettingsDiff::Line(d));
        EXPECT_EQ(lines, c.lines);
    }
    // An image against itself gives nothing, even with the out-of-list baud rate it holds.
    EXPECT_TRUE(CSettingsDiff::Compare(to, to, Language::English).empty());
}

// The remaining-time list follows each image's own disk mode, and a value
// outside what the pages offer is named.
TEST(SettingsDiff, ListsDependOnTheImageAndOutOfListValuesAreNamed)
{
    CSettingsImage normal = Plain();
    normal.SetValue(SET_VG, 1); // DISP
    CSettingsImage mirroring = normal;
    mirroring.SetValue(SET_WD, 1);
    mirroring.SetValue(SET_VG, 3); // HDD-A, only with mirroring disks
    // Each side's value is named from its own image's list, so HDD-A is named on the mirroring
    // side although a normal-mode list lacks it.
    std::vector<std::string> lines;
    for (const CSettingDifference& d : CSettingsDiff::Compare(normal, mirroring, Language::English))
        lines.push_back(CSettingsDiff::Line(d));
    EXPECT_EQ(lines, (std::vector<std::string> {"Disk Setup / DISK MODE: NORMAL -> MIRRORING",
                                                "Display / REMAINING TIME: DISP -> HDD-A"}));
    // With mirroring on, REMAINING TIME 3 is in its list, so nothing is reported.
    EXPECT_TRUE(CSettingsDiff::OutOfList(mirroring, Language::English).empty());
    normal.SetValue(SET_VG, 3);
    normal.SetValue(SET_RQ, 256);
    normal.Program(2) = Weekly();
    normal.Program(2)[TimerProgram::WEEKDAYS] = 200;
    normal.Program(2)[TimerProgram::INTERVAL] = 15;
    // With disk mode back at normal, REMAINING TIME 3 falls outside its list, like RQ 256; the
    // out-of-list fields of program index 2 (shown as 3) appear as bare numbers in its line.
    EXPECT_EQ(CSettingsDiff::OutOfList(normal, Language::English),
              (std::vector<std::string> {"Recording / PICTURE QUALITY: 256", "Display / REMAINING TIME: 3",
                                         "Timer Recording / 3: #2/0/0/200 09:00~17:30 LEVEL 3 ON 15 1 2"}));
}
