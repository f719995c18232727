/*
 * Sorts a health's reasons into red, amber and the rest, and derives the verdict from them. The
 * value checks on clock and status add their own reasons, which come before the reasons the check
 * stored.
 */
#include "sweep/healthverdict.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool IsRedReason(int nId)
{
    // The range BAD_ADDRESS..CLOCK_YEAR relies on those ids being consecutive in the enum.
    return (nId >= CHealthReason::BAD_ADDRESS && nId <= CHealthReason::CLOCK_YEAR) || nId == CHealthReason::DISK
        || nId == CHealthReason::NEW_FAILURES;
}

// The amber reasons the check itself adds: reads that failed.
bool IsAmberReason(int nId)
{
    return nId >= CHealthReason::STATUS_NOT_READ && nId <= CHealthReason::PICTURE_RECORD_BAD;
}

void JudgeStatus(const CRecorderHealth& h, std::vector<CHealthReason>& red, std::vector<CHealthReason>& amber)
{
    if (!h.status)
        return;
    const std::array<int, 4>& s = *h.status;
    if (s[3] != 0)
        red.push_back({CHealthReason::DISK, {std::to_string(s[3])}});
    // Not recording is put down to power when power is 0. Picture age is judged only while
    // recording: 61 s gives PICTURE_OLD and 60 s does not.
    if (s[2] == 0)
        amber.push_back({s[0] == 0 ? CHealthReason::SWITCHED_OFF : CHealthReason::NOT_RECORDING, {}});
    else if (h.pictureAge && *h.pictureAge > CHealthVerdict::PICTURE_AGE_LIMIT_S)
        amber.push_back({CHealthReason::PICTURE_OLD, {std::to_string(*h.pictureAge)}});
}

} // namespace

void CHealthVerdict::Judge(CRecorderHealth& h)
{
    // What the recorder's values say comes before what could not be read.
    std::vector<CHealthReason> red, amber, unread, rest;
    if (h.bReachable) {
        // Offsets of +75 and -75 give CLOCK_FAST and CLOCK_SLOW, both with "75"; an offset of
        // exactly 60 passes.
        if (h.clockOffset && std::llabs(*h.clockOffset) > CLOCK_TOLERANCE_S)
            amber.push_back({*h.clockOffset > 0 ? CHealthReason::CLOCK_FAST : CHealthReason::CLOCK_SLOW,
                             {std::to_string(std::llabs(*h.clockOffset))}});
        JudgeStatus(h, red, amber);
    }
    for (const CHealthReason& r : h.reasons)
        (IsRedReason(r.nId) ? red : IsAmberReason(r.nId) ? unread : rest).push_back(r);
    amber.insert(amber.end(), unread.begin(), unread.end());
    // An unreachable recorder is red whatever its reasons.
    h.verdict = !red.empty() || !h.bReachable ? CRecorderHealth::RED
              : !amber.empty()                 ? CRecorderHealth::AMBER
                                               : CRecorderHealth::GREEN;
    h.reasons = red;
    h.reasons.insert(h.reasons.end(), amber.begin(), amber.end());
    h.reasons.insert(h.reasons.end(), rest.begin(), rest.end());
}
