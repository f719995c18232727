/*
 * Works out picture ages against a reference kept in recorder seconds, and formats ages and camera
 * lists for display.
 */
#include "viewer/pictureage.h"

#include "store/civiltime.h"
#include "store/picturestamp.h"
#include "widgets/resstring.h"

#include <algorithm>

namespace {

constexpr int STRING_SECONDS = 2102; // "%1 s"
constexpr int STRING_MINUTES = 2103; // "%1 min"
constexpr int STRING_HOURS = 2104;   // "%1 h"

constexpr long long MINUTE = 60;
constexpr long long HOUR = 60 * MINUTE;

} // namespace

std::optional<long long> CPictureAge::PictureTime(const std::uint8_t* pInfo, std::size_t nSize)
{
    const std::optional<CPictureStamp> stamp = CPictureStamp::FromInfo(pInfo, nSize);
    if (!stamp)
        return std::nullopt;
    const CCivilTime time {stamp->nYear, stamp->nMonth, stamp->nDay, stamp->nHour, stamp->nMinute, stamp->nSecond};
    if (!time.IsValid())
        return std::nullopt;
    return time.Seconds();
}

void CPictureAge::NotePicture(long long nSeconds)
{
    // Pictures only move the reference forward; only NoteClock can move it back.
    if (!m_reference || nSeconds > *m_reference)
        m_reference = nSeconds;
}

long long CPictureAge::AgeOf(std::optional<long long> taken) const
{
    if (!taken || !m_reference)
        return -1;
    // Example: with reference 1000, a picture taken at 940 is 60 s old, and one stamped 1012 gives
    // 0, not -12.
    return std::max(*m_reference - *taken, 0LL);
}

bool CPictureAge::IsStale(std::optional<long long> taken) const
{
    // An age equal to the threshold is not stale, and an unknown age (-1) never is.
    return m_nThreshold > 0 && AgeOf(taken) > m_nThreshold;
}

QString CPictureAge::AgeText(long long nSeconds)
{
    // Whole units, cut down: 119 s reads as 1 min, 7199 s as 1 h.
    if (nSeconds < MINUTE)
        return ResString(STRING_SECONDS).arg(std::max(nSeconds, 0LL));
    if (nSeconds < HOUR)
        return ResString(STRING_MINUTES).arg(nSeconds / MINUTE);
    return ResString(STRING_HOURS).arg(nSeconds / HOUR);
}

QString CPictureAge::CameraList(const std::vector<int>& cameras)
{
    std::vector<int> sorted = cameras;
    std::sort(sorted.begin(), sorted.end());
    // Sorted and without duplicates so that runs of consecutive cameras can be found; an empty
    // list gives an empty string.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    QString str;
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1)
            ++j;
        if (!str.isEmpty())
            str += QStringLiteral(", ");
        str += QString::number(sorted[i]);
        if (j > i)
            str += (j == i + 1 ? QStringLiteral(", ") : QStringLiteral("-")) + QString::number(sorted[j]);
        i = j + 1;
    }
    return str;
}
