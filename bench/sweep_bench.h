// The health sweep of 300 address-book entries with 16 jobs against
// simulators on loopback (vx2200sim processes serving 8 clients each on four
// ports, and 16 entries whose port accepts and never answers). The total time
// is printed as a ratio to the floor measured in the same run: the sum of one
// sweep of each healthy entry done alone, divided by 16, plus the limits the
// dead ones must cost (the clock read's second, for each round of 16 of
// them); goal at most 1.3. Then the resident memory of the process at the
// end (goal under 64 MB).
#pragma once

#include <iosfwd>

void BenchSweep(std::ostream& out);
