// The Recorder Health window on the offscreen platform against simulators: its
// rows, verdicts and order, the program's link working while it sweeps, the
// paint hook only on the user-interface thread, Cancel, and a double-click
// that connects as Connect does. The Health button leaves the connection
// dialog's own controls where they were.
#include "addressbook/healthdlg.h"
#include "addressbook/selvxentrydlg.h"
#include "app/vx2200net.h"
#include "fixtures/scriptedprompter.h"
#include "fixtures/tempdir.h"
#include "link/vx2200ctrl.h"
#include "platform/painthook.h"
#include "sim/recordersim.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>

namespace {

CRecorderSim::Options Clients(int n)
{
    CRecorderSim::Options options;
    options.nMaxClients = n;
    return options;
}

class HealthDlgTest : public ::testing::Test {
protected:
    HealthDlgTest() : m_app({m_dir / "none.conf", m_dir / "prog/", m_dir / "lock"}), m_demo(Clients(2))
    {
        m_app.LoadSettings();
        m_app.CreateServices();
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_demo.Start());
        ASSERT_TRUE(m_idle.Start());
        ASSERT_TRUE(m_silent.Start());
        m_demo.SetStatus({1, 0, 1, 0});
        m_silent.SetFault("MVDT", SimFault::Silence);
        m_app.AddEntry("Demo DVR", "127.0.0.1", m_demo.Port());
        m_app.AddEntry("Idle", "127.0.0.1", m_idle.Port());
        m_app.AddEntry("Silent", "127.0.0.1", m_silent.Port());
        m_app.GetCtrl()->SetAskToReconnect(false);
    }

    // Steps the window's tick until its sweep is over.
    static void AwaitSweep(CHealthDlg& dlg)
    {
        while (dlg.IsSweeping()) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        dlg.OnTick();
    }

    static QString Text(CHealthDlg& dlg, int nViewRow, int nColumn)
    {
        return dlg.GetTable()->model()->index(nViewRow, nColumn).data().toString();
    }

    CTempDir m_dir;
    CVX2200NETApp m_app;
    CRecorderSim m_demo;
    CRecorderSim m_idle;
    CRecorderSim m_silent;
    CScriptedPrompter m_prompter;
};

} // namespace

TEST_F(HealthDlgTest, ShowsEveryRecorderRedFirstWhileTheProgramsLinkWorks)
{
    // Connected to the demo recorder, as the program would be; the paint hook
    // the program installs notes the threads it runs on.
    ASSERT_EQ(m_app.GetCtrl()->Connect("127.0.0.1", m_demo.Port()), 0);
    m_app.SetConnected(0);
    std::mutex mutex;
    std::set<std::thread::id> hookThreads;
    const PaintHook previous = SetPaintHook([&] {
        std::lock_guard lock(mutex);
        hookThreads.insert(std::this_thread::get_id());
    });

    CHealthDlg dlg;
    ASSERT_EQ(dlg.GetModel()->rowCount(), 3);
    // The program's own exchanges go on while the window sweeps.
    std::array<int, 4> status {};
    EXPECT_EQ(m_app.GetCtrl()->QueryStatus(status), 0);
    EXPECT_EQ(status[2], 1);
    AwaitSweep(dlg);
    SetPaintHook(previous);
    for (const std::thread::id& id : hookThreads)
        EXPECT_EQ(id, std::this_thread::get_id());

    EXPECT_EQ(Text(dlg, 0, CHealthDlg::COL_NAME), "Silent");
    EXPECT_EQ(Text(dlg, 0, CHealthDlg::COL_VERDICT), "red");
    EXPECT_EQ(Text(dlg, 1, CHealthDlg::COL_NAME), "Idle");
    EXPECT_EQ(Text(dlg, 1, CHealthDlg::COL_VERDICT), "amber");
    EXPECT_TRUE(Text(dlg, 1, CHealthDlg::COL_REASONS).startsWith("not recording; first sweep:"));
    EXPECT_EQ(Text(dlg, 2, CHealthDlg::COL_NAME), "Demo DVR");
    EXPECT_EQ(Text(dlg, 2, CHealthDlg::COL_VERDICT), "green");
    EXPECT_EQ(Text(dlg, 2, CHealthDlg::COL_RECORDING), "1");
    EXPECT_EQ(dlg.findChild<QLabel*>("id2275")->text(), "3 recorders: 1 red, 1 amber, 1 green");

    // Sorted by name on a click of its heading.
    dlg.GetTable()->sortByColumn(CHealthDlg::COL_NAME, Qt::AscendingOrder);
    EXPECT_EQ(Text(dlg, 0, CHealthDlg::COL_NAME), "Demo DVR");
    EXPECT_EQ(Text(dlg, 2, CHealthDlg::COL_NAME), "Silent");
    // The program's link still stands on the recorder it was connected to.
    EXPECT_EQ(m_app.GetCtrl()->QueryStatus(status), 0);
}

