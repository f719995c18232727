// The state kept between sweeps: which failure records count as new, and the
// state file read back, or refused whole when it is not one.
#include "sweep/sweepstate.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds a failure record from a calendar time and a code, with the entry fixed at 1 and the year
// and code split into high and low bytes; for example 2004 gives byYearHigh 7 and byYearLow 212,
// and code 301 gives byCodeHigh 1 and byEvent 45.
LogRecord Failure(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond, int nCode)
{
    LogRecord r;
    r.nEntry = 1;
    r.byYearHigh = static_cast<std::uint8_t>(nYear >> 8);
    r.byYearLow = static_cast<std::uint8_t>(nYear & 0xFF);
    r.byMonth = static_cast<std::uint8_t>(nMonth);
    r.byDay = static_cast<std::uint8_t>(nDay);
    r.byHour = static_cast<std::uint8_t>(nHour);
    r.byMinute = static_cast<std::uint8_t>(nMinute);
    r.bySecond = static_cast<std::uint8_t>(nSecond);
    r.byCodeHigh = static_cast<std::uint8_t>(nCode >> 8);
    r.byEvent = static_cast<std::uint8_t>(nCode & 0xFF);
    return r;
}

// A log store of 100 slots, newest first as the recorder sends it; the rest
// empty.
std::vector<LogRecord> Store(std::vector<LogRecord> records)
{
    // The padding slots are default-constructed records, the same kind as LogRecord {} in the
    // empty-slot case below, so they must never count as failures.
    records.resize(100);
    return records;
}

// kFan is the newest of the three, so a state taken from a log led by it remembers 14 March 2004
// 19:58:00 as the newest time seen.
const LogRecord kFan = Failure(2004, 3, 14, 19, 58, 0, 301);
const LogRecord kHdd = Failure(2004, 3, 11, 23, 24, 0, 250);
const LogRecord kVideo = Failure(2004, 3, 6, 23, 47, 0, 101);

} // namespace

TEST(SweepStateTest, CountsRecordsAfterTheNewestSeenAndSecondOnesOfItsSecond)
{
    const auto seen = Store({kFan, kHdd, kVideo});
    const CSweepState state = CSweepState::FromLog(seen.data(), 100);
    struct Case {
        const char* pszName;
        std::vector<LogRecord> log;
        int nNew;
    };
    // A record counts as new when it is later than the newest time seen, or falls in that same
    // second with a code not already seen there; 201 at 19:58:00 is new, while kFan itself is not.
    const Case cases[] = {
        {"the same log", {kFan, kHdd, kVideo}, 0},
        {"one later record", {Failure(2004, 3, 15, 8, 0, 0, 201), kFan, kHdd, kVideo}, 1},
        {"a later one a second after", {Failure(2004, 3, 14, 19, 58, 1, 101), kFan, kHdd}, 1},
        {"another failure in the newest second", {Failure(2004, 3, 14, 19, 58, 0, 201), kFan, kHdd}, 1},
        {"the oldest ones gone round", {Failure(2004, 3, 16, 0, 0, 0, 301), kFan}, 1},
        {"an earlier record never counts", {kFan, Failure(2004, 3, 12, 0, 0, 0, 301), kHdd}, 0},
        {"an empty slot never counts", {LogRecord {}, kFan}, 0},
        {"the log cleared", {}, 0},
    };
    for (const Case& c : cases) {
        const auto log = Store(c.log);
        EXPECT_EQ(state.CountNew(log.data(), 100), c.nNew) << c.pszName;
        // NewestNew must return null exactly when CountNew finds nothing.
        EXPECT_EQ(state.NewestNew(log.data(), 100) != nullptr, c.nNew > 0) << c.pszName;
    }
    // With no state every record is new.
    EXPECT_EQ(CSweepState().CountNew(seen.data(), 100), 3);
    // The newest of the new ones is named.
    const auto log = Store({kVideo, Failure(2004, 3, 15, 9, 0, 0, 201), Failure(2004, 3, 15, 8, 0, 0, 101), kFan});
    // The log's order is not relied on: the 9:00 record sits second, yet it is named over the 8:00
    // one, and kVideo, older than kFan, plays no part.
    ASSERT_NE(state.NewestNew(log.data(), 100), nullptr);
    EXPECT_EQ(state.NewestNew(log.data(), 100)->FailureCode(), 201);
}

