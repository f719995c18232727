// vx2200ctl and the program's address book: entry.txt of the program folder
// the program uses (found through its settings file, $XDG_CONFIG_HOME
// honoured), a recorder named by @NAME, and the names command.
#pragma once

#include "sweep/sweepentry.h"

#include <string>
#include <vector>

namespace ctl {

constexpr int EXIT_NO_BOOK = 66;

// The book's entries and its data folder. 0, or 66 with the reason on
// standard error when there is no readable entry.txt.
int LoadBook(std::vector<CSweepEntry>& entries, std::string& strDataDir);
// The entry of an address-book name. 0, or 66 when there is no book or no
// such name (the names nearest to it suggested on standard error).
int FindByName(const std::vector<CSweepEntry>& entries, const std::string& strName, CSweepEntry& entry);
int ResolveName(const std::string& strName, CSweepEntry& entry);
// vx2200ctl names [--json]: the book's names, one a line, or a JSON array of
// {name, host, port}.
int RunNames(bool bJson);

} // namespace ctl
