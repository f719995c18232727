// What the sweep keeps of a recorder between two sweeps, in a small JSON file
// of its own in the data folder (health/<address>_<port>.json): the time of
// the newest failure record it saw, and the failure codes of the records of
// that time. The next sweep counts as new the records after that time, and
// those of that very time beyond the ones seen.
//
// The file is replaced atomically. A file that is no such state (damaged,
// cut, another format, values out of range) is refused whole, never trusted.
#pragma once

#include "link/logrecord.h"

#include <optional>
#include <string>
#include <vector>

class CSweepState {
public:
    static constexpr int VERSION = 1;
    static constexpr std::size_t MAX_FILE_BYTES = 4096;
    static constexpr std::size_t MAX_CODES = 100;

    // A log time as one number that orders as the time does: the year, month,
    // day, hour, minute and second as stored (not checked for a real date).
    using Stamp = long long;
    static Stamp StampOf(const LogRecord& record);

    // The records of a failure log store that are new against this state.
    int CountNew(const LogRecord* pStore, int nSlots) const;
    // The newest failure record among those that are new (nullptr for none).
    const LogRecord* NewestNew(const LogRecord* pStore, int nSlots) const;
    // The state after a sweep that read this log.
    static CSweepState FromLog(const LogRecord* pStore, int nSlots);
    // How many slots of the store hold a failure record.
    static int CountRecords(const LogRecord* pStore, int nSlots);

    std::string Encode() const;
    static std::optional<CSweepState> Parse(const std::string& strBytes);

    // DATADIR/health/ and the file of a recorder in it.
    static std::string Folder(const std::string& strDataDir);
    static std::string FileName(const std::string& strIP, int nPort);

    bool operator==(const CSweepState&) const = default;

    std::optional<Stamp> newest;  // none: the log was empty
    std::vector<int> codesAtNewest; // sorted
};
