// The socket's options for use off the user-interface thread: no paint hook,
// a cancel flag another thread sets, a deadline over all exchanges. The
// program's own sockets keep serving the paint hook while they wait.
#include "link/linkfixture.h"

#include "platform/painthook.h"

#include <atomic>
#include <cerrno>
#include <thread>

namespace {

// Counts the paint hook's calls for the time of a test.
class CPaintCounter {
public:
    CPaintCounter() : m_previous(SetPaintHook([this] { ++m_nCalls; })) {}
    ~CPaintCounter() { SetPaintHook(m_previous); }
    int Calls() const { return m_nCalls; }

private:
    std::atomic<int> m_nCalls {0};
    PaintHook m_previous;
};

} // namespace

class SocketOptionsTest : public CLinkTest {};

TEST_F(SocketOptionsTest, WaitingServesThePaintHookUnlessTurnedOff)
{
    m_sim.SetFault("MVRI", SimFault::Silence);
    int nValue = 0;
    {
        CPaintCounter counter;
        EXPECT_EQ(m_ctrl.GetRI(nValue), 3);
        EXPECT_GT(counter.Calls(), 0); // the program's socket, as it always was
    }
    {
        CPaintCounter counter;
        m_ctrl.Socket().SetServePaint(false);
        EXPECT_EQ(m_ctrl.GetRI(nValue), 3);
        EXPECT_EQ(counter.Calls(), 0);
        EXPECT_EQ(m_ctrl.Socket().GetLastError(), ETIMEDOUT);
    }
}

TEST_F(SocketOptionsTest, ACancelFromAnotherThreadEndsTheWaitingExchange)
{
    m_sim.SetFault("MVRI", SimFault::Silence);
    std::atomic<bool> bCancel {false};
    m_ctrl.Socket().SetCancelFlag(&bCancel);
    m_ctrl.Socket().SetServePaint(false);
    std::jthread canceller([&] {
        // Once the frame has reached the recorder, the exchange is waiting.
        while (m_sim.Trace().empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        bCancel = true;
    });
    int nValue = 0;
    EXPECT_EQ(m_ctrl.GetRI(nValue), 3);
    // Ended by the cancel, not by the receive limit.
    EXPECT_EQ(m_ctrl.Socket().GetLastError(), ECANCELED);
    canceller.join();

    // Cancelled, nothing more goes out, and nothing is asked.
    m_sim.ClearFaults();
    m_sim.ClearTrace();
    EXPECT_EQ(m_ctrl.GetRI(nValue), 3);
    EXPECT_TRUE(m_sim.Trace().empty());
    EXPECT_TRUE(m_prompter.ConfirmModes().empty());
    CVX2200Ctrl other;
    other.Socket().SetCancelFlag(&bCancel);
    EXPECT_EQ(other.Connect("127.0.0.1", m_sim.Port()), 3);
    EXPECT_EQ(other.Socket().GetLastError(), ECANCELED);
}

TEST_F(SocketOptionsTest, NoExchangeGoesPastTheDeadline)
{
    int nValue = 0;
    m_ctrl.Socket().SetDeadline(CVXSocket::Clock::now() + std::chrono::hours(1));
    EXPECT_EQ(m_ctrl.GetRI(nValue), 0);
    m_sim.ClearTrace();
    m_ctrl.Socket().SetDeadline(CVXSocket::Clock::now() - std::chrono::milliseconds(1));
    EXPECT_EQ(m_ctrl.GetRI(nValue), 3);
    EXPECT_EQ(m_ctrl.Socket().GetLastError(), ETIMEDOUT);
    EXPECT_TRUE(m_sim.Trace().empty());
    m_ctrl.Socket().SetDeadline(std::nullopt);
    EXPECT_EQ(m_ctrl.GetRI(nValue), 0);
}
