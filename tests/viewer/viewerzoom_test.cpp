// The digital zoom of a held picture: its levels and limits, zooming around
// the pointer, panning, the ways back to 1x, where it applies, printing what
// is shown, and the full-screen view's zoom with its click that closes.
#include "viewerfixture.h"

#include "link/vx2200ctrl.h"
#include "viewer/allviewerdlg.h"
#include "widgets/printpage.h"
#include "widgets/recordingprintsurface.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <vector>

namespace {

// Turns the wheel by nNotches (out when negative) at place of pWidget.
void Wheel(QWidget* pWidget, QPoint place, int nNotches)
{
    QWheelEvent wheel(QPointF(place), QPointF(pWidget->mapToGlobal(place)), QPoint(), QPoint(0, 120 * nNotches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pWidget, &wheel);
}

} // namespace

TEST(PictureZoom, LevelsRunFromOneToEightTimesAndTheViewStaysInsideThePicture)
{
    CPictureZoom zoom(QSizeF(696, 232));
    EXPECT_EQ(zoom.Visible(), QRectF(0, 0, 696, 232));
    EXPECT_FALSE(zoom.ZoomAt(-1, QPointF(10, 10))); // not below 1x
    // Each step zooms at a place of the view (a fraction of its width and
    // height); the picture point there keeps its place unless the view would
    // leave the picture (back at 1x the view is the whole picture).
    struct Step {
        int nSteps;
        QPointF place;
        int nLevel;
        double dFactor;
        bool bPointStays;
    } steps[] = {
        {3, {0.5, 0.5}, 3, 2.0, true},   // the middle: (174, 58) to (522, 174)
        {3, {0.0, 0.0}, 6, 4.0, true},   // the view's top left corner
        {5, {1.0, 1.0}, 9, 8.0, true},   // only to 8x, at its bottom right corner
        {-3, {0.1, 0.9}, 6, 4.0, true},
        {-9, {0.3, 0.7}, 0, 1.0, false},
    };
    for (const Step& step : steps) {
        const QRectF before = zoom.Visible();
        const QPointF at(before.left() + step.place.x() * before.width(),
                         before.top() + step.place.y() * before.height());
        EXPECT_TRUE(zoom.ZoomAt(step.nSteps, at));
        EXPECT_EQ(zoom.Level(), step.nLevel);
        EXPECT_DOUBLE_EQ(zoom.Factor(), step.dFactor);
        const QRectF visible = zoom.Visible();
        EXPECT_DOUBLE_EQ(visible.width(), 696 / step.dFactor);
        EXPECT_GE(visible.left(), 0);
        EXPECT_GE(visible.top(), 0);
        EXPECT_LE(visible.right(), 696 + 1e-9);
        EXPECT_LE(visible.bottom(), 232 + 1e-9);
        if (step.bPointStays) {
            EXPECT_NEAR((at.x() - visible.left()) / visible.width(), step.place.x(), 1e-9) << step.nLevel;
            EXPECT_NEAR((at.y() - visible.top()) / visible.height(), step.place.y(), 1e-9) << step.nLevel;
        }
    }
    EXPECT_TRUE(zoom.ZoomAt(9, QPointF(348, 116)));
    EXPECT_FALSE(zoom.ZoomAt(1, QPointF(348, 116))); // not beyond 8x
    EXPECT_EQ(zoom.Caption(), QString("Digital zoom x8.0"));
    // Panning stops at the picture's edges.
    EXPECT_TRUE(zoom.Pan(QPointF(-1000, -1000)));
    EXPECT_EQ(zoom.Visible().topLeft(), QPointF(0, 0));
    EXPECT_FALSE(zoom.Pan(QPointF(-1, 0)));
    EXPECT_TRUE(zoom.Pan(QPointF(5000, 5000)));
    EXPECT_EQ(zoom.Visible().bottomRight(), QPointF(696, 232));
    zoom.Reset();
    EXPECT_EQ(zoom.Visible(), QRectF(0, 0, 696, 232));
}

class ViewerZoomTest : public ViewerTest {
protected:
    // The newest recorded picture (camera 16), shown by STEP (the recorder
    // stays on its newest picture) and so held.
    void StepToNewest()
    {
        ASSERT_EQ(m_pApp->GetCtrl()->PictureStep(6), 0);
        Click(CViewerDlg::IDC_STEP);
        Tick();
    }
    // That picture held in the one-camera view of camera 16.
    void HoldNewest()
    {
        Click(CViewerDlg::CAMERA_IDS[15]);
        Click(CViewerDlg::DIVISION_IDS[0]);
        StepToNewest();
        ASSERT_EQ(Page().GetPlayState(), CViewerDlg::PLAY_STILL);
        ASSERT_TRUE(Page().HasPicture(15));
        ASSERT_TRUE(Page().CanZoom());
    }
    QWidget* Area() { return Page().GetPictureArea(); }
    // The single cell in the area's coordinates.
    QRect Cell() const
    {
        const PicRect r = m_pPage->GetBmp().DestRect(696, 232, CViewerDlg::CellRect(0, 0, 1));
        return {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }
    // The area's place that shows picture point p at 1x.
    QPoint PlaceOf(QPointF p) const
    {
        const QRect cell = Cell();
        return cell.topLeft() + QPoint(static_cast<int>(p.x() * cell.width() / 696),
                                       static_cast<int>(p.y() * cell.height() / 232));
    }
    // How many of a 12 x 12 grid of samples over the cell show other than camera 16's background.
    int SamplesNotBackground()
    {
        const QRect cell = Cell();
        int n = 0;
        for (int i = 0; i < 12; ++i) {
            for (int j = 0; j < 12; ++j) {
                const int x = cell.left() + 4 + (cell.width() - 8) * i / 11;
                const int y = cell.top() + 4 + (cell.height() - 8) * j / 11;
                n += CameraAt(Page().GetBmp().Surface(), x, y) == 16 ? 0 : 1;
            }
        }
        return n;
    }
};

// The wheel zooms around the pointer, three notches to each doubling, up to
// 8x and back; the slot is never changed, and 1x is the picture as before.
TEST_F(ViewerZoomTest, WheelZoomsAroundThePointerBetweenOneAndEightTimes)
{
    HoldNewest();
    const QImage unzoomed = Page().GetBmp().Surface().copy();
    const std::vector<std::uint8_t> slot(Page().GetSlotPicture(15), Page().GetSlotPicture(15) + 696 * 232 * 3);
    EXPECT_GT(SamplesNotBackground(), 10); // the camera's name, the time, the frame number
    // A plain part of the picture, right of the camera's name.
    const QPoint place = PlaceOf(QPointF(600, 60));
    const QPointF under = Page().GetZoom().PictureAt(QPointF(place - Cell().topLeft()), QSizeF(Cell().size()));

    struct Step {
        int nNotches;
        int nLevel;
    } steps[] = {{1, 1}, {2, 3}, {6, 9}, {4, 9}, {-3, 6}, {-20, 0}};
    for (const Step& step : steps) {
        Wheel(Area(), place, step.nNotches);
        EXPECT_EQ(Page().GetZoom().Level(), step.nLevel) << step.nNotches;
        const QPointF now = Page().GetZoom().PictureAt(QPointF(place - Cell().topLeft()), QSizeF(Cell().size()));
        EXPECT_NEAR(now.x(), under.x(), 0.5) << step.nLevel;
        EXPECT_NEAR(now.y(), under.y(), 0.5) << step.nLevel;
        if (step.nLevel == 9) { // 87 x 29 pixels of plain background fill the cell
            EXPECT_EQ(SamplesNotBackground(), 0);
        }
    }
    EXPECT_EQ(Page().GetBmp().Surface(), unzoomed);
    EXPECT_TRUE(std::equal(slot.begin(), slot.end(), Page().GetSlotPicture(15)));
    // Half notches (a fine wheel) add up.
    QWheelEvent half(QPointF(place), QPointF(Area()->mapToGlobal(place)), QPoint(), QPoint(0, 60), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Area(), &half);
    EXPECT_EQ(Page().GetZoom().Level(), 0);
    QApplication::sendEvent(Area(), &half);
    EXPECT_EQ(Page().GetZoom().Level(), 1);
}

TEST_F(ViewerZoomTest, DraggingPansAndADoubleClickReturnsToOneTimes)
{
    HoldNewest();
    const QImage unzoomed = Page().GetBmp().Surface().copy();
    Wheel(Area(), Cell().center(), 3); // 2x around the middle
    const QRectF before = Page().GetZoom().Visible();
    EXPECT_NEAR(before.left(), 174, 1);
    QTest::mousePress(Area(), Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseMove(Area(), QPoint(400, 200));
    QTest::mouseRelease(Area(), Qt::LeftButton, {}, QPoint(400, 200));
    // The picture follows the pointer: 100 pixels of the view are 50 of the picture at 2x.
    const double dMoved = 100.0 * before.width() / Cell().width();
    EXPECT_NEAR(Page().GetZoom().Visible().left(), before.left() - dMoved, 0.01);
    EXPECT_EQ(Page().GetZoom().Visible().top(), before.top());
    EXPECT_NE(Page().GetBmp().Surface(), unzoomed);
    QTest::mousePress(Area(), Qt::LeftButton, {}, QPoint(100, 200));
    QTest::mouseMove(Area(), QPoint(690, 200));
    QTest::mouseRelease(Area(), Qt::LeftButton, {}, QPoint(690, 200));
    EXPECT_EQ(Page().GetZoom().Visible().left(), 0);

    EXPECT_EQ(Page().GetStatusText(), QString("Digital zoom x2.0"));
    QTest::mouseDClick(Area(), Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_EQ(Page().GetZoom().Level(), 0);
    EXPECT_EQ(Page().GetBmp().Surface(), unzoomed);
    EXPECT_EQ(Page().GetStatusText(), QString());
    EXPECT_EQ(Page().GetPlayState(), CViewerDlg::PLAY_STILL);
}

TEST_F(ViewerZoomTest, EveryPlayKeyReturnsToOneTimes)
{
    const int keys[] = {CViewerDlg::IDC_PAUSE, CViewerDlg::IDC_STEP, CViewerDlg::IDC_RSTEP,
                        CViewerDlg::IDC_BLOCK, CViewerDlg::IDC_REV,  CViewerDlg::IDC_PLAY,
                        CViewerDlg::IDC_RPLAY, CViewerDlg::IDC_STOP, CViewerDlg::IDC_REC};
    for (const int nKey : keys) {
        HoldNewest();
        Wheel(Area(), Cell().center(), 3);
        ASSERT_EQ(Page().GetZoom().Level(), 3) << nKey;
        if (nKey == CViewerDlg::IDC_REC) { // its save dialog: cancelled
            QTimer::singleShot(0, [] {
                if (QWidget* pDialog = QApplication::activeModalWidget())
                    pDialog->close();
            });
        }
        Click(nKey);
        EXPECT_EQ(Page().GetZoom().Level(), 0) << nKey;
        Click(CViewerDlg::IDC_STOP);
    }
}

// Only a held picture of one camera zooms: not a split, not while playing,
// not stopped; All shows one picture, so its held picture zooms.
TEST_F(ViewerZoomTest, OnlyAHeldPictureOfOneCameraZooms)
{
    struct Case {
        const char* pszWhat;
        int nSelect;
        int nKey;
        bool bZooms;
    } cases[] = {
        {"one camera, held", CViewerDlg::DIVISION_IDS[0], CViewerDlg::IDC_PAUSE, true},
        {"All, held", CViewerDlg::IDC_ALL, CViewerDlg::IDC_PAUSE, true},
        {"a 4-way split, held", CViewerDlg::DIVISION_IDS[1], CViewerDlg::IDC_PAUSE, false},
        {"one camera, playing", CViewerDlg::DIVISION_IDS[0], CViewerDlg::IDC_PLAY, false},
        {"one camera, stopped", CViewerDlg::DIVISION_IDS[0], CViewerDlg::IDC_STOP, false},
    };
    for (const Case& c : cases) {
        Click(c.nSelect);
        if (c.nSelect != CViewerDlg::IDC_ALL)
            Click(CViewerDlg::CAMERA_IDS[15]);
        StepToNewest(); // camera 16's picture in its slot, held
        Click(c.nKey);
        Tick();
        Wheel(Area(), Cell().center(), 3);
        EXPECT_EQ(Page().GetZoom().Level(), c.bZooms ? 3 : 0) << c.pszWhat;
        Click(CViewerDlg::IDC_STOP);
    }
    // A picture the search page hands over is held: it zooms. (The hand-over
    // shows the picture one back from where the recorder stands: camera 5's.)
    GoToRecordingStart();
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(m_pApp->GetCtrl()->PictureStep(1), 0);
    Page().hide();
    m_pApp->SetSearchPlayback(1);
    m_pApp->SetPlaybackCamera(5);
    Page().show();
    Tick();
    ASSERT_EQ(Page().GetPlayState(), CViewerDlg::PLAY_STILL);
    ASSERT_TRUE(Page().HasPicture(4));
    Wheel(Area(), Cell().center(), 3);
    EXPECT_EQ(Page().GetZoom().Level(), 3);
}

// Printed zoomed, the page carries the view as shown (the zoomed picture in
// the frame) and the caption says the zoom; at 1x it prints as always.
TEST_F(ViewerZoomTest, ZoomedViewPrintsAsShownWithTheZoomInItsCaption)
{
    HoldNewest();
    const QString strSize = QString("FileSize : %1 bytes").arg(Page().GetSlotFileSize(15));
    auto print = [this](const std::string& strName) {
        CRecordingPrintSurface recorder;
        CPrintPage::SetRecorder(&recorder);
        m_prompter.AnswerPrinter(m_dir / strName);
        Click(CViewerDlg::IDC_PRINT);
        CPrintPage::SetRecorder(nullptr);
        return recorder;
    };
    Wheel(Area(), Cell().center(), 3);
    const CRecordingPrintSurface zoomed = print("zoomed.pdf");
    const auto pictures = zoomed.CallsOf(CRecordingPrintSurface::Kind::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].imageSize, Cell().size());
    EXPECT_NE(pictures[0].pBits, Page().GetSlotPicture(15));
    EXPECT_NE(zoomed.FindText(strSize + "   Digital zoom x2.0"), nullptr);
    EXPECT_EQ(ReadAll(m_dir / "zoomed.pdf").substr(0, 4), "%PDF");

    QTest::mouseDClick(Area(), Qt::LeftButton, {}, Cell().center());
    const CRecordingPrintSurface plain = print("plain.pdf");
    const auto plainPictures = plain.CallsOf(CRecordingPrintSurface::Kind::Picture);
    ASSERT_EQ(plainPictures.size(), 1u);
    EXPECT_EQ(plainPictures[0].pBits, Page().GetSlotPicture(15));
    EXPECT_NE(plain.FindText(strSize), nullptr);
}

// The full-screen view of a zoomed held picture starts zoomed; its wheel
// zooms, a double-click returns to 1x and keeps it open, a drag pans and keeps
// it open, and a click closes it once no second click has come.
TEST_F(ViewerZoomTest, FullScreenZoomsAndClosesOnAClickThatIsNoDoubleClick)
{
    HoldNewest();
    Wheel(Area(), Cell().center(), 3);
    CAllViewerDlg dlg(&Page());
    dlg.GetTimer()->stop();
    EXPECT_TRUE(dlg.CanZoom());
    EXPECT_EQ(dlg.GetZoom().Level(), 3);
    bool bOpenAfterDoubleClick = false;
    bool bOpenAfterDrag = false;
    int nLevelAfterWheel = -1;
    double dPanned = 0;
    QTimer::singleShot(0, &dlg, [&] {
        QTest::mouseDClick(&dlg, Qt::LeftButton, {}, QPoint(200, 200));
        bOpenAfterDoubleClick = dlg.isVisible() && dlg.GetZoom().Level() == 0 && !dlg.GetClickTimer()->isActive();
        Wheel(&dlg, QPoint(200, 200), 6);
        nLevelAfterWheel = dlg.GetZoom().Level();
        const double dLeft = dlg.GetZoom().Visible().left();
        QTest::mousePress(&dlg, Qt::LeftButton, {}, QPoint(200, 200));
        QTest::mouseMove(&dlg, QPoint(150, 200));
        QTest::mouseRelease(&dlg, Qt::LeftButton, {}, QPoint(150, 200));
        dPanned = dlg.GetZoom().Visible().left() - dLeft;
        bOpenAfterDrag = dlg.isVisible() && !dlg.GetClickTimer()->isActive();
        QTest::mouseClick(&dlg, Qt::LeftButton, {}, QPoint(200, 200));
        if (dlg.isVisible() && dlg.GetClickTimer()->isActive())
            dlg.OnClickTimer(); // the double-click time has passed
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_TRUE(bOpenAfterDoubleClick);
    EXPECT_EQ(nLevelAfterWheel, 6);
    EXPECT_GT(dPanned, 0);
    EXPECT_TRUE(bOpenAfterDrag);
}
