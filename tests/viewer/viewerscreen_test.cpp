// Full Screen with two screens: the operator is asked which (the main
// window's offered first), the choice is kept for the run, the view covers the
// chosen screen, and it closes when that screen goes away.
#include "viewerfixture.h"

#include "viewer/allviewerdlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

QScreen* ScreenAt(int i)
{
    return QGuiApplication::screens().value(i);
}

// The full-screen view opened by the next Full Screen, and what it did there.
struct Opened {
    bool bOpened = false;
    QRect geometry;
    int nResult = -1;
};

} // namespace

class ViewerScreenTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
        Page().setScreen(ScreenAt(0));
    }
    // Presses Full Screen; fnInside runs in the view when one opens, which is
    // then closed with Esc unless fnInside closed it.
    Opened PressFullScreen(const std::function<void(CAllViewerDlg&)>& fnInside = {})
    {
        Opened opened;
        QTimer::singleShot(0, [&] {
            auto* pDlg = qobject_cast<CAllViewerDlg*>(QApplication::activeModalWidget());
            if (!pDlg)
                return;
            opened.bOpened = true;
            opened.geometry = pDlg->geometry();
            if (fnInside)
                fnInside(*pDlg);
            if (pDlg->isVisible())
                QTest::keyClick(pDlg, Qt::Key_Escape);
        });
        Click(CViewerDlg::IDC_FULL_SCREEN);
        QApplication::processEvents(); // a single shot left over when no view opened
        return opened;
    }
    std::vector<CScriptedPrompter::Asked> ScreenQuestions() const
    {
        std::vector<CScriptedPrompter::Asked> asks;
        for (const CScriptedPrompter::Asked& a : m_prompter.Asks()) {
            if (a.kind == CScriptedPrompter::Asked::Kind::Screen)
                asks.push_back(a);
        }
        return asks;
    }
};

TEST_F(ViewerScreenTest, FullScreenAsksOnceWhichScreenAndOpensThere)
{
    m_prompter.AnswerScreen(1);
    const Opened first = PressFullScreen();
    ASSERT_EQ(ScreenQuestions().size(), 1u);
    const CScriptedPrompter::Asked asked = ScreenQuestions()[0];
    EXPECT_EQ(asked.screens, (std::vector<std::string> {"Left  1024 x 768  (this window)", "Right  1920 x 1080"}));
    EXPECT_EQ(asked.nDefault, 0);
    EXPECT_TRUE(first.bOpened);
    EXPECT_EQ(first.geometry, ScreenAt(1)->geometry());
    // Kept for the run: no second question.
    const Opened second = PressFullScreen();
    EXPECT_EQ(ScreenQuestions().size(), 1u);
    EXPECT_EQ(second.geometry, ScreenAt(1)->geometry());
}

// The question offers the screen that holds the main window first; cancelled,
// nothing opens and nothing is kept; a prompter without an operator takes the
// main window's screen.
TEST_F(ViewerScreenTest, TheMainWindowsScreenComesFirstAndACancelOpensNothing)
{
    Page().setScreen(ScreenAt(1));
    m_prompter.AnswerScreen(std::nullopt);
    EXPECT_FALSE(PressFullScreen().bOpened);
    ASSERT_EQ(ScreenQuestions().size(), 1u);
    EXPECT_EQ(ScreenQuestions()[0].nDefault, 1);
    EXPECT_EQ(ScreenQuestions()[0].screens[1], "Right  1920 x 1080  (this window)");
    m_prompter.AnswerScreen(7); // no such screen
    EXPECT_FALSE(PressFullScreen().bOpened);
    EXPECT_EQ(ScreenQuestions().size(), 2u);

    CPrompter* pScripted = SetPrompter(nullptr);
    EXPECT_EQ(Page().ChooseFullScreen(), ScreenAt(1));
    SetPrompter(pScripted);
    EXPECT_EQ(Page().ChooseFullScreen(), ScreenAt(1)); // kept
    EXPECT_EQ(ScreenQuestions().size(), 2u);
}

// The screen the view covers is unplugged: Qt says so before it moves the
// view elsewhere, and the view closes; the page plays on.
TEST_F(ViewerScreenTest, AnUnpluggedScreenClosesTheView)
{
    Poll();
    GoToRecordingStart();
    Click(CViewerDlg::IDC_PLAY);
    Tick(4);
    m_prompter.AnswerScreen(1);
    bool bOpenBefore = false;
    bool bClosedAfter = false;
    const Opened opened = PressFullScreen([&](CAllViewerDlg& dlg) {
        dlg.OnTimer();
        bOpenBefore = dlg.isVisible() && dlg.GetScreen() == ScreenAt(1);
        emit qGuiApp->screenRemoved(ScreenAt(0)); // another screen: nothing happens
        bOpenBefore = bOpenBefore && dlg.isVisible();
        emit qGuiApp->screenRemoved(ScreenAt(1));
        bClosedAfter = !dlg.isVisible() && dlg.result() == QDialog::Rejected;
    });
    EXPECT_TRUE(opened.bOpened);
    EXPECT_TRUE(bOpenBefore);
    EXPECT_TRUE(bClosedAfter);
    m_sim.ClearTrace();
    Tick();
    EXPECT_EQ(Page().GetPlayState(), CViewerDlg::PLAY_FORWARD);
    EXPECT_GE(CountReceived("JU"), 1);
}
