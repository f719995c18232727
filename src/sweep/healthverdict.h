// The verdict of a swept recorder, by fixed thresholds (the man page of
// vx2200ctl gives them):
//   red    unreachable (no connection, or no plausible clock within the
//          limit), a disk full or failed (status value 3 not 0), or failure
//          records new since the previous sweep;
//   amber  a clock more than 60 s off the PC's, not recording, a newest
//          picture more than 60 s old (by the recorder's clock) while
//          recording, or a read the recorder refused or did not answer;
//   green  otherwise.
#pragma once

#include "sweep/recorderhealth.h"

class CHealthVerdict {
public:
    static constexpr long long CLOCK_TOLERANCE_S = 60;
    static constexpr long long PICTURE_AGE_LIMIT_S = 60;

    // Sets the verdict and puts its reasons first, red ones before amber
    // ones; the reasons already there (what could not be read, the notes)
    // follow them.
    static void Judge(CRecorderHealth& health);
};
