// vx2200ctl and the recorder's settings as a whole: download and upload with
// the settings history, the difference of a recorder or a file against a
// file, and the history's list.
//
//   download FILE                    the recorder read whole into FILE (and the history)
//   upload FILE [--pages P,..] [--force]
//                                    the differences on standard error, then the pages sent
//   diff FILE [--json]               the recorder against FILE
//   diff FILE1 FILE2 [--json]        two files (no recorder)
//   history [--json]                 the copies kept of the recorder, oldest first
//
// diff exits 0 when equal, 1 when they differ, 2 when the recorder could not
// be read.
#pragma once

#include "ctlcommands.h"

#include <string>

class CVX2200Ctrl;

namespace ctl {

constexpr int EXIT_DIFFERENT = 1;
constexpr int EXIT_DIFF_TROUBLE = 2;

int RunDownload(CVX2200Ctrl& ctrl, const Invocation& inv);
int RunUpload(CVX2200Ctrl& ctrl, const Invocation& inv);
int RunDiff(CVX2200Ctrl& ctrl, const Invocation& inv);
int RunHistory(CVX2200Ctrl& ctrl, const Invocation& inv);
// diff FILE1 FILE2, no recorder.
int RunDiffFiles(const std::string& strFrom, const std::string& strTo, bool bJson);

// Before connecting: the upload's file, its pages and its values checked;
// the file of a diff read. 0 or the exit status (its text on standard error).
int PrepareSettings(Invocation& inv, const std::string& strPages, bool bPagesGiven);

} // namespace ctl
