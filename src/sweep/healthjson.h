// The sweep's results as JSON (nlohmann's), for vx2200ctl sweep --json: one
// object per recorder with exactly the keys name, host, port, reachable,
// clock_offset_s, power, playback, recording, disk, new_failures,
// newest_picture ("YYYY-MM-DD hh:mm:ss"), newest_camera, picture_age_s,
// verdict and reasons (English texts); what was not learnt is null.
#pragma once

#include "sweep/recorderhealth.h"

#include <string>
#include <vector>

class CHealthJson {
public:
    // A JSON array, one object per result, indented; ends with a newline.
    static std::string Array(const std::vector<CRecorderHealth>& results);
    // One result's object on one line.
    static std::string Object(const CRecorderHealth& health);
};
