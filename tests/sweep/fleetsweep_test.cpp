// Many recorders on worker threads: every entry once, results in book order,
// a dead recorder holding up no other, Cancel, and never the paint hook.
#include "sweep/fleetsweep.h"

#include "fixtures/tempdir.h"
#include "platform/painthook.h"
#include "sim/recordersim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

CRecorderSim::Options Clients(int n)
{
    CRecorderSim::Options options;
    options.nMaxClients = n;
    return options;
}

} // namespace

TEST(FleetSweepTest, SweepsEveryEntryOnceInBookOrderWithoutThePaintHook)
{
    CRecorderSim healthy(Clients(4));
    CRecorderSim silent(Clients(4)); // accepts, never answers
    ASSERT_TRUE(healthy.Start());
    ASSERT_TRUE(silent.Start());
    healthy.SetStatus({1, 0, 1, 0});
    silent.SetFault("*", SimFault::Silence);

    std::atomic<int> nHooked {0};
    const PaintHook previous = SetPaintHook([&nHooked] { ++nHooked; });
    std::vector<CSweepEntry> entries;
    for (int i = 0; i < 12; ++i)
        entries.push_back({i, "R" + std::to_string(i), "127.0.0.1", i % 4 == 3 ? silent.Port() : healthy.Port()});
    CTempDir dir;
    CFleetSweep::Options options;
    options.nJobs = 4;
    options.check.strDataDir = dir.Path();
    CFleetSweep sweep(entries, options);
    sweep.Start();
    int nTaken = 0;
    while (!sweep.IsDone()) {
        nTaken += static_cast<int>(sweep.TakeFinished().size());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    sweep.Wait();
    nTaken += static_cast<int>(sweep.TakeFinished().size());
    SetPaintHook(previous);

    EXPECT_EQ(nTaken, 12);
    EXPECT_EQ(sweep.Finished(), 12);
    const auto results = sweep.Results();
    ASSERT_EQ(results.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(results[i]) << i;
        EXPECT_EQ(results[i]->entry.strName, "R" + std::to_string(i));
        EXPECT_EQ(results[i]->verdict, i % 4 == 3 ? CRecorderHealth::RED : CRecorderHealth::GREEN) << i;
        EXPECT_FALSE(results[i]->bCancelled);
    }
    EXPECT_EQ(nHooked, 0);
}

TEST(FleetSweepTest, CancelEndsWaitingExchangesAndSweepsNothingMore)
{
    CRecorderSim silent(Clients(8));
    ASSERT_TRUE(silent.Start());
    silent.SetFault("*", SimFault::Silence);
    std::vector<CSweepEntry> entries;
    for (int i = 0; i < 40; ++i)
        entries.push_back({i, "R" + std::to_string(i), "127.0.0.1", silent.Port()});
    CFleetSweep::Options options;
    options.nJobs = 4;
    CFleetSweep sweep(entries, options);
    sweep.Start();
    // Wait until the workers are inside their first exchanges.
    while (silent.ConnectionCount() < 4)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    sweep.Cancel();
    const int nAtCancel = silent.ConnectionCount();
    sweep.Wait();
    EXPECT_TRUE(sweep.IsDone());
    EXPECT_TRUE(sweep.IsCancelled());
    int nSwept = 0, nCancelled = 0;
    for (const auto& r : sweep.Results()) {
        if (!r)
            continue;
        ++nSwept;
        // A check the cancel stopped says so; it is not reported as a silent
        // recorder.
        if (r->bCancelled) {
            ++nCancelled;
            EXPECT_EQ(r->reasons.back().nId, CHealthReason::CANCELLED);
        }
    }
    EXPECT_GE(nCancelled, 1);
    EXPECT_LT(nSwept, 40);
    // No worker takes a new entry once cancelled (one may be connecting).
    EXPECT_LE(silent.ConnectionCount(), nAtCancel + options.nJobs);
}
