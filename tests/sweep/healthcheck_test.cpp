// One recorder swept against the simulator: the fields it learns, the verdict
// and its reasons for each fault, the failure records new since the previous
// sweep, the state file, and the picture position kept for the connected
// recorder.
#include "sweep/healthcheck.h"
#include "sweep/healthverdict.h"
#include "sweep/sweepstate.h"

#include "fixtures/tempdir.h"
#include "link/vx2200ctrl.h"
#include "sim/recordersim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr std::array<int, 4> RECORDING = {1, 0, 1, 0};

std::vector<int> Ids(const CRecorderHealth& h)
{
    std::vector<int> ids;
    for (const CHealthReason& r : h.reasons)
        ids.push_back(r.nId);
    return ids;
}

bool Has(const CRecorderHealth& h, int nId)
{
    const std::vector<int> ids = Ids(h);
    return std::find(ids.begin(), ids.end(), nId) != ids.end();
}

std::string Texts(const CRecorderHealth& h)
{
    std::string str;
    for (const CHealthReason& r : h.reasons)
        str += r.English() + "; ";
    return str;
}

// A loopback port where nothing listens: a simulator's, once it has stopped.
int DeadPort()
{
    CRecorderSim gone;
    gone.Start();
    return gone.Port();
}

class HealthCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_sim.Start());
        m_sim.SetStatus(RECORDING);
        m_options.strDataDir = m_dir.Path();
    }
    CSweepEntry Entry() const { return {0, "Gate", "127.0.0.1", m_sim.Port()}; }
    CRecorderHealth Sweep() { return CHealthCheck::Run(Entry(), m_options); }

    CRecorderSim m_sim;
    CTempDir m_dir;
    CHealthCheck::Options m_options;
};

} // namespace

TEST_F(HealthCheckTest, AHealthyRecorderIsGreenWithEverythingLearnt)
{
    const CRecorderHealth h = Sweep();
    EXPECT_EQ(h.verdict, CRecorderHealth::GREEN) << Texts(h);
    EXPECT_TRUE(h.bReachable);
    ASSERT_TRUE(h.clockOffset);
    EXPECT_LE(std::llabs(*h.clockOffset), 2); // the simulator's clock starts at the local time
    EXPECT_EQ(h.status, RECORDING);
    // The simulator's failure log holds three records; the first sweep takes
    // them as seen and says so.
    EXPECT_EQ(h.newFailures, 0);
    EXPECT_EQ(Ids(h), std::vector<int> {CHealthReason::FIRST_SWEEP});
    EXPECT_EQ(h.reasons[0].English(), "first sweep: 3 failure records taken as seen");
    // The newest picture is the one the recorder stands on after J6.
    const CSimRecording::Picture newest = m_sim.PictureAt(m_sim.PicturePosition());
    ASSERT_TRUE(h.newestPicture && h.newestCamera && h.pictureAge);
    EXPECT_EQ(h.newestCamera, newest.nCamera);
    EXPECT_EQ(h.newestPicture->Seconds(), newest.nTimeMs / 1000);
    EXPECT_LE(*h.pictureAge, 10); // recorded every second; far inside the 60-s limit
    // No picture was uploaded.
    for (const SimTraceEntry& e : m_sim.Trace())
        EXPECT_EQ(e.strBytes.find("JU"), std::string::npos);
    // The second sweep finds nothing new and says nothing more.
    const CRecorderHealth again = Sweep();
    EXPECT_EQ(again.verdict, CRecorderHealth::GREEN);
    EXPECT_TRUE(again.reasons.empty()) << Texts(again);
}

