/*
 * Times a health sweep of an address book against simulator processes and a port that never
 * answers, and compares it with a floor measured in the same run. BenchSweep starts the
 * CSimProcess simulators, each of which reports its port on its first output line, and one
 * CDeadPort. It builds the entries, times a lone health check of each healthy one, then runs
 * CFleetSweep with JOBS jobs and prints the ratio and the resident memory. Each helper object ends
 * its process or socket when it is destroyed.
 */
#include "sweep_bench.h"

#include "benchsetup.h"

#include "link/vxsocket.h"
#include "platform/scratchdir.h"
#include "sweep/fleetsweep.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <netinet/in.h>
#include <ostream>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// posix_spawn takes the environment explicitly, so the child gets this process's environment
// through environ.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ENTRIES = 300;
constexpr int DEAD = 16;
constexpr int JOBS = 16;
constexpr int SIMULATORS = 4;
constexpr int SIM_CLIENTS = 8;

// A vx2200sim process on a port of its own, ended with the object.
class CSimProcess {
public:
    CSimProcess()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string strClients = std::to_string(SIM_CLIENTS);
        const char* argv[] = {VX2200SIM_PATH, "--port", "0", "--clients", strClients.c_str(), nullptr};
        if (::posix_spawn(&m_pid, VX2200SIM_PATH, &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // Reads one byte at a time so nothing past the first line is taken, stopping at 63 bytes
        // to keep the terminating zero; if the spawn failed, the write end is already closed, read
        // returns 0 and the port stays 0.
        char sz[64] = {};
        std::size_t n = 0;
        while (n + 1 < sizeof sz && ::read(fds[0], sz + n, 1) == 1 && sz[n] != '\n')
            ++n;
        ::close(fds[0]);
        // A line that does not match "port %d" leaves m_nPort at 0, which BenchSweep treats as a
        // simulator that could not be started.
        std::sscanf(sz, "port %d", &m_nPort);
    }
    ~CSimProcess()
    {
        // Only a spawned child is signalled and reaped; m_pid stays -1 when spawning failed.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    int Port() const { return m_nPort; }

private:
    pid_t m_pid = -1;
    int m_nPort = 0;
};

// A port that accepts connections (into its backlog) and never answers.
class CDeadPort {
public:
    CDeadPort()
    {
        m_h = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t nSize = sizeof addr;
        // Binding to port 0 lets the kernel choose, and getsockname reads the choice back; the
        // listen backlog completes connections without any accept, so a client connects but is
        // never answered.
        if (::bind(m_h, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(m_h, 128) == 0
            && ::getsockname(m_h, reinterpret_cast<sockaddr*>(&addr), &nSize) == 0)
            m_nPort = ntohs(addr.sin_port);
    }
    ~CDeadPort() { ::close(m_h); }
    int Port() const { return m_nPort; }

private:
    int m_h = -1;
    int m_nPort = 0;
};

// The second field of statm is resident pages; with 4096-byte pages each counts 4 kB.
long ResidentKb()
{
    std::ifstream statm("/proc/self/statm");
    long nPages = 0, nResident = 0;
    statm >> nPages >> nResident;
    return nResident * (::sysconf(_SC_PAGESIZE) / 1024);
}

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

} // namespace

void BenchSweep(std::ostream& out)
{
    UseEveryProcessor();
    std::vector<std::unique_ptr<CSimProcess>> sims;
    for (int i = 0; i < SIMULATORS; ++i) {
        sims.push_back(std::make_unique<CSimProcess>());
        if (sims.back()->Port() == 0) {
            out << "sweep: vx2200sim could not be started\n";
            return;
        }
    }
    CDeadPort dead;
    std::vector<CSweepEntry> entries;
    // With 300 entries and 16 dead, nDeadEvery is 18, so entries 17, 35, ... 287 are dead: exactly
    // 16, spread evenly.
    const int nDeadEvery = ENTRIES / DEAD;
    for (int i = 0; i < ENTRIES; ++i) {
        const bool bDead = i % nDeadEvery == nDeadEvery - 1 && i / nDeadEvery < DEAD;
        // Healthy entries go round-robin over the simulators by index.
        entries.push_back({i, "R" + std::to_string(i), "127.0.0.1",
                           bDead ? dead.Port() : sims[static_cast<std::size_t>(i) % SIMULATORS]->Port()});
    }
    CScratchDir scratch("vx2200bench");
    CHealthCheck::Options check;
    check.strDataDir = scratch.Path();

    // The floor: each healthy entry swept alone, one after the other.
    Clock::duration alone {};
    int nHealthy = 0, nDead = 0;
    for (const CSweepEntry& e : entries) {
        // Dead entries are recognised by their port alone.
        if (e.nPort == dead.Port()) {
            ++nDead;
            continue;
        }
        const auto t0 = Clock::now();
        const CRecorderHealth h = CHealthCheck::Run(e, check);
        alone += Clock::now() - t0;
        if (!h.bReachable) {
            out << "sweep: " << e.strName << " did not answer alone\n";
            return;
        }
        ++nHealthy;
    }
    // Rounds are rounded up: 16 dead with 16 jobs make 1 round, and each round adds one receive
    // limit to the floor.
    const int nDeadRounds = (nDead + JOBS - 1) / JOBS;
    const double dFloor = Seconds(alone) / JOBS + nDeadRounds * CVXSocket::RECEIVE_LIMIT_MS / 1000.0;

    CFleetSweep::Options options;
    options.nJobs = JOBS;
    options.check = check;
    const auto t0 = Clock::now();
    CFleetSweep sweep(entries, options);
    sweep.Start();
    sweep.Wait();
    const double dTotal = Seconds(Clock::now() - t0);
    int nRed = 0, nReachable = 0;
    // A null result counts as neither red nor reachable.
    for (const auto& r : sweep.Results()) {
        nRed += r && r->verdict == CRecorderHealth::RED;
        nReachable += r && r->bReachable;
    }
    char sz[512];
    std::snprintf(sz, sizeof sz,
                  "sweep: %d entries (%d healthy on %d vx2200sim --clients %d, %d dead), --jobs %d\n"
                  "  alone, each healthy entry in turn: %.3f s in all, %.2f ms each\n"
                  "  floor (alone / %d + %d x %.1f s for the dead): %.3f s\n"
                  "  sweep: %.3f s, %d reachable, %d red   ratio %.2f   goal at most 1.30\n"
                  "  resident memory at the end: %.1f MB   goal under 64 MB\n",
                  ENTRIES, nHealthy, SIMULATORS, SIM_CLIENTS, nDead, JOBS, Seconds(alone),
                  1000.0 * Seconds(alone) / std::max(1, nHealthy), JOBS, nDeadRounds,
                  CVXSocket::RECEIVE_LIMIT_MS / 1000.0, dFloor, dTotal, nReachable, nRed, dTotal / dFloor,
                  ResidentKb() / 1024.0);
    out << sz;
}
