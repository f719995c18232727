// Picture ages on the viewer page against the simulator: a camera that stops
// sending while the page plays in Real Time gets a red frame and its
// picture's age, in its cell and in the full-screen view, never in the slot
// itself or on paper, until its camera sends again; ages follow the
// recorder's clock, not the PC's.
#include "viewerfixture.h"

#include "sim/simfault.h"
#include "viewer/allviewerdlg.h"
#include "widgets/printpage.h"
#include "widgets/recordingprintsurface.h"

#include <QTimer>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

namespace {

const QColor MARK_RED(224, 0, 0);

// A picture information record of 2004-01-23 hh:mm:ss, camera 1.
std::array<std::uint8_t, 38> Record(const char* pszClock)
{
    std::array<std::uint8_t, 38> info {};
    std::memcpy(info.data() + 5, "040123", 6);
    std::memcpy(info.data() + 11, pszClock, 6);
    info[32] = '0';
    info[33] = '0';
    return info;
}

} // namespace

TEST(PictureAge, AgesCountFromTheRecordersTimesAgainstTheThreshold)
{
    CPictureAge age;
    age.SetThreshold(10);
    const auto taken = CPictureAge::PictureTime(Record("120000").data(), 38);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(age.AgeOf(taken), -1); // no reference yet
    struct Step {
        const char* pszWhat;
        std::function<void(CPictureAge&)> fnNote;
        long long nAge;
        bool bStale;
    } steps[] = {
        {"its own picture", [&](CPictureAge& a) { a.NotePicture(*taken); }, 0, false},
        {"a picture 10 s later", [&](CPictureAge& a) { a.NotePicture(*taken + 10); }, 10, false},
        {"the clock 11 s later", [&](CPictureAge& a) { a.NoteClock(*taken + 11); }, 11, true},
        {"an older picture keeps the reference", [&](CPictureAge& a) { a.NotePicture(*taken + 2); }, 11, true},
        {"the clock set back", [&](CPictureAge& a) { a.NoteClock(*taken + 3); }, 3, false},
        {"the clock before the picture", [&](CPictureAge& a) { a.NoteClock(*taken - 60); }, 0, false},
        {"an hour on", [&](CPictureAge& a) { a.NoteClock(*taken + 3600); }, 3600, true},
    };
    for (const Step& step : steps) {
        step.fnNote(age);
        EXPECT_EQ(age.AgeOf(taken), step.nAge) << step.pszWhat;
        EXPECT_EQ(age.IsStale(taken), step.bStale) << step.pszWhat;
    }
    age.SetThreshold(0); // never stale
    EXPECT_FALSE(age.IsStale(taken));
    age.Reset();
    EXPECT_EQ(age.AgeOf(taken), -1);
    // A record without a real time has none.
    EXPECT_FALSE(CPictureAge::PictureTime(Record("12?000").data(), 38).has_value());
    EXPECT_FALSE(CPictureAge::PictureTime(Record("250000").data(), 38).has_value());
    EXPECT_FALSE(CPictureAge::PictureTime(Record("120000").data(), 20).has_value());
}

TEST(PictureAge, TextsInBothLanguagesAndCameraLists)
{
    struct Case {
        long long nSeconds;
        const char* pszEnglish;
        const char* pszJapanese;
    } cases[] = {
        {0, "0 s", "0 秒"},       {12, "12 s", "12 秒"},       {59, "59 s", "59 秒"},
        {60, "1 min", "1 分"},    {185, "3 min", "3 分"},      {3599, "59 min", "59 分"},
        {3600, "1 h", "1 時間"},  {90000, "25 h", "25 時間"},
    };
    for (const Case& c : cases) {
        CStringTable::SetLanguage(Language::English);
        EXPECT_EQ(CPictureAge::AgeText(c.nSeconds), QString(c.pszEnglish));
        CStringTable::SetLanguage(Language::Japanese);
        EXPECT_EQ(CPictureAge::AgeText(c.nSeconds), QString::fromUtf8(c.pszJapanese));
    }
    CStringTable::SetLanguage(Language::English);
    EXPECT_EQ(CPictureAge::CameraList({7}), "7");
    EXPECT_EQ(CPictureAge::CameraList({12, 1, 2, 3, 4, 7, 8}), "1-4, 7, 8, 12");
    EXPECT_EQ(CPictureAge::CameraList({16, 15, 14, 14}), "14-16");
}