TEST_F(HealthCheckTest, EachFaultGivesItsVerdictAndReason)
{
    struct Case {
        const char* pszName;
        std::function<void(CRecorderSim&, CSweepEntry&)> fnSetUp;
        CRecorderHealth::Verdict verdict;
        int nReason;
        bool bReachable;
    };
    const Case cases[] = {
        {"nothing listens", [](CRecorderSim&, CSweepEntry& e) { e.nPort = DeadPort(); }, CRecorderHealth::RED,
         CHealthReason::REFUSED, false},
        {"a bad address", [](CRecorderSim&, CSweepEntry& e) { e.strIP = "300.1.2.3"; }, CRecorderHealth::RED,
         CHealthReason::BAD_ADDRESS, false},
        {"a bad port", [](CRecorderSim&, CSweepEntry& e) { e.nPort = 0; }, CRecorderHealth::RED,
         CHealthReason::BAD_PORT, false},
        {"no clock answer", [](CRecorderSim& s, CSweepEntry&) { s.SetFault("MVDT", SimFault::Silence); },
         CRecorderHealth::RED, CHealthReason::CLOCK_NOT_READ, false},
        {"the year 2000", [](CRecorderSim& s, CSweepEntry&) { s.SetFault("MVDT", SimFault::BadYear); },
         CRecorderHealth::RED, CHealthReason::CLOCK_YEAR, false},
        {"garbage answers", [](CRecorderSim& s, CSweepEntry&) { s.SetFault("*", SimFault::BadStart); },
         CRecorderHealth::RED, CHealthReason::CLOCK_NOT_READ, false},
        {"closed at the clock read", [](CRecorderSim& s, CSweepEntry&) { s.SetFault("MVDT", SimFault::Close); },
         CRecorderHealth::RED, CHealthReason::CLOCK_NOT_READ, false},
        {"a disk failure", [](CRecorderSim& s, CSweepEntry&) { s.SetStatus({1, 0, 1, 1}); }, CRecorderHealth::RED,
         CHealthReason::DISK, true},
        {"not recording", [](CRecorderSim& s, CSweepEntry&) { s.SetStatus({1, 0, 0, 0}); },
         CRecorderHealth::AMBER, CHealthReason::NOT_RECORDING, true},
        {"switched off", [](CRecorderSim& s, CSweepEntry&) { s.SetStatus({0, 0, 0, 0}); },
         CRecorderHealth::AMBER, CHealthReason::SWITCHED_OFF, true},
        {"the status refused", [](CRecorderSim& s, CSweepEntry&) { s.SetFault("BTQT", SimFault::Refuse); },
         CRecorderHealth::AMBER, CHealthReason::STATUS_NOT_READ, true},
        {"the failure log refused", [](CRecorderSim& s, CSweepEntry&) { s.SetFault("LGTR", SimFault::Refuse); },
         CRecorderHealth::AMBER, CHealthReason::LOG_NOT_READ, true},
        {"reset in the failure log", [](CRecorderSim& s, CSweepEntry&) { s.SetFault("LGTQ", SimFault::Reset); },
         CRecorderHealth::AMBER, CHealthReason::LOG_NOT_READ, true},
        {"J6 refused", [](CRecorderSim& s, CSweepEntry&) { s.SetFault("J6", SimFault::Refuse); },
         CRecorderHealth::AMBER, CHealthReason::PICTURE_NOT_READ, true},
        {"a record without a time", [](CRecorderSim& s, CSweepEntry&) { s.SetFault("JI", SimFault::BadRecord); },
         CRecorderHealth::AMBER, CHealthReason::PICTURE_RECORD_BAD, true},
        {"answers trickling in", [](CRecorderSim& s, CSweepEntry&) { s.SetFault("*", SimFault::Trickle); },
         CRecorderHealth::GREEN, 0, true},
    };
    for (const Case& c : cases) {
        m_sim.ClearFaults();
        m_sim.SetStatus(RECORDING);
        CSweepEntry entry = Entry();
        c.fnSetUp(m_sim, entry);
        const CRecorderHealth h = CHealthCheck::Run(entry, m_options);
        EXPECT_EQ(h.verdict, c.verdict) << c.pszName << ": " << Texts(h);
        EXPECT_EQ(h.bReachable, c.bReachable) << c.pszName;
        if (c.nReason) {
            EXPECT_TRUE(Has(h, c.nReason)) << c.pszName << ": " << Texts(h);
        }
        // The first reason is the one behind the verdict.
        if (c.verdict != CRecorderHealth::GREEN) {
            EXPECT_EQ(h.reasons.at(0).nId, c.nReason) << c.pszName << ": " << Texts(h);
        }
        if (!c.bReachable) {
            EXPECT_TRUE(!h.clockOffset && !h.status && !h.newFailures && !h.newestPicture) << c.pszName;
        }
    }
}

TEST_F(HealthCheckTest, ClockOffsetsAndOldPictures)
{
    // The PC ten minutes ahead of the recorder: the recorder is 600 s slow.
    m_options.fnPcClock = [] { return CHealthCheck::LocalTime().AddSeconds(600); };
    CRecorderHealth h = Sweep();
    ASSERT_TRUE(h.clockOffset);
    EXPECT_NEAR(static_cast<double>(*h.clockOffset), -600.0, 2.0);
    EXPECT_EQ(h.verdict, CRecorderHealth::AMBER);
    EXPECT_EQ(h.reasons.at(0).nId, CHealthReason::CLOCK_SLOW);
    // Within a minute is no reason.
    m_options.fnPcClock = [] { return CHealthCheck::LocalTime().AddSeconds(-50); };
    EXPECT_EQ(Sweep().verdict, CRecorderHealth::GREEN);

    // A recorder that records, but whose cameras stopped sending five minutes
    // ago by its own clock.
    m_options.fnPcClock = nullptr;
    for (int nCamera = 1; nCamera <= 16; ++nCamera)
        m_sim.SetCameraLost(nCamera, true);
    const SimDateTime later = m_sim.GetClock().AddSeconds(300);
    m_sim.SetClock(later);
    m_options.fnPcClock = [later] {
        return CCivilTime {later.nYear, later.nMonth, later.nDay, later.nHour, later.nMinute, later.nSecond};
    };
    h = Sweep();
    EXPECT_EQ(h.verdict, CRecorderHealth::AMBER) << Texts(h);
    ASSERT_TRUE(h.pictureAge);
    EXPECT_GE(*h.pictureAge, 299);
    EXPECT_EQ(h.reasons.at(0).nId, CHealthReason::PICTURE_OLD);
    // Not recording, an old picture is no reason of its own.
    m_sim.SetStatus({1, 0, 0, 0});
    EXPECT_EQ(Ids(Sweep()), std::vector<int> {CHealthReason::NOT_RECORDING});
}

