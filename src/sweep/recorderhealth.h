// What one sweep found out about one recorder: whether it answered, its clock
// against the PC's, its four status values, its failure records that are new
// since the previous sweep, its newest picture, and the verdict with its
// reasons. A value the sweep could not learn is empty (null in JSON).
#pragma once

#include "store/civiltime.h"
#include "sweep/healthreason.h"
#include "sweep/sweepentry.h"

#include <array>
#include <optional>
#include <vector>

struct CRecorderHealth {
    enum Verdict { GREEN = 0, AMBER = 1, RED = 2 };

    CSweepEntry entry;
    bool bReachable = false;
    bool bCancelled = false;            // the sweep was cancelled before it was done
    std::optional<CCivilTime> clock;    // the recorder's clock as read
    std::optional<long long> clockOffset; // seconds, recorder minus PC
    std::optional<std::array<int, 4>> status; // power, playback, recording, disk
    std::optional<int> newFailures;
    std::optional<CCivilTime> newestPicture;
    std::optional<int> newestCamera;    // 1..16
    std::optional<long long> pictureAge; // seconds, by the recorder's clock
    Verdict verdict = RED;
    std::vector<CHealthReason> reasons; // behind the verdict, then the notes

    static const char* VerdictName(Verdict verdict); // "red", "amber", "green"
    // The string id of the verdict's word in the window.
    static int VerdictTextId(Verdict verdict);
};
