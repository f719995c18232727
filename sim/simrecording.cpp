/*
 * Models the recorded pictures as a list of segments, each a run at one interval from nBeginMs,
 * all numbered by one global index in which a segment's nFirst counts the pictures before it. Only
 * the last segment can be open; it ends just after the clock m_nNowMs, and Sync and ClockChanged
 * close and open segments as the clock and the recording state change. Lookups find a picture's
 * segment by binary search over nFirst and derive its camera, time and frame from its index. Lost
 * cameras keep their places in the index, and TakenFrom passes over them.
 */
#include "sim/simrecording.h"

#include <algorithm>
#include <optional>

namespace {

// Rounds toward minus infinity: FloorTo(1500, 1000) is 1000, and FloorTo(-1500, 1000) is -2000.
long long FloorTo(long long n, long long nUnit)
{
    const long long q = n / nUnit;
    return (n % nUnit != 0 && n < 0 ? q - 1 : q) * nUnit;
}

long long CeilDiv(long long n, long long d)
{
    // Ceiling division, and 0 for n <= 0: CeilDiv(1000, 333) is 4.
    return n <= 0 ? 0 : (n + d - 1) / d;
}

} // namespace

CSimRecording::CSimRecording(int nCameras, long long nBeginMs, long long nEndMs, int nIntervalMs)
    : m_nCameras(std::clamp(nCameras, 1, 16)), m_nNowMs(nEndMs)
{
    Segment seg;
    seg.nBeginMs = nBeginMs;
    seg.nEndMs = std::max(nBeginMs, nEndMs);
    seg.nIntervalMs = std::max(nIntervalMs, 1);
    m_segments.push_back(seg);
}

void CSimRecording::Open(long long nBeginMs, int nIntervalMs)
{
    Segment seg;
    seg.nBeginMs = nBeginMs;
    seg.nIntervalMs = std::max(nIntervalMs, 1);
    seg.nFirst = Count();
    seg.bOpen = true;
    m_segments.push_back(seg);
}

void CSimRecording::Sync(long long nNowMs, bool bRecording, int nIntervalMs)
{
    Segment& last = m_segments.back();
    if (last.bOpen) {
        std::optional<long long> end;
        // With interval 1000 from 0 and now 5000, a stop ends at 5001 and keeps the 6 pictures
        // 0..5000. An interval change ends at 5000, keeping 5 and leaving 5000 to the new segment.
        if (nNowMs < m_nNowMs)
            end = m_nNowMs + 1; // the clock went back: what was recorded stays
        else if (!bRecording)
            end = nNowMs + 1; // the picture of this moment is kept
        else if (last.nIntervalMs != std::max(nIntervalMs, 1))
            end = nNowMs; // the new recording takes this moment
        if (end) {
            last.nEndMs = *end;
            last.bOpen = false;
        }
    }
    m_nNowMs = nNowMs;
    // This also reopens recording after the clock has gone back while recording.
    if (bRecording && !m_segments.back().bOpen)
        Open(nNowMs, nIntervalMs);
}

void CSimRecording::ClockChanged(long long nOldNowMs, long long nNewNowMs)
{
    Segment& last = m_segments.back();
    const bool bWasOpen = last.bOpen;
    const int nInterval = last.nIntervalMs;
    if (bWasOpen) {
        // Closed just past the later of the two clocks, so the count does not shrink, then
        // reopened at the new time with the same interval.
        last.nEndMs = std::max(nOldNowMs, m_nNowMs) + 1;
        last.bOpen = false;
    }
    m_nNowMs = nNewNowMs;
    if (bWasOpen)
        Open(nNewNowMs, nInterval);
}

long long CSimRecording::PicturesIn(const Segment& seg) const
{
    const long long nEnd = seg.bOpen ? m_nNowMs + 1 : seg.nEndMs;
    // An open segment counts the picture taken at now itself.
    return nEnd > seg.nBeginMs ? CeilDiv(nEnd - seg.nBeginMs, seg.nIntervalMs) : 0;
}

long long CSimRecording::Count() const
{
    const Segment& last = m_segments.back();
    return last.nFirst + PicturesIn(last);
}

const CSimRecording::Segment* CSimRecording::SegmentOf(long long nIndex) const
{
    if (nIndex < 0 || nIndex >= Count())
        return nullptr;
    // The last segment whose first index is not above nIndex; segments without
    // pictures share their first index with the next one.
    const auto it = std::upper_bound(m_segments.begin(), m_segments.end(), nIndex,
                                     [](long long n, const Segment& seg) { return n < seg.nFirst; });
    return &*(it - 1);
}