TEST_F(HealthCheckTest, NewFailureRecordsAreRedOnceThenSeen)
{
    EXPECT_TRUE(Has(Sweep(), CHealthReason::FIRST_SWEEP));
    const std::string strState = CSweepState::Folder(m_dir.Path()) + CSweepState::FileName("127.0.0.1", m_sim.Port());
    ASSERT_TRUE(std::filesystem::is_regular_file(strState));

    std::vector<SimLogRecord> log = m_sim.GetLog(2);
    const SimDateTime now = m_sim.GetClock();
    log.insert(log.begin(), SimLogRecord {1, now, {0, 0}, 250});
    log.insert(log.begin(), SimLogRecord {1, now, {0, 0}, 301});
    m_sim.SetLog(2, log);
    CRecorderHealth h = Sweep();
    EXPECT_EQ(h.verdict, CRecorderHealth::RED);
    EXPECT_EQ(h.newFailures, 2);
    ASSERT_FALSE(h.reasons.empty());
    EXPECT_EQ(h.reasons[0].nId, CHealthReason::NEW_FAILURES);
    EXPECT_NE(h.reasons[0].English().find("2 new failure records"), std::string::npos) << Texts(h);

    h = Sweep();
    EXPECT_EQ(h.newFailures, 0);
    EXPECT_EQ(h.verdict, CRecorderHealth::GREEN) << Texts(h);

    // A damaged state file is not trusted: nothing counts as new, the sweep
    // says so, and a sound state takes its place.
    WriteAll(strState, "{\"version\":1,\"newest_failure\":[20");
    log.insert(log.begin(), SimLogRecord {1, m_sim.GetClock().AddSeconds(5), {0, 0}, 101});
    m_sim.SetLog(2, log);
    h = Sweep();
    EXPECT_EQ(h.newFailures, 0);
    EXPECT_EQ(Ids(h), std::vector<int> {CHealthReason::STATE_DAMAGED});
    EXPECT_TRUE(CSweepState::Parse(ReadAll(strState)));
    EXPECT_EQ(Sweep().verdict, CRecorderHealth::GREEN);

    // A state that cannot be written is reported; the sweep goes on.
    std::filesystem::remove(strState);
    std::filesystem::create_directory(strState);
    h = Sweep();
    EXPECT_TRUE(Has(h, CHealthReason::STATE_DAMAGED)) << Texts(h);
    EXPECT_TRUE(Has(h, CHealthReason::STATE_NOT_SAVED)) << Texts(h);
}

TEST_F(HealthCheckTest, TheConnectedRecordersPicturePositionIsPutBack)
{
    // The viewer playing from half an hour ago.
    const SimDateTime then = m_sim.GetClock().AddSeconds(-1800);
    const auto moveThere = [&] {
        CVX2200Ctrl ctrl;
        ctrl.SetAskToReconnect(false);
        ASSERT_EQ(ctrl.Connect("127.0.0.1", m_sim.Port()), 0);
        ASSERT_EQ(ctrl.PictureAtTime(then.nYear - 2000, then.nMonth, then.nDay, then.nHour, then.nMinute,
                                     then.nSecond), 0);
    };
    const auto secondOfPosition = [&] { return m_sim.PictureAt(m_sim.PicturePosition()).nTimeMs / 1000; };
    moveThere();
    const long long nThen = secondOfPosition();
    EXPECT_GE(nThen, then.ToMs() / 1000);
    EXPECT_LT(nThen, then.ToMs() / 1000 + 600); // well before the newest picture

    m_options.bKeepPicturePosition = true;
    CRecorderHealth h = Sweep();
    EXPECT_EQ(h.verdict, CRecorderHealth::GREEN) << Texts(h);
    EXPECT_EQ(secondOfPosition(), nThen);

    // Any other recorder is left on its newest picture.
    m_options.bKeepPicturePosition = false;
    h = Sweep();
    ASSERT_TRUE(h.newestPicture);
    EXPECT_EQ(secondOfPosition(), h.newestPicture->Seconds());
}
