// The recorder's menu settings as the setting pages name them: the tab each
// one is on, the caption beside it and the items of its list, whose
// zero-based position is the setting's value, in both languages. Plain C++,
// so that the pages, the settings difference and vx2200ctl name settings the
// same way; the texts the string table carries (the tab captions, the
// interval list, the levels, OFF and ON, HIDE and DISP, the remaining-time
// choices) come from it.
#pragma once

#include "platform/stringtable.h"

#include <string>
#include <vector>

class CSettingTexts {
public:
    static constexpr int INTERVAL_COUNT = 15;      // REC INTERVAL
    static constexpr int ALARM_INTERVAL_COUNT = 8; // the alarm's REC INTERVAL: its first eight
    static constexpr int PAGE_COUNT = 8;           // the tabs that hold settings: 0..7
    static constexpr int TIMER_PAGE = 4;           // "Timer Recording": the ten programs
    static constexpr int SETTING_DISK_MODE = 5;    // WD: 1 is mirroring

    // The tab (0..7) that shows setting k; -1 for the clock, the timer
    // program and anything else.
    static int PageOf(int k);
    // The tab's caption from the string table ("Recording").
    static std::string PageCaption(int nPage, Language lang);
    // A tab's name for scripts: play, time, disk, recording, timer, alarm,
    // display, communication; nullptr outside 0..7.
    static const char* PageKey(int nPage);
    // The tab a script's name stands for; -1 for none.
    static int PageOfKey(const std::string& strKey);

    // The caption beside setting k's combo box; empty where there is none.
    static std::string Caption(int k, Language lang);
    // The list of setting k; empty for the clock (2), the timer program (11)
    // and any other k. The remaining-time list depends on the disk mode.
    static std::vector<std::string> Items(int k, Language lang, bool bMirroring = false);
    // The first nCount texts of the recording interval list (string table 328
    // to 346 without 329, 331 and 333), leading spaces as they stand.
    static std::vector<std::string> IntervalItems(int nCount, Language lang);
    // HIDE, MAX, MIN, HDD-A, HDD-B with mirroring disks, otherwise HIDE and DISP.
    static std::vector<std::string> RemainingTimeItems(bool bMirroring, Language lang);

    // Whether nValue is an item of setting k's list.
    static bool InList(int k, int nValue, bool bMirroring = false);
    // The value as the page's list shows it (without leading spaces); the
    // number itself when it is outside the list, never another item.
    static std::string ValueText(int k, int nValue, Language lang, bool bMirroring = false);
};
