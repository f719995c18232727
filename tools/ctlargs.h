// vx2200ctl's command line, taken apart before anything else happens:
//
//   vx2200ctl HOST PORT COMMAND [ARGS]
//   vx2200ctl @NAME COMMAND [ARGS]          (a recorder by its address-book name)
//   vx2200ctl sweep [--json] [--jobs N] [--names NAME...]
//   vx2200ctl names [--json]
//   vx2200ctl diff FILE1 FILE2 [--json]     (two settings files, no recorder)
//   vx2200ctl history @NAME | HOST PORT [--json]
//
// Options may stand anywhere after the command word (before it they are a
// usage error); "--" ends them, so an argument may itself start with "--".
#pragma once

#include <string>
#include <vector>

struct CCtlCommandLine {
    std::string strHost;    // HOST, or empty
    std::string strPort;    // PORT as given, or empty
    std::string strName;    // NAME of @NAME, or empty
    std::string strCommand;
    std::vector<std::string> args; // the command's arguments, options taken out
    bool bJson = false;
    bool bJobsGiven = false;
    std::string strJobs;
    bool bNamesGiven = false;
    std::vector<std::string> names;
    bool bPagesGiven = false; // upload --pages LIST
    std::string strPages;
    bool bForce = false;      // upload --force

    // The commands that stand first, before any recorder.
    static bool IsBookCommand(const std::string& strCommand);

    // An error text, empty when the words form a command line.
    std::string Parse(const std::vector<std::string>& words);
    // Whether the command takes the options given; an error text, else empty.
    std::string CheckOptions(bool bTakesJson) const;
};
