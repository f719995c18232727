/*
 * Turns a TimerProgram's fields into the ten text cells of a table row, then uses those cells to
 * judge whether a program holds only listed values and to build its one-line form. Cells does all
 * the formatting: InList and Line both call it with an empty Clock and test which cells came back
 * empty, because a field outside its list yields an empty cell. A cancelled program skips all of
 * this in each of the three, giving fixed dashes, true, or "(none)".
 */
#include "settings/timerrowtext.h"

#include <cstdio>

namespace {

// String ids passed to CStringTable::Load, indexed by the QUALITY field value 0 to 4.
constexpr int kQualityIds[] = {206, 208, 210, 212, 214}; // LEVEL 5 .. LEVEL 1
constexpr int IDS_OFF = 216;
constexpr int IDS_ON = 218;
// Indexed by the INTERVAL field; the leading spaces pad each item to four characters for the
// table, and Line strips them again through Trimmed.
constexpr const char* kIntervals[] = {"1/60", "1/30", "1/15", "1/10", " 1/5", " 1/3", " 1/2", "   1",
                                      "   2", "   3", "   5", "  10", "  20", "  30", "  60"};
constexpr const char* kPatterns[] = {" 1", " 2"};
// Indexed by weekday 0 to 6, matching bit n of the WEEKDAYS mask.
constexpr int kWeekdayLetters[7] = {220, 223, 225, 227, 229, 231, 233}; // Sunday .. Saturday
constexpr int MODE_CANCEL = 0;
constexpr int MODE_DATED = 1;
constexpr int MODE_WEEKLY = 2;
constexpr int WEEKDAYS = 7;

// Zero-pads to two digits: 5 gives "05" and 23 gives "23"; wider numbers are kept whole.
std::string Two(int n)
{
    char szText[16];
    std::snprintf(szText, sizeof szText, "%02d", n);
    return szText;
}

// An item of a list by its value; nullptr outside the list.
template <typename T, std::size_t N>
const T* ItemOf(const T (&items)[N], int nValue)
{
    // Negatives are rejected before the cast, so -1 cannot wrap to a huge size_t index.
    return nValue >= 0 && static_cast<std::size_t>(nValue) < N ? &items[nValue] : nullptr;
}

std::string TimeCell(int nValue, int nMax)
{
    // Accepts 0 through nMax inclusive, so hours 0..23 and minutes 0..59; 24 or -1 gives an empty
    // cell.
    return nValue >= 0 && nValue <= nMax ? Two(nValue) : std::string();
}

std::string DatedCell(const TimerProgram& program, const CTimerRowText::Clock& clock, Language lang)
{
    const int nMonth = program[TimerProgram::MONTH];
    const int nDay = program[TimerProgram::DAY];
    // Either value out of range empties the whole date cell, and DateInList then reads that as not
    // listed.
    if (nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31)
        return std::string();
    const std::string strSeparator = " / ";
    const std::string strMonthDay = Two(nMonth) + strSeparator + Two(nDay);
    // A zero year, which InList and Line pass through Clock {}, leaves the year off entirely.
    if (clock.nYear == 0)
        return strMonthDay;
    const std::string strYear = std::to_string(CTimerRowText::ProgramYear(clock, nMonth, nDay));
    // Japanese puts the year first, "Y / MM / DD"; other languages put it last.
    return lang == Language::Japanese ? strYear + strSeparator + strMonthDay : strMonthDay + strSeparator + strYear;
}

std::string WeeklyCell(int nMask, Language lang)
{
    std::string str;
    // One string per weekday from Sunday: the letter when its bit is set, IDS_NO_WEEKDAY when not,
    // so the cell is never empty. Mask 0x22 gives the Monday and Friday letters.
    for (int nWeekday = 0; nWeekday < WEEKDAYS; ++nWeekday)
        str += CStringTable::Load((nMask >> nWeekday) & 1 ? kWeekdayLetters[nWeekday] : CTimerRowText::IDS_NO_WEEKDAY,
                                  lang);
    return str;
}

std::string Trimmed(const std::string& strText)
{
    const std::size_t nFirst = strText.find_first_not_of(' ');
    // Strips spaces at both ends only: "   1" gives "1", and a string of nothing but spaces gives
    // an empty string.
    return nFirst == std::string::npos ? std::string() : strText.substr(nFirst, strText.find_last_not_of(' ') - nFirst + 1);
}

} // namespace

int CTimerRowText::ProgramYear(const Clock& clock, int nMonth, int nDay)
{
    // A day never reaches 256, so month * 256 + day orders dates by month, then day. With the
    // clock on 12/20, a program for 1/5 compares 261 against 3092 and falls in the next year; one
    // for 12/20 itself stays in the clock's year.
    return nMonth * 256 + nDay < clock.nMonth * 256 + clock.nDay ? clock.nYear + 1 : clock.nYear;
}

int CTimerRowText::WeekdayLetterIdOf(int nWeekday)
{
    return nWeekday >= 0 && nWeekday < WEEKDAYS ? kWeekdayLetters[nWeekday] : 0;
}