TEST_F(HealthDlgTest, CancelStopsTheSweepAndSaysHowFarItCame)
{
    m_idle.SetFault("MVDT", SimFault::Silence);
    m_demo.SetFault("MVDT", SimFault::Silence);
    CHealthDlg dlg;
    QTest::mouseClick(dlg.findChild<QPushButton*>("id2273"), Qt::LeftButton);
    AwaitSweep(dlg);
    EXPECT_FALSE(dlg.findChild<QPushButton*>("id2273")->isEnabled());
    EXPECT_TRUE(dlg.findChild<QPushButton*>("id2276")->isEnabled());
    EXPECT_TRUE(dlg.findChild<QLabel*>("id2275")->text().startsWith("Cancelled: "));
}

TEST_F(HealthDlgTest, ADoubleClickConnectsFromTheSelectionDialog)
{
    CSelVXEntryDlg selection;
    // The dialog's own controls keep their places; Health stands in the gap
    // between Connect and Close.
    const std::pair<int, QRect> places[] = {
        {1000, {400, 32, 100, 28}}, {1101, {400, 68, 100, 28}}, {1102, {400, 104, 100, 28}},
        {1311, {400, 160, 100, 28}}, {1316, {400, 258, 100, 28}}};
    for (const auto& [nId, rect] : places)
        EXPECT_EQ(selection.findChild<QPushButton*>(QStringLiteral("id%1").arg(nId))->geometry(), rect) << nId;
    const QRect health = selection.findChild<QPushButton*>("id2270")->geometry();
    EXPECT_GE(health.top(), 188);
    EXPECT_LE(health.bottom(), 257);
    EXPECT_EQ(selection.findChild<QPushButton*>("id2270")->text(), "Health");

    bool bShown = false;
    QTimer::singleShot(0, [&] {
        auto* pDlg = qobject_cast<CHealthDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        bShown = true;
        AwaitSweep(*pDlg);
        // The green row (book entry 0) is the last one in verdict order.
        const QModelIndex cell = pDlg->GetTable()->model()->index(2, CHealthDlg::COL_NAME);
        ASSERT_EQ(cell.data().toString(), "Demo DVR");
        pDlg->GetTable()->scrollTo(cell);
        const QPoint at = pDlg->GetTable()->visualRect(cell).center();
        QTest::mousePress(pDlg->GetTable()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(pDlg->GetTable()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(pDlg->GetTable()->viewport(), Qt::LeftButton, {}, at);
        if (pDlg->isVisible()) {
            ADD_FAILURE() << "the double-click chose nothing";
            pDlg->reject();
        }
    });
    QTest::mouseClick(selection.findChild<QPushButton*>("id2270"), Qt::LeftButton);
    EXPECT_TRUE(bShown);
    EXPECT_EQ(m_app.GetConnected(), 0);
    EXPECT_TRUE(m_app.GetCtrl()->IsConnected());
    EXPECT_EQ(selection.result(), 1);
}

TEST_F(HealthDlgTest, SpeaksJapanese)
{
    CStringTable::SetLanguage(Language::Japanese);
    CHealthDlg dlg;
    AwaitSweep(dlg);
    CStringTable::SetLanguage(Language::English);
    EXPECT_EQ(dlg.windowTitle(), "レコーダー状態");
    EXPECT_EQ(Text(dlg, 1, CHealthDlg::COL_VERDICT), "黄");
    EXPECT_TRUE(Text(dlg, 1, CHealthDlg::COL_REASONS).startsWith("録画していません"));
}
