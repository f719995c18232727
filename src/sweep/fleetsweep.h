// The sweep of many recorders: a few worker threads (std::jthread) take the
// entries in book order, each checking one recorder at a time on its own
// connection (CHealthCheck). A dead recorder costs its worker the limits of
// its exchanges and holds up no other. The caller polls: what has finished
// since the last call, how far it is, whether it is done. Cancel stops the
// workers at once (a waiting exchange ends within one wait slice); the
// destructor cancels and joins, so the sweep never outlives its owner.
#pragma once

#include "sweep/healthcheck.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class CFleetSweep {
public:
    static constexpr int DEFAULT_JOBS = 8;
    static constexpr int MAX_JOBS = 32;

    struct Options {
        int nJobs = DEFAULT_JOBS; // held to 1..MAX_JOBS
        CHealthCheck::Options check; // its cancel flag is the sweep's own
        // The book index of an entry whose picture position is kept (the
        // connected recorder), or -1.
        int nKeepPositionIndex = -1;
    };

    CFleetSweep(std::vector<CSweepEntry> entries, Options options);
    ~CFleetSweep();
    CFleetSweep(const CFleetSweep&) = delete;
    CFleetSweep& operator=(const CFleetSweep&) = delete;

    void Start();
    void Cancel();
    // Blocks until every worker has ended.
    void Wait();

    int Total() const { return static_cast<int>(m_entries.size()); }
    int Finished() const { return m_nFinished.load(); }
    bool IsDone() const { return m_nRunning.load() == 0 && m_bStarted; }
    bool IsCancelled() const { return m_bCancel.load(); }

    // The results that finished since the last call, in the order they
    // finished (each names its entry).
    std::vector<CRecorderHealth> TakeFinished();
    // Every result, in book order; empty for an entry not swept (cancelled).
    std::vector<std::optional<CRecorderHealth>> Results() const;

private:
    void Work();

    std::vector<CSweepEntry> m_entries;
    Options m_options;
    std::atomic<bool> m_bCancel {false};
    std::atomic<std::size_t> m_nNext {0};
    std::atomic<int> m_nFinished {0};
    std::atomic<int> m_nRunning {0};
    bool m_bStarted = false;
    mutable std::mutex m_mutex; // guards the two lists below
    std::vector<std::optional<CRecorderHealth>> m_results;
    std::vector<CRecorderHealth> m_fresh;
    std::vector<std::jthread> m_workers;
};
