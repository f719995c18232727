// Two settings images (a settings file, or a recorder read whole as Download
// reads it) compared setting by setting and timer program by timer program,
// each difference named as the pages name it: the tab's caption, the
// setting's caption (a program's number) and both values as the page's list
// shows them, e.g. "Recording / PICTURE QUALITY: LEVEL 3 -> LEVEL 4" or
// "Timer Recording / 5: -M-W--- 09:00~17:30 LEVEL 3 ON 1/30 1 1 -> (none)".
// A value outside its list shows as its number, never as a wrong item.
#pragma once

#include "link/settingsimage.h"
#include "pageselection.h"
#include "platform/stringtable.h"

#include <string>
#include <vector>

struct CSettingDifference {
    int nPage = -1;     // the tab, 0..7
    int k = -1;         // the setting, or -1 for a timer program
    int nProgram = -1;  // the timer program (0..9), or -1 for a setting
    std::string strPage;
    std::string strSetting;
    std::string strFrom;
    std::string strTo;
};

class CSettingsDiff {
public:
    // What changes from from to to, in tab order, then the programs.
    static std::vector<CSettingDifference> Compare(const CSettingsImage& from, const CSettingsImage& to, Language lang);
    // "PAGE / SETTING: FROM -> TO".
    static std::string Line(const CSettingDifference& difference);
    // The settings and programs of an image holding a value outside what the
    // pages offer ("PAGE / SETTING: VALUE", the value as its number or as the
    // program's line); empty when every value is one of its list. Only the
    // pages chosen are looked at.
    static std::vector<std::string> OutOfList(const CSettingsImage& image, Language lang,
                                              const CPageSelection& pages = CPageSelection());
    // Whether the image's disk mode is mirroring (the remaining-time list
    // depends on it).
    static bool Mirroring(const CSettingsImage& image);
};
