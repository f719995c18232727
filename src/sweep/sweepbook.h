// The address book as the sweep and vx2200ctl read it: entry.txt of a data
// folder, read as the program reads it, and recorders found by their names.
#pragma once

#include "sweep/sweepentry.h"

#include <optional>
#include <string>
#include <vector>

class CSweepBook {
public:
    // The valid entries of DATADIR/entry.txt in book order; nullopt when the
    // file is missing or cannot be read (no regular file, no right).
    static std::optional<std::vector<CSweepEntry>> Load(const std::string& strDataDir);
    static std::string FilePath(const std::string& strDataDir);

    // The entry of a name, exactly as stored; nullptr when none has it.
    static const CSweepEntry* Find(const std::vector<CSweepEntry>& entries, const std::string& strName);
    // Names to offer for a name that is not in the book: those that match it
    // without regard to ASCII case, contain it or lie within a few edits of it;
    // when none does, the first names of the book. At most nMax.
    static std::vector<std::string> Suggest(const std::vector<CSweepEntry>& entries, const std::string& strName,
                                            std::size_t nMax = 10);
};
