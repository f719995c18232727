// vx2200ctl sweep [--json] [--jobs N] [--names NAME...]: the health sweep over
// the program's address book (or the named entries), a table (red first, in
// colour on a terminal) or a JSON array on standard output, a progress line on
// standard error while it runs when that is a terminal.
//
// Exit status: 0 all green, 1 any amber and none red, 2 any red; 64 usage;
// 66 no address book, an empty one, or a name not in it; 130 interrupted.
#pragma once

#include "ctlargs.h"

namespace ctl {

int RunSweep(const CCtlCommandLine& commandLine);

} // namespace ctl
