/*
 * Checks the entries on up to nJobs threads that each claim the next index from a shared atomic
 * counter, so each entry is checked at most once and its result lands at its own index. The two
 * result lists share one mutex, and the counters are atomics that the polling caller reads.
 */
#include "sweep/fleetsweep.h"

#include <algorithm>
#include <utility>

CFleetSweep::CFleetSweep(std::vector<CSweepEntry> entries, Options options)
    : m_entries(std::move(entries)), m_options(std::move(options)), m_results(m_entries.size())
{
    // A job count of 0 becomes 1, and 100 becomes MAX_JOBS.
    m_options.nJobs = std::clamp(m_options.nJobs, 1, MAX_JOBS);
    m_options.check.pCancel = &m_bCancel;
}

CFleetSweep::~CFleetSweep()
{
    Cancel();
    Wait();
}

void CFleetSweep::Start()
{
    if (m_bStarted)
        return;
    m_bStarted = true;
    // An empty book starts no thread, so IsDone is true at once.
    const int nWorkers = std::min(m_options.nJobs, static_cast<int>(m_entries.size()));
    m_nRunning = nWorkers;
    for (int i = 0; i < nWorkers; ++i)
        m_workers.emplace_back([this] { Work(); });
}

void CFleetSweep::Cancel()
{
    m_bCancel = true;
}

void CFleetSweep::Wait()
{
    for (std::jthread& worker : m_workers) {
        if (worker.joinable())
            worker.join();
    }
}

void CFleetSweep::Work()
{
    for (;;) {
        const std::size_t i = m_nNext++;
        // The index is claimed before cancel is tested, so an index claimed after Cancel keeps no
        // result.
        if (i >= m_entries.size() || m_bCancel)
            break;
        CHealthCheck::Options options = m_options.check;
        options.bKeepPicturePosition = m_entries[i].nIndex == m_options.nKeepPositionIndex;
        CRecorderHealth health = CHealthCheck::Run(m_entries[i], options);
        {
            std::lock_guard lock(m_mutex);
            m_results[i] = health;
            m_fresh.push_back(std::move(health));
        }
        ++m_nFinished;
    }
    --m_nRunning;
}

std::vector<CRecorderHealth> CFleetSweep::TakeFinished()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_fresh, {});
}

std::vector<std::optional<CRecorderHealth>> CFleetSweep::Results() const
{
    std::lock_guard lock(m_mutex);
    return m_results;
}