class ViewerWatchTest : public ViewerTest {
protected:
    // Live play of a 16-way split (or All) at one picture every 33 ms, until
    // every camera's slot holds a picture.
    void PlayLive(bool bAll)
    {
        SetRecording(true, 1);
        Click(bAll ? CViewerDlg::IDC_ALL : CViewerDlg::DIVISION_IDS[3]);
        Poll();
        Click(CViewerDlg::IDC_PLAY);
        ASSERT_TRUE(TickUntil([this] { return SlotsFilled() == 16; }));
    }
    int SlotsFilled()
    {
        int n = 0;
        for (int k = 0; k < 16; ++k)
            n += Page().HasPicture(k) ? 1 : 0;
        return n;
    }
    // Ticks while the recorder records in real time until fnDone holds (the
    // recorder takes a picture every 33 ms: pictures need time to come).
    bool TickUntil(const std::function<bool()>& fnDone, int nMaxTicks = 600)
    {
        for (int i = 0; i < nMaxTicks; ++i) {
            Tick();
            if (fnDone())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // The recorder's clock moves on by nSeconds at once: every picture taken
    // from now on is that much later.
    void ClockOn(int nSeconds) { m_sim.SetClock(m_sim.GetClock().AddSeconds(nSeconds)); }
    // Whether the stale cameras are exactly the given ones.
    bool OnlyStale(const std::vector<int>& cameras) { return Page().StaleCameras() == cameras; }
    // Camera m's cell of the 16-way split in the area's own coordinates.
    PicRect Cell16(int m, const CBmpUty& bmp, CViewerDlg::CellRectFn fnRect)
    {
        return bmp.DestRect(CViewerDlg::PICTURE_WIDTH, CViewerDlg::PICTURE_HEIGHT,
                            fnRect((m - 1) / 4, (m - 1) % 4, 4));
    }
    // The frame's left edge, half-way down the cell.
    static QColor FrameEdge(const CBmpUty& bmp, const PicRect& cell)
    {
        return bmp.Surface().pixelColor(cell.left + 1, (cell.top + cell.bottom) / 2);
    }
    // Whether the cell's top right corner holds a red label with light text.
    static bool HasAgeLabel(const CBmpUty& bmp, const PicRect& cell)
    {
        int nRed = 0;
        int nLight = 0;
        for (int y = cell.top + 3; y < cell.top + 20; ++y) {
            for (int x = cell.right - 40; x < cell.right - 3; ++x) {
                const QColor c = bmp.Surface().pixelColor(x, y);
                nRed += c == MARK_RED ? 1 : 0;
                nLight += c.green() > 200 && c.red() > 200 ? 1 : 0;
            }
        }
        return nRed > 50 && nLight > 5;
    }
};

// Camera 7 stops sending; the recorder's clock goes on 30 s: its cell keeps
// its last picture with a red frame and the age, the other cells are fresh;
// the slot and the printed page carry no mark; when the camera sends again
// the mark goes.
TEST_F(ViewerWatchTest, ACameraGoesStaleAndComesBack)
{
    PlayLive(false);
    ASSERT_TRUE(OnlyStale({}));
    const PicRect cell7 = Cell16(7, Page().GetBmp(), &CViewerDlg::CellRect);
    EXPECT_EQ(CameraAt(Page().GetBmp().Surface(), cell7.left + 1, (cell7.top + cell7.bottom) / 2), 7);

    m_sim.SetCameraLost(7, true);
    ClockOn(30);
    ASSERT_TRUE(TickUntil([this] { return OnlyStale({7}); }));
    EXPECT_GE(Page().GetStaleAge(6), 30);
    EXPECT_LT(Page().GetStaleAge(6), 60);
    EXPECT_EQ(FrameEdge(Page().GetBmp(), cell7), MARK_RED);
    EXPECT_TRUE(HasAgeLabel(Page().GetBmp(), cell7));
    const PicRect cell6 = Cell16(6, Page().GetBmp(), &CViewerDlg::CellRect);
    EXPECT_NE(FrameEdge(Page().GetBmp(), cell6), MARK_RED);
    EXPECT_FALSE(HasAgeLabel(Page().GetBmp(), cell6));
    // The slot itself holds the recorder's picture: no red anywhere in it.
    const std::uint8_t* pSlot = Page().GetSlotPicture(6);
    int nRedPixels = 0;
    for (int i = 0; i < CViewerDlg::PICTURE_WIDTH * CViewerDlg::PICTURE_HEIGHT; ++i) {
        const std::uint8_t* p = pSlot + i * 3; // blue, green, red
        nRedPixels += p[2] > 200 && p[1] < 30 && p[0] < 30 ? 1 : 0;
    }
    EXPECT_EQ(nRedPixels, 0);
    // The full-screen view marks the same cell.
    {
        CAllViewerDlg dlg(&Page());
        dlg.GetTimer()->stop();
        dlg.OnTimer();
        const PicRect full7 = Cell16(7, dlg.GetBmp(), &CAllViewerDlg::CellRect);
        EXPECT_EQ(FrameEdge(dlg.GetBmp(), full7), MARK_RED);
        EXPECT_TRUE(HasAgeLabel(dlg.GetBmp(), full7));
        EXPECT_NE(FrameEdge(dlg.GetBmp(), Cell16(6, dlg.GetBmp(), &CAllViewerDlg::CellRect)), MARK_RED);
    }
    // Paper gets the slot's picture, not the area: held, printed, no mark.
    Click(CViewerDlg::IDC_PAUSE);
    Tick();
    EXPECT_NE(FrameEdge(Page().GetBmp(), cell7), MARK_RED); // held: no longer playing live
    CRecordingPrintSurface recorder;
    CPrintPage::SetRecorder(&recorder);
    m_prompter.AnswerPrinter(m_dir / "held.pdf");
    Click(CViewerDlg::IDC_PRINT);
    CPrintPage::SetRecorder(nullptr);
    const auto pictures = recorder.CallsOf(CRecordingPrintSurface::Kind::Picture);
    ASSERT_EQ(pictures.size(), 16u);
    EXPECT_EQ(pictures[6].pBits, Page().GetSlotPicture(6));

    // Playing again, the camera still lost: marked again; then it sends again.
    Click(CViewerDlg::IDC_PLAY);
    ASSERT_TRUE(TickUntil([this] { return OnlyStale({7}); }));
    EXPECT_EQ(FrameEdge(Page().GetBmp(), cell7), MARK_RED);
    m_sim.SetCameraLost(7, false);
    ASSERT_TRUE(TickUntil([this] { return OnlyStale({}); }));
    EXPECT_EQ(CameraAt(Page().GetBmp().Surface(), cell7.left + 1, (cell7.top + cell7.bottom) / 2), 7);
    EXPECT_FALSE(HasAgeLabel(Page().GetBmp(), cell7));
}

// In All mode the one picture shown is the newest; the status line names the
// cameras whose slots went stale, in both languages, and clears when they
// send again.
TEST_F(ViewerWatchTest, AllModeNamesTheStaleCamerasOnTheStatusLine)
{
    PlayLive(true);
    EXPECT_EQ(Page().GetStatusText(), QString());
    m_sim.SetCameraLost(3, true);
    m_sim.SetCameraLost(4, true);
    m_sim.SetCameraLost(9, true);
    ClockOn(20);
    ASSERT_TRUE(TickUntil([this] { return OnlyStale({3, 4, 9}); }));
    EXPECT_EQ(Page().GetStatusText(), QString("No new pictures: 3, 4, 9"));
    CStringTable::SetLanguage(Language::Japanese);
    Tick();
    CStringTable::SetLanguage(Language::English);
    EXPECT_EQ(Page().GetStatusText(), QString::fromUtf8("更新なし: 3, 4, 9"));
    for (int m : {3, 4, 9})
        m_sim.SetCameraLost(m, false);
    ASSERT_TRUE(TickUntil([this] { return OnlyStale({}); }));
    EXPECT_EQ(Page().GetStatusText(), QString());
}

// A recorder whose pictures all stop moving on (every record carries the same
// second) while its clock runs: no picture moves the ages on, the clock read
// at the status poll does, and every cell is marked. The threshold 0 marks
// nothing; neither does time-lag play.
TEST_F(ViewerWatchTest, TheRecordersClockAgesPicturesThatStopMoving)
{
    PlayLive(false);
    m_sim.SetFault("JI", SimFault::FrameCycle);
    Tick(); // from this picture on, every record carries its second
    ClockOn(45);
    std::vector<int> all(16);
    for (int m = 1; m <= 16; ++m)
        all[static_cast<std::size_t>(m - 1)] = m;
    ASSERT_TRUE(TickUntil([&] { return OnlyStale(all); }));
    for (int m = 1; m <= 16; ++m)
        EXPECT_EQ(FrameEdge(Page().GetBmp(), Cell16(m, Page().GetBmp(), &CViewerDlg::CellRect)), MARK_RED) << m;

    Page().SetStaleSeconds(0);
    Tick();
    EXPECT_TRUE(OnlyStale({}));
    EXPECT_NE(FrameEdge(Page().GetBmp(), Cell16(1, Page().GetBmp(), &CViewerDlg::CellRect)), MARK_RED);
    Page().SetStaleSeconds(10);
    Tick();
    EXPECT_TRUE(OnlyStale(all));
    Click(CViewerDlg::IDC_TIME_LAG);
    Click(CViewerDlg::IDC_PLAY);
    Tick();
    EXPECT_FALSE(Page().IsLive());
    EXPECT_TRUE(OnlyStale({}));
}
