/*
 * Turns a recorder's failure log store into the small state a sweep keeps, and measures a later
 * read of the store against it. FromLog takes the latest failure time in the store and the sorted
 * codes of the records at that time; CountNew and NewestNew compare a store with those two fields;
 * Encode and Parse carry the state to and from JSON, and Parse checks each field's type and range
 * before keeping anything. Times travel as one packed number (Stamp) whose order is the order of
 * the times.
 */
#include "sweep/sweepstate.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace {

using json = nlohmann::json;

// The six parts of a stamp and their largest values (a byte each, the year two).
constexpr std::array<long long, 6> kMax = {65535, 255, 255, 255, 255, 255};
// Each part after the year takes eight bits, so a stamp is the year times 256^5 plus the month
// times 256^4 and so on down to the second: one second later adds 1, one minute later adds 256.
// The year's limit of 65535 keeps the largest stamp under 2^56, inside a long long.
constexpr long long kBase = 256;

bool Holds(const LogRecord& r)
{
    return r.HoldsEntry(LogRecord::FAILURE);
}

// Undoes StampOf by taking the five low bytes from the right as second, minute, hour, day and
// month and leaving the year; e.g. the stamp 1·256^5 + 2·256^4 + 3 gives {1, 2, 0, 0, 0, 3}.
std::array<long long, 6> Parts(CSweepState::Stamp stamp)
{
    std::array<long long, 6> parts {};
    for (std::size_t i = 6; i-- > 1;) {
        parts[i] = stamp % kBase;
        stamp /= kBase;
    }
    parts[0] = stamp;
    return parts;
}