CTimerRowText::Row CTimerRowText::Cells(const TimerProgram& p, const Clock& clock, Language lang)
{
    Row row;
    const int nMode = p[TimerProgram::MODE];
    // A cancelled program shows only dashes, and no other field is read, so their values never
    // matter.
    if (nMode == MODE_CANCEL) {
        row[CELL_DATE] = "---- / -- / --";
        for (int c = CELL_START_HOUR; c <= CELL_END_MINUTE; ++c)
            row[static_cast<std::size_t>(c)] = "--";
        for (int c = CELL_QUALITY; c <= CELL_MOTION; ++c)
            row[static_cast<std::size_t>(c)] = "-";
        return row;
    }
    const int* pQuality = ItemOf(kQualityIds, p[TimerProgram::QUALITY]);
    row[CELL_QUALITY] = pQuality ? std::string(CStringTable::Load(*pQuality, lang)) : std::string();
    const int nAudio = p[TimerProgram::AUDIO];
    // Only 0 and 1 are listed: 1 loads IDS_ON, 0 loads IDS_OFF, and anything else leaves the cell
    // empty.
    row[CELL_AUDIO] = nAudio == 0 || nAudio == 1 ? std::string(CStringTable::Load(nAudio ? IDS_ON : IDS_OFF, lang))
                                                  : std::string();
    // Maps a null item from ItemOf to an empty cell.
    const auto Text = [](const char* const* ppsz) { return ppsz ? std::string(*ppsz) : std::string(); };
    row[CELL_INTERVAL] = Text(ItemOf(kIntervals, p[TimerProgram::INTERVAL]));
    row[CELL_PATTERN] = Text(ItemOf(kPatterns, p[TimerProgram::REC_PATTERN]));
    // The motion pattern shares the recording pattern's list.
    row[CELL_MOTION] = Text(ItemOf(kPatterns, p[TimerProgram::MOTION_PATTERN]));
    row[CELL_START_HOUR] = TimeCell(p[TimerProgram::START_HOUR], 23);
    row[CELL_START_MINUTE] = TimeCell(p[TimerProgram::START_MINUTE], 59);
    row[CELL_END_HOUR] = TimeCell(p[TimerProgram::END_HOUR], 23);
    row[CELL_END_MINUTE] = TimeCell(p[TimerProgram::END_MINUTE], 59);
    // A mode other than cancel, dated or weekly leaves the date cell empty while the other cells
    // are still filled.
    if (nMode == MODE_DATED)
        row[CELL_DATE] = DatedCell(p, clock, lang);
    else if (nMode == MODE_WEEKLY)
        row[CELL_DATE] = WeeklyCell(p[TimerProgram::WEEKDAYS], lang);
    return row;
}

namespace {

// Whether the date cell shows what the program holds: a real month and day,
// or weekdays of Sunday to Saturday only.
bool DateInList(const TimerProgram& p, const CTimerRowText::Row& row)
{
    const int nMode = p[TimerProgram::MODE];
    if (nMode == MODE_WEEKLY)
        return p[TimerProgram::WEEKDAYS] >= 0 && p[TimerProgram::WEEKDAYS] < (1 << WEEKDAYS);
    // For a dated program, an empty cell means DatedCell rejected the month or the day.
    return nMode == MODE_DATED && !row[CTimerRowText::CELL_DATE].empty();
}

} // namespace

bool CTimerRowText::InList(const TimerProgram& p)
{
    if (p[TimerProgram::MODE] == MODE_CANCEL)
        return true;
    // Only emptiness is tested, so the language does not matter, and a zero-year Clock keeps the
    // year calculation out of the date.
    const Row row = Cells(p, Clock {}, Language::English);
    const bool bDate = DateInList(p, row);
    // The date cell is skipped here; DateInList judges it instead.
    for (int c = CELL_START_HOUR; c < CELL_COUNT; ++c) {
        if (row[static_cast<std::size_t>(c)].empty())
            return false;
    }
    return bDate;
}

std::string CTimerRowText::Line(const TimerProgram& p, Language lang)
{
    if (p[TimerProgram::MODE] == MODE_CANCEL)
        return lang == Language::Japanese ? "(なし)" : "(none)";
    const Row row = Cells(p, Clock {}, lang);
    // An empty cell shows the number the field holds.
    static constexpr TimerProgram::Field kFields[CELL_COUNT] = {
        TimerProgram::MODE,         TimerProgram::START_HOUR, TimerProgram::START_MINUTE, TimerProgram::END_HOUR,
        TimerProgram::END_MINUTE,   TimerProgram::QUALITY,    TimerProgram::AUDIO,        TimerProgram::INTERVAL,
        TimerProgram::REC_PATTERN,  TimerProgram::MOTION_PATTERN};
    std::array<std::string, CELL_COUNT> cell;
    for (int c = 0; c < CELL_COUNT; ++c) {
        const std::string& strText = row[static_cast<std::size_t>(c)];
        // Listed cells are trimmed of their padding; an empty one shows the raw field value, so a
        // quality of 9 prints as "9".
        cell[static_cast<std::size_t>(c)] = strText.empty() ? std::to_string(p[kFields[c]]) : Trimmed(strText);
    }
    // An unlisted date is replaced by every date field in raw form, as "#mode/month/day/weekdays";
    // a dated program with month 13 gives "#1/13/5/0".
    if (!DateInList(p, row))
        cell[CELL_DATE] = "#" + std::to_string(p[TimerProgram::MODE]) + "/" + std::to_string(p[TimerProgram::MONTH]) + "/"
                        + std::to_string(p[TimerProgram::DAY]) + "/" + std::to_string(p[TimerProgram::WEEKDAYS]);
    // Joins the cells in table order, with ':' between hour and minute and '~' between start and
    // end.
    return cell[CELL_DATE] + " " + cell[CELL_START_HOUR] + ":" + cell[CELL_START_MINUTE] + "~" + cell[CELL_END_HOUR]
         + ":" + cell[CELL_END_MINUTE] + " " + cell[CELL_QUALITY] + " " + cell[CELL_AUDIO] + " " + cell[CELL_INTERVAL]
         + " " + cell[CELL_PATTERN] + " " + cell[CELL_MOTION];
}
