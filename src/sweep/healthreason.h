// One reason behind a recorder's verdict, or a note the sweep adds (a first
// sweep, a damaged state file): a text of the string table and what fills it,
// so the window shows it in the operator's language and the tool in English.
#pragma once

#include "platform/stringtable.h"

#include <string>
#include <vector>

struct CHealthReason {
    enum Id {
        BAD_ADDRESS = 2230,
        BAD_PORT = 2231,
        REFUSED = 2232,
        CONNECT_TIMEOUT = 2233,
        NO_CONNECTION = 2234,
        CLOCK_NOT_READ = 2235,
        CLOCK_YEAR = 2236,
        DISK = 2240,
        NEW_FAILURES = 2241,
        CLOCK_FAST = 2242,
        CLOCK_SLOW = 2243,
        NOT_RECORDING = 2244,
        SWITCHED_OFF = 2245,
        PICTURE_OLD = 2246,
        STATUS_NOT_READ = 2247,
        LOG_NOT_READ = 2248,
        PICTURE_NOT_READ = 2249,
        PICTURE_RECORD_BAD = 2250,
        FIRST_SWEEP = 2251,
        STATE_DAMAGED = 2252,
        STATE_NOT_SAVED = 2253,
        CANCELLED = 2254,
    };

    int nId = 0;
    std::vector<std::string> args;

    std::string Text(Language lang) const;
    std::string English() const { return Text(Language::English); }
    bool operator==(const CHealthReason&) const = default;
};
