// The DVR Viewer page playing live, and the search page after a time search;
// either printed into a PDF file through the print dialog's path. The viewer
// also with a camera that stopped sending (its cell marked with the picture's
// age), or with its held picture zoomed.
#include "shotcommon.h"

#include "app/vx2200net.h"
#include "search/searchdlg.h"
#include "sim/recordersim.h"
#include "shell/menutabctrl.h"
#include "shell/vx2200netdlg.h"
#include "viewer/viewerdlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QApplication>
#include <QListWidget>
#include <QWheelEvent>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

// The search page after a time search from 10:00 every minute, all cameras;
// false when it did not fill.
bool ShowSearch(CVX2200NETDlg& main)
{
    Click(main.GetTabCtrl()->GetPage(CMenuTabCtrl::PAGE_VIEWER), CViewerDlg::IDC_SEARCH);
    auto* pSearch = qobject_cast<CSearchDlg*>(main.GetTabCtrl()->GetPage(CMenuTabCtrl::PAGE_SEARCH));
    if (!pSearch || !pSearch->isVisible())
        return false;
    pSearch->findChild<QLineEdit*>("id1643")->setText("10");
    pSearch->findChild<QLineEdit*>("id1644")->setText("00");
    pSearch->findChild<QComboBox*>("id1640")->setCurrentIndex(3); // "1 min"
    Click(pSearch, CSearchDlg::IDC_SEARCH);
    for (int i = 0; i < 100 && pSearch->GetState() != CSearchDlg::STATE_IDLE; ++i)
        RunFor(100);
    RunFor(300);
    return pSearch->GetPageCount() == CSearchDlg::PAGE_SIZE;
}

// Prints the page shown through its Print button into the PDF file.
bool PrintShown(CVX2200NETDlg& main, bool bSearchPage, const std::string& strPdf)
{
    QWidget* pPage = main.GetTabCtrl()->GetPage(bSearchPage ? CMenuTabCtrl::PAGE_SEARCH : CMenuTabCtrl::PAGE_VIEWER);
    const int nPrint = bSearchPage ? int {CSearchDlg::IDC_PRINT} : int {CViewerDlg::IDC_PRINT};
    auto* pButton = pPage->findChild<QAbstractButton*>(QStringLiteral("id%1").arg(nPrint));
    std::filesystem::remove(strPdf);
    if (auto* pSearch = qobject_cast<CSearchDlg*>(pPage)) {
        // Print comes with a click on a thumbnail.
        pSearch->GetList()->setCurrentRow(0);
        pSearch->OnThumbnailClicked();
    }
    return PrintWithButton(pButton, strPdf);
}

// Turns the wheel over the picture area at a place of the picture (a fraction
// of its width and height) until the zoom is nearest nFactor times.
void ZoomWithTheWheel(CViewerDlg& viewer, int nFactor, QPointF at)
{
    QWidget* pArea = viewer.GetPictureArea();
    const int nSteps = static_cast<int>(std::lround(std::log2(nFactor) * CPictureZoom::LEVELS_PER_DOUBLING));
    const QPointF place(at.x() * pArea->width(), at.y() * pArea->height());
    for (int i = 0; i < nSteps; ++i) {
        QWheelEvent wheel(place, pArea->mapToGlobal(place), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(pArea, &wheel);
    }
}

// The threshold of the marks, as the program reads it (10 s without a setting).
int StaleSeconds()
{
    const CVX2200NETApp* pApp = GetApp();
    return pApp ? pApp->GetStaleSeconds() : CVX2200NETApp::DEFAULT_STALE_SECONDS;
}

} // namespace

int ShootViewer(const ShotOptions& options, CRecorderSim& sim)
{
    CVX2200NETApp& app = *GetApp();
    const bool bSearchPage = options.strPage == "search";
    CVX2200NETDlg main;
    // The pages' host, as while the window runs in the program.
    app.SetMainWnd(&main);
    main.show();
    if (!Connect(main)) {
        std::fprintf(stderr, "vx2200shot: could not connect to the simulator\n");
        app.SetMainWnd(nullptr);
        return 1;
    }
    QWidget* pPage = main.GetTabCtrl()->GetPage(CMenuTabCtrl::PAGE_VIEWER);
    Click(pPage, CViewerDlg::CAMERA_IDS[static_cast<std::size_t>(options.nCamera - 1)]);
    Click(pPage, CViewerDlg::DIVISION_IDS[static_cast<std::size_t>(options.nSplit - 1)]);
    // Let the first status poll find the recorder recording, then play live.
    RunFor(1000);
    Click(pPage, CViewerDlg::IDC_PLAY);
    RunFor(options.nSeconds * 1000);
    if (options.nStaleCamera > 0) {
        // The camera stops sending; its cell keeps its last picture, which the
        // mark shows once it is older than the threshold.
        sim.SetCameraLost(options.nStaleCamera, true);
        RunFor((StaleSeconds() + 2) * 1000);
    }
    if ((!options.strPrint.empty() || options.nZoom > 0) && !bSearchPage) {
        // Print and the zoom are there in the still state.
        Click(pPage, CViewerDlg::IDC_PAUSE);
        RunFor(300);
    }
    if (options.nZoom > 0) {
        // Around the camera's name and the time in the picture's top left.
        ZoomWithTheWheel(*static_cast<CViewerDlg*>(pPage), options.nZoom, QPointF(0.02, 0.05));
        RunFor(300);
    }
    int nResult = 0;
    if (!options.strDialog.empty()) {
        nResult = ShootSaveDialog(pPage, options.strDialog, options.strOut);
    } else if (bSearchPage && !ShowSearch(main)) {
        std::fprintf(stderr, "vx2200shot: the search did not fill a page\n");
        nResult = 1;
    } else if (!options.strPrint.empty() && !PrintShown(main, bSearchPage, options.strPrint)) {
        std::fprintf(stderr, "vx2200shot: %s was not printed\n", options.strPrint.c_str());
        nResult = 73;
    } else {
        nResult = SaveShot(main, options.strOut);
    }
    app.DisconnectLink();
    app.SetMainWnd(nullptr);
    return nResult;
}
