// A timer program as the Timer Recording tab shows it in its table: the
// date (a date, the weekday letters, or dashes for a cancelled program), the
// recording window, the picture quality, audio, interval and the two
// patterns. A value outside its list shows an empty cell, never a wrong item.
// Plain C++, shared by the tab, the settings difference and vx2200ctl.
#pragma once

#include "link/timerprogram.h"
#include "platform/stringtable.h"

#include <array>
#include <string>

class CTimerRowText {
public:
    enum Cell {
        CELL_DATE,
        CELL_START_HOUR,
        CELL_START_MINUTE,
        CELL_END_HOUR,
        CELL_END_MINUTE,
        CELL_QUALITY,
        CELL_AUDIO,
        CELL_INTERVAL,
        CELL_PATTERN,
        CELL_MOTION,
        CELL_COUNT
    };
    using Row = std::array<std::string, CELL_COUNT>;
    static constexpr int IDS_NO_WEEKDAY = 235;

    // The recorder's date, for the year of a dated program; a year of 0 shows
    // a dated program without its year.
    struct Clock {
        int nYear = 0;
        int nMonth = 1;
        int nDay = 1;
    };

    static Row Cells(const TimerProgram& program, const Clock& clock, Language lang);
    // The row on one line, as a difference names it:
    // "-M-W--- 09:00~17:30 LEVEL 3 ON 1/30 1 1"; "(none)" for a cancelled
    // program. An empty cell shows the field's number.
    static std::string Line(const TimerProgram& program, Language lang);
    // Whether every field the table shows holds a value of its list.
    static bool InList(const TimerProgram& program);

    // The year of a program for nMonth/nDay: the clock's year, or the next
    // one when month * 256 + day comes before the clock's.
    static int ProgramYear(const Clock& clock, int nMonth, int nDay);
    // The string ids of the weekday letters, Sunday (0) to Saturday (6); 0
    // for any other day.
    static int WeekdayLetterIdOf(int nWeekday);
};
