// vx2200ctl: a command-line client of the VX2200 recorder, for scripts and
// diagnosis. One command per run; a lost link ends it with an error, nothing is
// asked.
//
//   vx2200ctl HOST PORT COMMAND [ARGS] [--json]
//   vx2200ctl @NAME COMMAND [ARGS] [--json]      (a recorder by its address-book name)
//   vx2200ctl sweep [--json] [--jobs N] [--names NAME...]
//   vx2200ctl names [--json]
//   vx2200ctl diff FILE1 FILE2 [--json]
//   vx2200ctl history @NAME | HOST PORT [--json]
//
// Exit status: 0 on success; the status code (1, 2 or 3) of the first exchange
// that failed; 64 for a usage error; 65 for a settings file that is not one,
// or a picture announced empty or too large, or that does not decode, or a
// backup's event name, folder or time range refused; 66 for a file that cannot
// be read, no address book or a name not in it; 73 for a file that cannot be
// written; 130 for an interrupted backup or sweep. sweep has its own
// (ctlsweep.h), diff too: 0 equal, 1 different, 2 the recorder not read.
#include "ctlargs.h"
#include "ctlbook.h"
#include "ctlcommands.h"
#include "ctlsettings.h"
#include "ctlsweep.h"
#include "link/vx2200ctrl.h"
#include "platform/parseint.h"

#include <arpa/inet.h>
#include <iostream>
#include <netdb.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ctl;

void PrintUsage()
{
    std::cerr << "usage: vx2200ctl HOST PORT COMMAND [ARGS]\n"
                 "       vx2200ctl @NAME COMMAND [ARGS]\n"
                 "       vx2200ctl sweep [--json] [--jobs N] [--names NAME...]\n"
                 "       vx2200ctl names [--json]\n"
                 "       vx2200ctl diff FILE1 FILE2 [--json]\n"
                 "       vx2200ctl history @NAME | HOST PORT [--json]\n"
                 "commands:\n";
    for (const CommandDef& c : Commands())
        std::cerr << "  " << c.pszUsage << "\n";
}

std::optional<std::string> ResolveHost(const std::string& strHost)
{
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* pResult = nullptr;
    if (::getaddrinfo(strHost.c_str(), nullptr, &hints, &pResult) != 0 || !pResult)
        return std::nullopt;
    char szIP[INET_ADDRSTRLEN] = {};
    const auto* pAddr = reinterpret_cast<const sockaddr_in*>(pResult->ai_addr);
    const bool bOk = ::inet_ntop(AF_INET, &pAddr->sin_addr, szIP, sizeof szIP) != nullptr;
    ::freeaddrinfo(pResult);
    return bOk ? std::optional<std::string>(szIP) : std::nullopt;
}

// The recorder of the command line: HOST PORT, or an address-book name.
int FindRecorder(const CCtlCommandLine& cl, Invocation& inv)
{
    if (!cl.strName.empty()) {
        CSweepEntry entry;
        if (const int nExit = ResolveName(cl.strName, entry))
            return nExit;
        inv.strHost = "@" + cl.strName;
        inv.strIP = entry.strIP;
        inv.nPort = entry.nPort;
        return 0;
    }
    const std::optional<std::string> ip = ResolveHost(inv.strHost);
    if (!ip)
        return UsageError("unknown host " + inv.strHost);
    inv.strIP = *ip;
    return 0;
}

// A command on one recorder.
int RunOnRecorder(const CCtlCommandLine& cl)
{
    const CommandDef* pCommand = FindCommand(cl.strCommand);
    if (!pCommand) {
        PrintUsage();
        return EXIT_USAGE;
    }
    Invocation inv;
    inv.strHost = cl.strHost;
    inv.strCommand = cl.strCommand;
    inv.args = cl.args;
    inv.bJson = cl.bJson;
    inv.strName = cl.strName;
    inv.bForce = cl.bForce;
    if (cl.strName.empty() && !ParseInt(cl.strPort, 0, 65535, inv.nPort))
        return UsageError("bad port " + cl.strPort);
    if (const std::string strError = cl.CheckOptions(pCommand->bJson); !strError.empty())
        return UsageError(strError);
    const int nArgs = static_cast<int>(inv.args.size());
    if (nArgs != pCommand->nArgs && nArgs != pCommand->nOtherArgs)
        return UsageError(std::string("usage: vx2200ctl HOST PORT ") + pCommand->pszUsage);
    if (const std::string strError = CheckArgs(inv.strCommand, inv.args); !strError.empty())
        return UsageError(strError);
    if (const int nExit = Prepare(inv))
        return nExit;
    if (const int nExit = PrepareSettings(inv, cl.strPages, cl.bPagesGiven))
        return nExit;
    if (const int nExit = FindRecorder(cl, inv))
        return nExit;

    CVX2200Ctrl ctrl;
    if (pCommand->bNoLink)
        return pCommand->fnRun(ctrl, inv);
    ctrl.SetAskToReconnect(false);
    if (const int n = ctrl.Connect(inv.strIP, inv.nPort)) {
        Fail("connect " + inv.strHost + " " + (cl.strName.empty() ? "" : inv.strIP + " ") + std::to_string(inv.nPort), n);
        return inv.strCommand == "diff" ? EXIT_DIFF_TROUBLE : n;
    }
    const int nExit = pCommand->fnRun(ctrl, inv);
    ctrl.Disconnect();
    return nExit;
}

// diff FILE1 FILE2: two files, no recorder.
int RunDiffFiles(const CCtlCommandLine& cl)
{
    if (const std::string strBad = cl.CheckOptions(true); !strBad.empty() || cl.args.size() != 2)
        return UsageError(strBad.empty() ? "usage: vx2200ctl diff FILE1 FILE2 [--json], or vx2200ctl HOST PORT diff FILE"
                                         : strBad);
    return ctl::RunDiffFiles(cl.args[0], cl.args[1], cl.bJson);
}

// history @NAME or history HOST PORT, turned into the recorder's history
// command; an error text, else empty.
std::string HistoryRecorder(CCtlCommandLine& cl)
{
    if (cl.args.size() == 1 && cl.args[0].size() > 1 && cl.args[0][0] == '@')
        cl.strName = cl.args[0].substr(1);
    else if (cl.args.size() == 2) {
        cl.strHost = cl.args[0];
        cl.strPort = cl.args[1];
    } else {
        return "usage: vx2200ctl history @NAME [--json], or vx2200ctl history HOST PORT [--json]";
    }
    cl.args.clear();
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> words(argv + 1, argv + argc);
    CCtlCommandLine cl;
    const std::string strError = cl.Parse(words);
    if (strError == "usage") {
        PrintUsage();
        return EXIT_USAGE;
    }
    if (!strError.empty())
        return UsageError(strError);
    if (cl.strCommand == "sweep")
        return RunSweep(cl);
    if (cl.strCommand == "diff" && cl.strHost.empty() && cl.strName.empty())
        return RunDiffFiles(cl);
    if (cl.strCommand == "history" && cl.strHost.empty() && cl.strName.empty()) {
        // history @NAME, or history HOST PORT: the recorder after the command.
        CCtlCommandLine recorder = cl;
        if (const std::string strBad = HistoryRecorder(recorder); !strBad.empty())
            return UsageError(strBad);
        return RunOnRecorder(recorder);
    }
    if (cl.strCommand == "names") {
        if (const std::string strBad = cl.CheckOptions(true); !strBad.empty() || !cl.args.empty())
            return UsageError(strBad.empty() ? "usage: vx2200ctl names [--json]" : strBad);
        return RunNames(cl.bJson);
    }
    return RunOnRecorder(cl);
}
