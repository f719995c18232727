// vx2200sim: a stand-in for the VX2200 recorder on the network, for
// development, tests and demonstrations. Runs until SIGINT or SIGTERM.
#include "platform/parseint.h"
#include "sim/recordersim.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Returned after the usage text whenever the arguments do not parse.
constexpr int EXIT_USAGE = 64;

// One --fault option as parsed; nTimes stays -1 when no :N count is given and is handed to
// SetFault as it is.
struct FaultArg {
    std::string strCode;
    SimFault fault = SimFault::None;
    int nTimes = -1;
};

void Usage()
{
    std::cerr << "usage: vx2200sim [--port N] [--bind ADDR] [--cameras N] [--start \"YYYY-MM-DD hh:mm:ss\"]\n"
                 "                 [--accept-menu-always] [--single-disk] [--clients N] [--lose-camera N[:SECONDS]]\n"
                 "                 [--answer-delay MS] [--fault CODE=KIND[:N]]... [--trace]\n"
                 "fault kinds: " << SimFaultNames() << "\n";
}

// N or N:SECONDS, camera N of the ones recorded.
bool ParseLostCamera(const std::string& strText, int nCameras, CRecorderSim::Options& options)
{
    // Without a colon, npos as the substr length takes the whole text as the camera and the
    // seconds stay 0. Example: "3:90" with 4 cameras gives camera 3 lost after 90 seconds; "5"
    // fails, being above the 4 cameras.
    const std::size_t nColon = strText.find(':');
    options.nLostAfterSeconds = 0;
    if (nColon != std::string::npos && !ParseInt(strText.substr(nColon + 1), 0, 86400, options.nLostAfterSeconds))
        return false;
    return ParseInt(strText.substr(0, nColon), 1, nCameras, options.nLostCamera);
}

// CODE=KIND or CODE=KIND:N
bool ParseFault(const std::string& strText, FaultArg& arg)
{
    const std::size_t nEq = strText.find('=');
    // No '=' at all, or an empty code as in "=KIND", is refused.
    if (nEq == std::string::npos || nEq == 0)
        return false;
    arg.strCode = strText.substr(0, nEq);
    std::string strKind = strText.substr(nEq + 1);
    const std::size_t nColon = strKind.find(':');
    if (nColon != std::string::npos) {
        // The count after the colon must be 1 to 1000000; the kind text is then cut at the colon
        // so only the name reaches ParseSimFault.
        if (!ParseInt(strKind.substr(nColon + 1), 1, 1000000, arg.nTimes))
            return false;
        strKind.resize(nColon);
    }
    return ParseSimFault(strKind, arg.fault);
}

bool ParseArgs(int argc, char** argv, CRecorderSim::Options& options, std::vector<FaultArg>& faults)
{
    // --cameras may come after --lose-camera, so the camera range check waits until every option
    // is read; a repeated --lose-camera keeps the last.
    std::string strLost; // taken once the number of cameras is known
    for (int i = 1; i < argc; ++i) {
        const std::string strArg = argv[i];
        // An option that needs a value but comes last falls through to the final else and fails
        // the parse.
        const bool bHasValue = i + 1 < argc;
        if (strArg == "--port" && bHasValue) {
            if (!ParseInt(argv[++i], 0, 65535, options.nPort))
                return false;
        } else if (strArg == "--bind" && bHasValue) {
            options.strBindAddress = argv[++i];
        } else if (strArg == "--cameras" && bHasValue) {
            if (!ParseInt(argv[++i], 1, 16, options.nCameras))
                return false;
        } else if (strArg == "--start" && bHasValue) {
            SimDateTime start;
            if (!SimDateTime::Parse(argv[++i], start))
                return false;
            options.start = start;
        } else if (strArg == "--accept-menu-always") {
            options.bAcceptMenuAlways = true;
        } else if (strArg == "--single-disk") {
            options.bSingleDisk = true;
        } else if (strArg == "--clients" && bHasValue) {
            if (!ParseInt(argv[++i], 1, CRecorderSim::MAX_CLIENTS, options.nMaxClients))
                return false;
        } else if (strArg == "--answer-delay" && bHasValue) {
            if (!ParseInt(argv[++i], 0, 1000, options.nAnswerDelayMs))
                return false;
        } else if (strArg == "--lose-camera" && bHasValue) {
            strLost = argv[++i];
        } else if (strArg == "--fault" && bHasValue) {
            FaultArg arg;
            if (!ParseFault(argv[++i], arg))
                return false;
            // --fault may repeat; main applies each in order before the simulator starts.
            faults.push_back(arg);
        } else if (strArg == "--trace") {
            options.pTraceStream = &std::cerr;
        } else {
            return false;
        }
    }
    return strLost.empty() || ParseLostCamera(strLost, options.nCameras, options);
}

} // namespace

int main(int argc, char** argv)
{
    CRecorderSim::Options options;
    std::vector<FaultArg> faults;
    if (!ParseArgs(argc, argv, options, faults)) {
        Usage();
        return EXIT_USAGE;
    }
    // The serving thread inherits this mask; the signals are taken below.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // This must happen before CRecorderSim starts; a thread made earlier keeps an unblocked mask
    // and could take the signal with its default action, ending the process without Stop.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    CRecorderSim sim(options);
    for (const FaultArg& f : faults)
        sim.SetFault(f.strCode, f.fault, f.nTimes);
    if (!sim.Start()) {
        std::cerr << "vx2200sim: cannot listen on " << options.strBindAddress << " port " << options.nPort << "\n";
        return 1;
    }
    // std::endl flushes, so a process reading stdout sees the port at once, as Port() reports it
    // after Start.
    std::cout << "port " << sim.Port() << std::endl;
    int nSignal = 0;
    // Blocks until SIGINT or SIGTERM arrives; either one stops the simulator and exits with 0.
    sigwait(&signals, &nSignal);
    sim.Stop();
    return 0;
}
