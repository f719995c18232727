// The Recorder Health window, opened by the connection dialog's Health
// button, after its sweep over an address book of a few simulated recorders:
// "Demo DVR" recording (green), one whose clock runs three minutes fast and
// one that does not record (amber), one with a disk failure and an entry for
// a port where nothing listens (red).
#include "shotcommon.h"

#include "addressbook/healthdlg.h"
#include "addressbook/selvxentrydlg.h"
#include "app/vx2200net.h"
#include "shell/vx2200netdlg.h"
#include "sim/recordersim.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct ShotRecorder {
    const char* pszName;
    std::array<int, 4> status;
    int nClockAheadSeconds;
};

constexpr ShotRecorder kRecorders[] = {
    {"Gate", {1, 0, 1, 0}, 185},
    {"Loading bay", {1, 0, 0, 0}, 0},
    {"Lobby", {1, 0, 1, 1}, 0},
    {"Office", {1, 2, 1, 0}, 0},
};

// A loopback port where nothing listens: a simulator's, once it has stopped.
int DeadPort()
{
    CRecorderSim gone;
    gone.Start();
    return gone.Port();
}

} // namespace

int ShootHealth(const ShotOptions& options, CRecorderSim& sim)
{
    (void)sim;
    CVX2200NETApp& app = *GetApp();
    std::vector<std::unique_ptr<CRecorderSim>> others;
    for (const ShotRecorder& r : kRecorders) {
        CRecorderSim::Options simOptions;
        simOptions.nTraceKeep = 0;
        simOptions.start = SimDateTime::LocalNow().AddSeconds(r.nClockAheadSeconds);
        others.push_back(std::make_unique<CRecorderSim>(simOptions));
        if (!others.back()->Start()) {
            std::fprintf(stderr, "vx2200shot: a simulator could not start\n");
            return 1;
        }
        others.back()->SetStatus(r.status);
        app.AddEntry(r.pszName, "127.0.0.1", others.back()->Port());
    }
    app.AddEntry("Store room", "127.0.0.1", DeadPort());

    CVX2200NETDlg main;
    app.SetMainWnd(&main);
    main.show();
    int nResult = 1;
    QTimer::singleShot(0, &main, [&] {
        auto* pSelection = qobject_cast<CSelVXEntryDlg*>(QApplication::activeModalWidget());
        if (!pSelection)
            return;
        QTimer::singleShot(0, &main, [&] {
            auto* pHealth = qobject_cast<CHealthDlg*>(QApplication::activeModalWidget());
            if (!pHealth)
                return;
            while (pHealth->IsSweeping())
                RunFor(50);
            pHealth->OnTick();
            RunFor(options.nSeconds * 100);
            nResult = SaveShot(*pHealth, options.strOut);
            pHealth->reject();
        });
        Click(pSelection, 2270); // Health
        Click(pSelection, 1316); // Close
    });
    main.OnConnection();
    app.SetMainWnd(nullptr);
    if (nResult == 1)
        std::fprintf(stderr, "vx2200shot: the Recorder Health window did not show\n");
    return nResult;
}
