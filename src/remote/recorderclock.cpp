/*
 * Static helpers over the recorder's clock: Read fetches the current date through the control
 * link, IsLeapYear and DaysInMonth give the calendar's sizes, and the program-year and
 * weekday-letter lookups hand their work to CTimerRowText with the clock's date.
 */
#include "remote/recorderclock.h"

#include "link/vx2200ctrl.h"
#include "settings/timerrowtext.h"

#include <QDate>

namespace {
constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
} // namespace

bool CRecorderClock::Read(CVX2200Ctrl* pCtrl, Date& date)
{
    date = Date {};
    int nYear = 0, nMonth = 0, nDay = 0, nHour = 0, nMinute = 0, nSecond = 0;
    // The date was reset just above, so a missing control or a failed read returns false with
    // Date's defaults in place.
    if (!pCtrl || pCtrl->GetDateTime(nYear, nMonth, nDay, nHour, nMinute, nSecond) != CVX2200Ctrl::STATUS_OK)
        return false;
    date = {nYear, nMonth, nDay};
    return true;
}

int CRecorderClock::ProgramYear(const Date& clock, int nMonth, int nDay)
{
    return CTimerRowText::ProgramYear({clock.nYear, clock.nMonth, clock.nDay}, nMonth, nDay);
}

bool CRecorderClock::IsLeapYear(int nYear)
{
    return (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
}

int CRecorderClock::DaysInMonth(int nYear, int nMonth)
{
    if (nMonth < 1 || nMonth > 12)
        return 0;
    // For example, 2024 gives February 29 days, while 1900 (divisible by 100 but not by 400) gives
    // 28.
    return nMonth == 2 && IsLeapYear(nYear) ? 29 : kDays[nMonth - 1];
}

int CRecorderClock::WeekdayLetterIdOf(int nWeekday)
{
    return CTimerRowText::WeekdayLetterIdOf(nWeekday);
}

int CRecorderClock::WeekdayLetterId(int nYear, int nMonth, int nDay)
{
    const QDate date(nYear, nMonth, nDay);
    if (!date.isValid())
        return 0;
    // Qt numbers the weekdays Monday 1 to Sunday 7; taking the remainder by 7 turns Sunday into 0,
    // so the letters run 0..6 from Sunday to Saturday.
    return WeekdayLetterIdOf(date.dayOfWeek() % 7); // Qt counts Monday 1 .. Sunday 7
}
