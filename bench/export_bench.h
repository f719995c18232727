// The evidence export of a 10,000-picture event (the simulator's JPEG files,
// 16 cameras) against its floor measured in the same run: reading every
// picture file once, writing it once and hashing its bytes once (goal at most
// 1.5); and vx2200store verify of the bundle against a bare hash of its bytes
// (goal at most 1.2).
#pragma once

#include <iosfwd>

// Needs a QApplication (the contact sheet is printed).
void BenchExport(std::ostream& out);
