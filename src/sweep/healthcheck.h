// The sweep of one recorder, on a connection of its own: connect, read the
// clock as the connection dialog's probe does (within the receive limit, a
// year in 2001..2999), then the status query, the failure log, and the newest
// picture's record (J6, then JI; nothing is uploaded); disconnect. Each
// exchange keeps its own limit, and the whole check can be given a deadline
// and a cancel flag. It asks nothing and never touches the paint hook, so it
// runs on any thread.
#pragma once

#include "store/civiltime.h"
#include "sweep/recorderhealth.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

class CVX2200Ctrl;

class CHealthCheck {
public:
    // The longest one recorder may take in all (its exchanges keep their own
    // limits inside it): a recorder answering just inside every limit cannot
    // hold its sweep for minutes.
    static constexpr int DEFAULT_BUDGET_MS = 20000;

    struct Options {
        // The data folder whose health/ keeps the failure-log state; empty:
        // nothing kept, every failure record counts as seen (first sweep).
        std::string strDataDir;
        const std::atomic<bool>* pCancel = nullptr;
        int nBudgetMs = DEFAULT_BUDGET_MS;
        // The PC's clock as a civil time (the local time unless set).
        std::function<CCivilTime()> fnPcClock;
        // Puts the recorder's picture position back where it was (JI before,
        // J0 to that time after): for the recorder the program is connected
        // to, whose viewer may be playing from there.
        bool bKeepPicturePosition = false;
    };

    static CRecorderHealth Run(const CSweepEntry& entry, const Options& options);
    // The PC's local time, to the second.
    static CCivilTime LocalTime();

private:
    static bool CheckAddress(const CSweepEntry& entry, CRecorderHealth& h);
    static bool Probe(CVX2200Ctrl& ctrl, const Options& options, CRecorderHealth& h);
    static void ReadStatus(CVX2200Ctrl& ctrl, CRecorderHealth& h);
    static void ReadFailures(CVX2200Ctrl& ctrl, const Options& options, CRecorderHealth& h);
    static void ReadNewestPicture(CVX2200Ctrl& ctrl, const Options& options,
                                  std::chrono::steady_clock::time_point clockRead, CRecorderHealth& h);
};