TEST(SweepStateTest, EncodesAndParsesBack)
{
    const auto log = Store({kFan, Failure(2004, 3, 14, 19, 58, 0, 201), kHdd});
    for (const CSweepState& state : {CSweepState::FromLog(log.data(), 100), CSweepState()}) {
        const auto parsed = CSweepState::Parse(state.Encode());
        ASSERT_TRUE(parsed);
        EXPECT_EQ(*parsed, state);
    }
    // Codes sharing the newest second are kept in ascending order, so 301 and 201 come back as
    // {201, 301}; a stored list out of order is refused below.
    EXPECT_EQ(CSweepState::FromLog(log.data(), 100).codesAtNewest, (std::vector<int> {201, 301}));
    // A record of no real date is still a time to compare.
    const auto odd = Store({Failure(65535, 255, 0, 99, 255, 255, 65535)});
    // Fields out of any calendar range, such as year 65535 or hour 99, still encode and parse back
    // equal, so a bad record from the recorder cannot spoil the state file.
    const CSweepState state = CSweepState::FromLog(odd.data(), 100);
    EXPECT_EQ(CSweepState::Parse(state.Encode()), state);
}

TEST(SweepStateTest, RefusesWhatItDidNotWrite)
{
    // Each text must be refused whole: the wrong JSON type, a version other than 1, a missing key,
    // a time that is not six integers, values out of range (a second of 256, a year of -1, a code
    // of 70000), unsorted codes, or codes with no time.
    const char* const bad[] = {
        "",
        "{",
        "[]",
        "null",
        "{\"version\":2,\"newest_failure\":null,\"codes_at_newest\":[]}",
        "{\"version\":1,\"codes_at_newest\":[]}",
        "{\"version\":1,\"newest_failure\":null}",
        "{\"version\":1,\"newest_failure\":[2004,3,14,19,58],\"codes_at_newest\":[]}",
        "{\"version\":1,\"newest_failure\":[2004,3,14,19,58,256],\"codes_at_newest\":[]}",
        "{\"version\":1,\"newest_failure\":[-1,3,14,19,58,0],\"codes_at_newest\":[]}",
        "{\"version\":1,\"newest_failure\":[2004,3,14,19,58,0.5],\"codes_at_newest\":[]}",
        "{\"version\":1,\"newest_failure\":[\"2004\",3,14,19,58,0],\"codes_at_newest\":[]}",
        "{\"version\":1,\"newest_failure\":[2004,3,14,19,58,0],\"codes_at_newest\":[301,201]}",
        "{\"version\":1,\"newest_failure\":[2004,3,14,19,58,0],\"codes_at_newest\":[70000]}",
        "{\"version\":1,\"newest_failure\":null,\"codes_at_newest\":[301]}",
        "{\"version\":1,\"newest_failure\":\"2004-03-14 19:58:00\",\"codes_at_newest\":[]}",
    };
    for (const char* psz : bad)
        EXPECT_FALSE(CSweepState::Parse(psz)) << psz;
    // Input over MAX_FILE_BYTES is refused by its size alone, even though it holds only spaces.
    EXPECT_FALSE(CSweepState::Parse(std::string(CSweepState::MAX_FILE_BYTES + 1, ' ')));
    // A null newest time is accepted, but only with an empty code list.
    EXPECT_TRUE(CSweepState::Parse("{\"version\":1,\"newest_failure\":null,\"codes_at_newest\":[]}"));
}
