// vx2200ctl's commands on one recorder: the table of commands, the check of
// their arguments before anything is sent, and each command's run on a
// connected recorder, printing its text line or, with --json, one JSON object
// (an array of records for log) with the same fields.
#pragma once

#include "ctlbackup.h"
#include "link/settingsimage.h"
#include "settings/pageselection.h"

#include <functional>
#include <string>
#include <vector>

class CVX2200Ctrl;

namespace ctl {

constexpr int EXIT_USAGE = 64;
constexpr int EXIT_DATAERR = 65;
constexpr int EXIT_NOINPUT = 66;
constexpr int EXIT_CANTCREAT = 73;

using Args = std::vector<std::string>;

struct Invocation {
    std::string strHost; // as given (or the address-book name's address)
    std::string strName; // the address-book name of @NAME, or empty
    std::string strIP;
    int nPort = 0;
    std::string strCommand;
    Args args;
    bool bJson = false;
    CSettingsImage upload; // the file of an upload or diff, read before connecting
    CPageSelection pages;  // the pages an upload writes (--pages)
    bool bForce = false;   // upload --force
    CBackupJob backup;     // a backup, checked before connecting
};

struct CommandDef {
    const char* pszName;
    int nArgs;
    const char* pszUsage;
    std::function<int(CVX2200Ctrl&, const Invocation&)> fnRun;
    int nOtherArgs = -1; // a second argument count the command takes
    bool bJson = false;  // takes --json
    bool bNoLink = false; // runs without connecting (history)
};

// The command of a name, or nullptr.
const CommandDef* FindCommand(const std::string& strName);
const std::vector<CommandDef>& Commands();

// The arguments of a command, checked before anything is sent: an error
// text, empty when they are good.
std::string CheckArgs(const std::string& strCommand, const Args& args);
// Before connecting: reads the upload file, checks the backup. 0 or the exit
// status of a failure (its text on standard error).
int Prepare(Invocation& inv);

int UsageError(const std::string& strMessage);
int Fail(const std::string& strWhat, int nStatus);

} // namespace ctl
