#include "remote_bench.h"

#include "app/vx2200net.h"
#include "link/vx2200ctrl.h"
#include "platform/fileutil.h"
#include "platform/scratchdir.h"
#include "settings/settingsdiff.h"
#include "settings/settingtexts.h"
#include "widgets/uploadreviewdlg.h"
#include "remote/controldlg.h"
#include "remote/controltabctrl.h"
#include "sim/recordersim.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTabBar>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int WARM_UP = 100;
constexpr int POLL_RUNS = 2000;
constexpr int PAGE_RUNS = 300;

double Median(std::vector<double> times)
{
    if (times.empty())
        return 0;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

template <typename Fn>
double TimeUs(Fn fn)
{
    const auto t0 = Clock::now();
    fn();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

void PrintRatio(std::ostream& out, const char* pszName, double dUs, double dFloorUs)
{
    char szLine[200];
    std::snprintf(szLine, sizeof szLine, "%-58s median %7.1f us  ratio %5.2f\n", pszName, dUs,
                  dFloorUs > 0 ? dUs / dFloorUs : 0.0);
    out << szLine;
}

// The page's tick and the floor, in turn; with bChanging the recorder's state
// changes before every tick, so that keys are recoloured each time.
void BenchPoll(std::ostream& out, CRecorderSim& sim, CControlDlg& page, const std::function<bool()>& fnRoundTrip,
               bool bChanging)
{
    const std::array<std::array<int, 4>, 2> states = {{{1, 2, 0, 0}, {1, 4, 1, 1}}};
    std::vector<double> floor;
    std::vector<double> ticks;
    sim.SetStatus(states[0]);
    for (int i = 0; i < WARM_UP + POLL_RUNS; ++i) {
        if (bChanging)
            sim.SetStatus(states[static_cast<std::size_t>(i % 2)]);
        const double dFloor = TimeUs(fnRoundTrip);
        const double dTick = TimeUs([&] { page.OnTimer(); });
        QCoreApplication::processEvents(); // as the program's event loop does between ticks
        if (i >= WARM_UP) {
            floor.push_back(dFloor);
            ticks.push_back(dTick);
        }
    }
    PrintRatio(out, bChanging ? "remote status poll, keys recoloured each tick" : "remote status poll (whole tick)",
               Median(ticks), Median(floor));
}

struct PageCase {
    int nPage;
    const char* pszName;
    int nExchanges;
};

// From the press on a tab (the strip's current item moves) to the page's
// controls filled, against as many floor round trips as the page has reads.
// Rounds in turn: the floor round trips, then the press, each after the event
// loop has run. With bPaint the loop repaints the window between them (which
// leaves both the floor and the press with cold caches); without it the window
// is not repainted during the run.
void BenchPages(std::ostream& out, CControlDlg& page, const std::function<bool()>& fnRoundTrip, bool bPaint)
{
    using T = CControlTabCtrl;
    const PageCase pages[] = {
        {T::PAGE_PLAY, "Play Setup", 2},      {T::PAGE_TIME, "Time Setup", 3},   {T::PAGE_DISK, "Disk Setup", 2},
        {T::PAGE_RECORDING, "Recording", 4},  {T::PAGE_ALARM, "Alarm Recording", 10},
        {T::PAGE_DISPLAY, "Display", 11},     {T::PAGE_COMM, "Communication Setup", 3},
    };
    QTabBar* pBar = page.GetTabCtrl()->GetTabBar();
    page.setUpdatesEnabled(bPaint);
    for (const PageCase& c : pages) {
        std::vector<double> floor;
        std::vector<double> shows;
        for (int i = 0; i < WARM_UP / 10 + PAGE_RUNS; ++i) {
            QCoreApplication::processEvents();
            double dFloor = 0;
            for (int n = 0; n < c.nExchanges; ++n)
                dFloor += TimeUs(fnRoundTrip);
            pBar->setCurrentIndex(T::PAGE_LOG);
            QCoreApplication::processEvents();
            const double dShow = TimeUs([&] { pBar->setCurrentIndex(c.nPage); });
            if (i >= WARM_UP / 10) {
                floor.push_back(dFloor);
                shows.push_back(dShow);
            }
        }
        const std::string strName = std::string("remote tab to filled page") + (bPaint ? ", repainted: " : ": ")
                                    + c.pszName + " (" + std::to_string(c.nExchanges) + " reads)";
        PrintRatio(out, strName.c_str(), Median(shows), Median(floor));
    }
    page.setUpdatesEnabled(true);
}

// Upload's review: from the file chosen to the differences shown (the file
// read and decoded, the recorder read whole, the difference, the review
// dialog made and shown) against the floor of the exchanges it needs, a
// read-all.
void BenchReview(std::ostream& out, CVX2200Ctrl& ctrl, const std::string& strFile, const char* pszWhere, int nRounds)
{
    std::vector<double> floor;
    std::vector<double> review;
    std::vector<double> dialog;
    for (int r = 0; r < nRounds; ++r) {
        floor.push_back(TimeUs([&] {
            CSettingsImage current;
            return ctrl.ReadAllSettings(current) == CVX2200Ctrl::STATUS_OK;
        }));
        review.push_back(TimeUs([&] {
            CSettingsImage file;
            CSettingsImage current;
            const auto bytes = ReadFileBytes(strFile, CSettingsImage::FILE_SIZE + 1);
            if (!bytes || !file.Decode(*bytes) || ctrl.ReadAllSettings(current) != CVX2200Ctrl::STATUS_OK)
                return false;
            CPrompter::UploadReview shown;
            for (int nPage = 0; nPage < CSettingTexts::PAGE_COUNT; ++nPage)
                shown.pages.push_back({CSettingTexts::PageCaption(nPage, Language::English), {}, true});
            for (const CSettingDifference& d : CSettingsDiff::Compare(current, file, Language::English))
                shown.pages[static_cast<std::size_t>(d.nPage)].lines.push_back(CSettingsDiff::Line(d));
            dialog.push_back(TimeUs([&] {
                CUploadReviewDlg dlg(shown);
                dlg.show();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
                return true;
            }));
            return true;
        }));
    }
    char szLine[400];
    std::snprintf(szLine, sizeof szLine,
                  "remote upload review, %s (file chosen to differences shown): median %.0f us, of which the dialog %.0f us; "
                  "read-all floor %.0f us; ratio %.2f (goal <= 1.5)\n",
                  pszWhere, Median(review), Median(dialog), Median(floor), Median(review) / std::max(1.0, Median(floor)));
    out << szLine;
}

// The same against a recorder that takes a millisecond to answer, as one on
// a network does: loopback answers in microseconds, so there the dialog's own
// time weighs as no recorder would let it.
void BenchDelayedReview(std::ostream& out, const std::string& strFile)
{
    CRecorderSim::Options options;
    options.nTraceKeep = 0;
    options.nAnswerDelayMs = 1;
    CRecorderSim sim(options);
    CVX2200Ctrl ctrl;
    ctrl.SetAskToReconnect(false);
    if (!sim.Start() || ctrl.Connect("127.0.0.1", sim.Port()) != 0) {
        out << "remote upload review: the delayed simulator could not be reached\n";
        return;
    }
    BenchReview(out, ctrl, strFile, "recorder answering in 1 ms", 10);
    ctrl.Disconnect();
}

} // namespace

void BenchRemote(std::ostream& out, const std::function<bool()>& fnRoundTrip)
{
    CScratchDir dir("vx2200bench");
    CRecorderSim::Options options;
    options.nTraceKeep = 0;
    CRecorderSim sim(options);
    CVX2200NETApp app({dir.Path() + "none.conf", dir.Path() + "prog/", dir.Path() + "lock"});
    app.LoadSettings();
    if (dir.Path().empty() || !sim.Start() || !app.CreateServices()) {
        out << "remote: the simulator or the program's services could not be started\n";
        return;
    }
    app.AddEntry("Bench DVR", "127.0.0.1", sim.Port());
    app.SetConnected(0);
    app.GetCtrl()->SetAskToReconnect(false);
    if (app.GetCtrl()->Connect("127.0.0.1", sim.Port()) != 0) {
        out << "remote: the simulator could not be reached\n";
        return;
    }
    {
        CControlDlg page;
        page.GetTimer()->stop();
        page.resize(CControlDlg::PAGE_WIDTH, CControlDlg::PAGE_HEIGHT);
        page.show();
        BenchPoll(out, sim, page, fnRoundTrip, false);
        BenchPoll(out, sim, page, fnRoundTrip, true);
        // Menu-setting mode with the recorder off: nothing is asked.
        sim.SetStatus({0, 0, 0, 0});
        page.OnTimer();
        page.OnMenuSetting();
        BenchPages(out, page, fnRoundTrip, false);
        BenchPages(out, page, fnRoundTrip, true);
        out << "remote goal: each ratio at most 1.50\n";
        // A file of other values: every page has differences to show.
        CSettingsImage file;
        app.GetCtrl()->ReadAllSettings(file);
        for (const int k : CVX2200Ctrl::TransferOrder())
            file.SetValue(k, file.GetValue(k) == 0 ? 1 : 0);
        const std::string strFile = dir.Path() + "other.vxs";
        WriteFileAtomically(strFile, file.Encode());
        BenchReview(out, *app.GetCtrl(), strFile, "loopback", 30);
        BenchDelayedReview(out, strFile);
    }
    app.DisconnectLink();
}