CSimRecording::Picture CSimRecording::At(long long nIndex) const
{
    const Segment* pSeg = SegmentOf(nIndex);
    if (!pSeg)
        return {};
    Picture picture;
    const long long i = nIndex - pSeg->nFirst;
    picture.nIndex = nIndex;
    // Cameras take turns by index: with 16 cameras, index 17 is camera 2.
    picture.nCamera = static_cast<int>(nIndex % m_nCameras) + 1;
    picture.nTimeMs = TimeOf(*pSeg, i);
    // The frame is the picture's place among those of its second, counted from the segment's first
    // picture at or after the start of that second.
    picture.nFrame = static_cast<int>(i - FirstFrom(*pSeg, FloorTo(picture.nTimeMs, 1000)));
    return picture;
}

long long CSimRecording::FirstFrom(const Segment& seg, long long nTimeMs) const
{
    return CeilDiv(nTimeMs - seg.nBeginMs, seg.nIntervalMs);
}

long long CSimRecording::FirstAtOrAfter(long long nTimeMs) const
{
    for (const Segment& seg : m_segments) {
        const long long i = FirstFrom(seg, nTimeMs);
        if (i < PicturesIn(seg))
            return seg.nFirst + i;
    }
    return -1;
}

long long CSimRecording::Find(long long nSecondMs, int nFrame) const
{
    for (const Segment& seg : m_segments) {
        const long long i = FirstFrom(seg, nSecondMs) + nFrame;
        // A frame beyond the pictures of that second falls in a later second and is refused.
        if (nFrame >= 0 && i < PicturesIn(seg) && FloorTo(TimeOf(seg, i), 1000) == nSecondMs)
            return seg.nFirst + i;
    }
    return -1;
}

long long CSimRecording::BlockStart(long long nIndex) const
{
    const Segment* pSeg = SegmentOf(nIndex);
    if (!pSeg)
        return -1;
    const long long nMinute = FloorTo(TimeOf(*pSeg, nIndex - pSeg->nFirst), BLOCK_MS);
    // A block that began before the segment starts at the segment's first picture, because
    // FirstFrom gives 0.
    return pSeg->nFirst + FirstFrom(*pSeg, nMinute);
}

long long CSimRecording::NextBlock(long long nIndex) const
{
    const Segment* pSeg = SegmentOf(nIndex);
    if (!pSeg)
        return -1;
    const long long nNextMinute = FloorTo(TimeOf(*pSeg, nIndex - pSeg->nFirst), BLOCK_MS) + BLOCK_MS;
    const long long i = FirstFrom(*pSeg, nNextMinute);
    // The next minute of this recording, else the first picture of a later one.
    const long long nNext = i < PicturesIn(*pSeg) ? pSeg->nFirst + i : pSeg->nFirst + PicturesIn(*pSeg);
    // -1 from the newest block.
    return nNext < Count() ? nNext : -1;
}

long long CSimRecording::NewestRecordingStart() const
{
    for (auto it = m_segments.rbegin(); it != m_segments.rend(); ++it) {
        if (PicturesIn(*it) > 0)
            return it->nFirst;
    }
    return -1;
}

void CSimRecording::LoseCamera(int nCamera, long long nFromMs, long long nToMs)
{
    // Out-of-range cameras and empty spans are ignored; LOST_FOR_GOOD marks an open-ended loss.
    if (nCamera < 1 || nCamera > m_nCameras || (nToMs != LOST_FOR_GOOD && nToMs <= nFromMs))
        return;
    m_losses.push_back({nCamera, nFromMs, nToMs});
}

void CSimRecording::RegainCamera(int nCamera, long long nAtMs)
{
    for (Loss& loss : m_losses) {
        // Only open-ended losses of this camera are ended, and never before they began.
        if (loss.nCamera == nCamera && loss.nToMs == LOST_FOR_GOOD)
            loss.nToMs = std::max(nAtMs, loss.nFromMs);
    }
}

bool CSimRecording::IsTaken(long long nIndex) const
{
    const Picture picture = At(nIndex);
    if (picture.nIndex < 0)
        return false;
    for (const Loss& loss : m_losses) {
        const bool bBefore = picture.nTimeMs < loss.nFromMs;
        const bool bAfter = loss.nToMs != LOST_FOR_GOOD && picture.nTimeMs >= loss.nToMs;
        // A loss covers nFromMs up to, but not including, nToMs.
        if (loss.nCamera == picture.nCamera && !bBefore && !bAfter)
            return false;
    }
    return true;
}

long long CSimRecording::TakenFrom(long long nIndex, int nStep) const
{
    if (m_losses.empty())
        return nIndex >= 0 && nIndex < Count() ? nIndex : -1;
    const long long nCount = Count();
    // At most MAX_WALK steps, stopping at either end of the recording; -1 when nothing is found.
    for (long long n = 0; n < MAX_WALK && nIndex >= 0 && nIndex < nCount; ++n, nIndex += nStep) {
        if (IsTaken(nIndex))
            return nIndex;
    }
    return -1;
}
