// How old the pictures on the viewer page are, by the recorder's own clock.
//
// Each picture carries the time the recorder took it. The age of a picture is
// how far the recorder's time has gone on since then: the reference is the
// recorder's clock as the last status poll read it, moved on by every newer
// picture that arrives in between. The PC's clock plays no part, so a PC clock
// that is wrong cannot make a frozen camera look live, nor a live one frozen.
// A picture is stale when its age is above the threshold (0: never).
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class CPictureAge {
public:
    // The recorder's time of a picture, in seconds of its civil calendar, from
    // its information record; nothing when the record carries no valid time.
    static std::optional<long long> PictureTime(const std::uint8_t* pInfo, std::size_t nSize);

    void SetThreshold(int nSeconds) { m_nThreshold = nSeconds > 0 ? nSeconds : 0; }
    int GetThreshold() const { return m_nThreshold; }

    // The recorder's clock as a status poll read it: the reference follows it,
    // back as well as forward (the operator may set the recorder's clock).
    void NoteClock(long long nSeconds) { m_reference = nSeconds; }
    // A picture that arrived: the reference is never behind it.
    void NotePicture(long long nSeconds);
    // No reference until the next picture or clock reading.
    void Reset() { m_reference.reset(); }
    std::optional<long long> Reference() const { return m_reference; }

    // The age of a picture taken at taken, in seconds (0 for one stamped after
    // the reference); -1 when either time is unknown.
    long long AgeOf(std::optional<long long> taken) const;
    bool IsStale(std::optional<long long> taken) const;

    // "12 s", "3 min", "2 h" in the user-interface language.
    static QString AgeText(long long nSeconds);
    // The cameras (1..16) as "1-4, 7, 12".
    static QString CameraList(const std::vector<int>& cameras);

private:
    int m_nThreshold = 0;
    std::optional<long long> m_reference;
};