// Equal codes are kept once per record, so two failures with the same code in one second count
// twice in the set_difference of CountNew.
std::vector<int> CodesAt(const LogRecord* pStore, int nSlots, CSweepState::Stamp stamp)
{
    std::vector<int> codes;
    for (int i = 0; i < nSlots; ++i) {
        if (Holds(pStore[i]) && CSweepState::StampOf(pStore[i]) == stamp)
            codes.push_back(pStore[i].FailureCode());
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

// Only a JSON integer within 0..nMax passes; a float such as 3.0, or a string, is refused, and n
// may be written even when the range check then fails.
bool ReadInt(const json& value, long long nMax, long long& n)
{
    if (!value.is_number_integer())
        return false;
    n = value.get<long long>();
    return n >= 0 && n <= nMax;
}

} // namespace

CSweepState::Stamp CSweepState::StampOf(const LogRecord& r)
{
    Stamp stamp = r.Year();
    for (const int n : {r.byMonth, r.byDay, r.byHour, r.byMinute, r.bySecond})
        stamp = stamp * kBase + n;
    return stamp;
}

int CSweepState::CountRecords(const LogRecord* pStore, int nSlots)
{
    return static_cast<int>(std::count_if(pStore, pStore + nSlots, Holds));
}

// A record is new when it is later than the newest seen, or of that time but
// beyond the records of its code seen then (a second failure in the same
// second).
int CSweepState::CountNew(const LogRecord* pStore, int nSlots) const
{
    // With no earlier failure seen, every record in the store counts as new.
    if (!newest)
        return CountRecords(pStore, nSlots);
    int nNew = 0;
    for (int i = 0; i < nSlots; ++i) {
        if (Holds(pStore[i]) && StampOf(pStore[i]) > *newest)
            ++nNew;
    }
    // Example: the state saw codes {5} at its newest time and the store now holds {5, 5, 9} there;
    // the multiset difference is {5, 9}, so two records of that second are new. Codes seen before
    // but gone now take nothing away.
    const std::vector<int> now = CodesAt(pStore, nSlots, *newest);
    std::vector<int> beyond;
    std::set_difference(now.begin(), now.end(), codesAtNewest.begin(), codesAtNewest.end(),
                        std::back_inserter(beyond));
    return nNew + static_cast<int>(beyond.size());
}

const LogRecord* CSweepState::NewestNew(const LogRecord* pStore, int nSlots) const
{
    const LogRecord* pNewest = nullptr;
    for (int i = 0; i < nSlots; ++i) {
        const LogRecord& r = pStore[i];
        // Records older than the state's newest time are skipped; of the rest the latest stamp
        // wins, the lowest slot among equal stamps.
        if (!Holds(r) || (newest && StampOf(r) < *newest))
            continue;
        if (!pNewest || StampOf(r) > StampOf(*pNewest))
            pNewest = &r;
    }
    // When nothing is new, pNewest can still point at a record of the newest time already seen, so
    // the answer hangs on CountNew.
    return CountNew(pStore, nSlots) > 0 ? pNewest : nullptr;
}

CSweepState CSweepState::FromLog(const LogRecord* pStore, int nSlots)
{
    CSweepState state;
    for (int i = 0; i < nSlots; ++i) {
        // An empty store leaves newest empty and the code list empty, which CountNew then reads as
        // every record being new.
        if (Holds(pStore[i]) && (!state.newest || StampOf(pStore[i]) > *state.newest))
            state.newest = StampOf(pStore[i]);
    }
    if (state.newest)
        state.codesAtNewest = CodesAt(pStore, nSlots, *state.newest);
    return state;
}

std::string CSweepState::Encode() const
{
    json j;
    j["version"] = VERSION;
    if (newest) {
        const auto parts = Parts(*newest);
        j["newest_failure"] = json::array();
        for (const long long n : parts)
            j["newest_failure"].push_back(n);
        j["codes_at_newest"] = codesAtNewest;
    } else {
        j["newest_failure"] = nullptr;
        j["codes_at_newest"] = json::array();
    }
    // One space of indent per level, with a final newline.
    return j.dump(1) + "\n";
}

std::optional<CSweepState> CSweepState::Parse(const std::string& strBytes)
{
    // The size is checked before parsing, so an oversized file is never parsed at all.
    if (strBytes.size() > MAX_FILE_BYTES)
        return std::nullopt;
    // No exceptions: text that is not JSON comes back as a discarded value and is refused below.
    const json j = json::parse(strBytes, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("version") || j["version"] != VERSION
        || !j.contains("newest_failure") || !j.contains("codes_at_newest") || !j["codes_at_newest"].is_array()
        || j["codes_at_newest"].size() > MAX_CODES)
        return std::nullopt;
    CSweepState state;
    const json& newest = j["newest_failure"];
    if (!newest.is_null()) {
        if (!newest.is_array() || newest.size() != kMax.size())
            return std::nullopt;
        Stamp stamp = 0;
        for (std::size_t i = 0; i < kMax.size(); ++i) {
            long long n = 0;
            if (!ReadInt(newest[i], kMax[i], n))
                return std::nullopt;
            // Built in the same order as StampOf, so the six numbers Encode wrote give back the
            // same stamp.
            stamp = i == 0 ? n : stamp * kBase + n;
        }
        state.newest = stamp;
    }
    for (const json& code : j["codes_at_newest"]) {
        long long n = 0;
        if (!ReadInt(code, 65535, n))
            return std::nullopt;
        state.codesAtNewest.push_back(static_cast<int>(n));
    }
    // Codes without a time, or not in order, were not written by the sweep.
    if ((!state.newest && !state.codesAtNewest.empty())
        || !std::is_sorted(state.codesAtNewest.begin(), state.codesAtNewest.end()))
        return std::nullopt;
    return state;
}

// strDataDir is joined as it stands, so it must already end with a separator.
std::string CSweepState::Folder(const std::string& strDataDir)
{
    return strDataDir + "health/";
}

std::string CSweepState::FileName(const std::string& strIP, int nPort)
{
    // The address text is used unchanged; for port 80 the name is that text followed by _80.json.
    return strIP + "_" + std::to_string(nPort) + ".json";
}
