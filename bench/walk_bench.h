// The store walk over cameras of many date folders: listing every picture of
// a camera of 1,000 and of 20,000 date folders (one picture each), time and
// folder reads per picture, and their ratio (goal: about 1, at most 1.5).
#pragma once

#include <iosfwd>

void BenchWalk(std::ostream& out);
