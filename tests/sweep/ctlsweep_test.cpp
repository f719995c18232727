// vx2200ctl as the process it is: sweep over the program's address book (the
// JSON, the table, the exit status, names chosen), recorders by their
// address-book names, --json on the reading commands, and the usage errors.
#include "fixtures/runprogram.h"
#include "fixtures/tempdir.h"
#include "sim/recordersim.h"
#include "store/entryfile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

using json = nlohmann::json;

// A loopback port where nothing listens: a simulator's, once it has stopped.
int DeadPort()
{
    CRecorderSim gone;
    gone.Start();
    return gone.Port();
}

// Every object in the sweep JSON must carry exactly these keys, with null values where an
// unreachable recorder gives no answer.
const std::set<std::string> kSweepKeys = {"name", "host", "port", "reachable", "clock_offset_s", "power",
    "playback", "recording", "disk", "new_failures", "newest_picture", "newest_camera", "picture_age_s",
    "verdict", "reasons"};

// The program's settings file names a program folder whose address book holds
// "Demo DVR" (recording), "Idle" (not recording) and "Nobody" (nothing listens).
class CtlSweepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_demo.Start());
        ASSERT_TRUE(m_idle.Start());
        // The four values are power, playback, recording and disk, as the status output "power=1
        // playback=0 recording=1 disk=0" below shows.
        m_demo.SetStatus({1, 0, 1, 0});
        std::filesystem::create_directories(m_dir / "config/Varnel");
        // Setting XDG_CONFIG_HOME points the program at this settings file, whose ProgDir leads to
        // the address book that WriteBook writes.
        WriteAll(m_dir / "config/Varnel/VX2200NET.conf", "[Setting]\nProgDir=" + m_strProgDir + "\n");
        ::setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
        WriteBook({{"Demo DVR", "127.0.0.1", m_demo.Port()}, {"Idle", "127.0.0.1", m_idle.Port()},
                   {"Nobody", "127.0.0.1", DeadPort()}});
    }
    // Unset so that later tests do not find this fixture's settings.
    void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }

    void WriteBook(const std::vector<CEntryRecord>& book)
    {
        std::filesystem::create_directories(m_strProgDir + "Data");
        CEntryFile::Records records;
        std::copy(book.begin(), book.end(), records.begin());
        // Encode is given the number of filled entries alongside the records.
        WriteAll(m_strProgDir + "Data/entry.txt", CEntryFile::Encode(static_cast<int>(book.size()), records));
    }

    static RunResult Ctl(std::vector<std::string> args)
    {
        // The executable's path becomes the first argument.
        args.insert(args.begin(), VX2200CTL_PATH);
        return RunProgram(args);
    }

    CRecorderSim m_demo;
    CRecorderSim m_idle;
    CTempDir m_dir;
    const std::string m_strProgDir = m_dir / "prog/";
};

} // namespace

TEST_F(CtlSweepTest, SweepPrintsEveryRecorderRedFirstAndExitsByTheWorstVerdict)
{
    const RunResult r = Ctl({"sweep", "--json"});
    // The exit status is that of the worst verdict: green gives 0, amber 1 and red 2, so one red
    // recorder here makes it 2.
    ASSERT_EQ(r.nExit, 2) << r.strErr;
    const json a = json::parse(r.strOut);
    ASSERT_TRUE(a.is_array());
    ASSERT_EQ(a.size(), 3u);
    for (const json& o : a) {
        std::set<std::string> keys;
        for (const auto& [key, value] : o.items())
            keys.insert(key);
        EXPECT_EQ(keys, kSweepKeys);
    }
    // Results are ordered red, amber, green, which here reverses the book order.
    EXPECT_EQ(a[0]["name"], "Nobody");
    EXPECT_EQ(a[0]["verdict"], "red");
    EXPECT_EQ(a[0]["reachable"], false);
    // An unreachable recorder has null values for everything it would have reported.
    EXPECT_TRUE(a[0]["clock_offset_s"].is_null() && a[0]["power"].is_null() && a[0]["newest_picture"].is_null());
    EXPECT_EQ(a[0]["reasons"], json::array({"unreachable: connection refused"}));
    EXPECT_EQ(a[1]["name"], "Idle");
    EXPECT_EQ(a[1]["verdict"], "amber");
    EXPECT_EQ(a[1]["reasons"][0], "not recording");
    const json& demo = a[2];
    EXPECT_EQ(demo["name"], "Demo DVR");
    EXPECT_EQ(demo["verdict"], "green");
    EXPECT_EQ(demo["host"], "127.0.0.1");
    EXPECT_EQ(demo["port"], m_demo.Port());
    EXPECT_EQ(demo["reachable"], true);
    EXPECT_TRUE(demo["clock_offset_s"].is_number_integer());
    EXPECT_EQ(demo["recording"], 1);
    EXPECT_EQ(demo["disk"], 0);
    EXPECT_EQ(demo["new_failures"], 0);
    // Demo DVR stays green: on a first sweep the simulator's three failure records are taken as
    // seen, so new_failures is 0.
    EXPECT_EQ(demo["reasons"], json::array({"first sweep: 3 failure records taken as seen"}));
    // Only the length of the timestamp is checked, because its value depends on the simulator's
    // clock.
    EXPECT_EQ(demo["newest_picture"].get<std::string>().size(), 19u);
    EXPECT_GE(demo["newest_camera"].get<int>(), 1);
    EXPECT_LE(demo["newest_camera"].get<int>(), 16);
    EXPECT_TRUE(demo["picture_age_s"].is_number_integer());

    // The table: a heading, then red, amber, green; no colour into a pipe.
    const RunResult t = Ctl({"sweep", "--jobs", "2"});
    EXPECT_EQ(t.nExit, 2) << t.strErr;
    // No escape sequences are written when standard output is a pipe.
    EXPECT_EQ(t.strOut.find('\033'), std::string::npos);
    // Each row starts on a new line with its verdict word; a missing row gives npos, the largest
    // value, which fails the ordering checks.
    const std::size_t nRed = t.strOut.find("\nred "), nAmber = t.strOut.find("\namber "),
                      nGreen = t.strOut.find("\ngreen ");
    ASSERT_NE(nGreen, std::string::npos) << t.strOut;
    EXPECT_LT(nRed, nAmber);
    EXPECT_LT(nAmber, nGreen);
    EXPECT_NE(t.strOut.find("Demo DVR"), std::string::npos);
    EXPECT_EQ(t.strErr, ""); // no progress line but on a terminal

    // Only the entries named; the exit status follows them.
    EXPECT_EQ(Ctl({"sweep", "--names", "Demo DVR"}).nExit, 0);
    const RunResult two = Ctl({"sweep", "--names", "Idle", "Demo DVR", "--json"});
    // Idle is amber and Demo DVR green, so the worst verdict gives 1.
    EXPECT_EQ(two.nExit, 1) << two.strErr;
    EXPECT_EQ(json::parse(two.strOut).size(), 2u);
}

TEST_F(CtlSweepTest, RecordersByTheirAddressBookNames)
{
    // "@" looks the recorder's host and port up by its address-book name.
    RunResult r = Ctl({"@Demo DVR", "status", "--json"});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    EXPECT_EQ(json::parse(r.strOut), json({{"power", 1}, {"playback", 0}, {"recording", 1}, {"disk", 0}}));
    r = Ctl({"@Demo DVR", "status"});
    EXPECT_EQ(r.strOut, "power=1 playback=0 recording=1 disk=0\n");

    // An unknown name: 66, with the names nearest to it.
    r = Ctl({"@demo dvr", "status"});
    EXPECT_EQ(r.nExit, 66);
    EXPECT_EQ(r.strOut, "");
    EXPECT_NE(r.strErr.find("\"Demo DVR\""), std::string::npos) << r.strErr;
    r = Ctl({"sweep", "--names", "Gate"});
    EXPECT_EQ(r.nExit, 66);
    // Even with no close match, nearest names are offered; Idle is among them.
    EXPECT_NE(r.strErr.find("\"Idle\""), std::string::npos) << r.strErr;

    r = Ctl({"names"});
    // Names come in book order.
    EXPECT_EQ(r.strOut, "Demo DVR\nIdle\nNobody\n");
    r = Ctl({"names", "--json"});
    EXPECT_EQ(json::parse(r.strOut)[1], json({{"name", "Idle"}, {"host", "127.0.0.1"}, {"port", m_idle.Port()}}));

    // A name whose recorder is not there: the connect's status.
    r = Ctl({"@Nobody", "clock"});
    // A failed connect exits 3, and the message names the entry and its host.
    EXPECT_EQ(r.nExit, 3);
    EXPECT_NE(r.strErr.find("connect @Nobody 127.0.0.1"), std::string::npos) << r.strErr;
}

TEST_F(CtlSweepTest, JsonOfTheReadingCommandsWithOptionsAnywhereAfterTheCommand)
{
    const std::string strPort = std::to_string(m_idle.Port());
    // Options may come between the command word and its arguments.
    RunResult r = Ctl({"127.0.0.1", strPort, "log", "--json", "failure"});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    json j = json::parse(r.strOut);
    ASSERT_EQ(j.size(), 3u);
    // The event text is passed on untrimmed, trailing space included.
    EXPECT_EQ(j[0]["event"], "Fan Failure ");
    EXPECT_EQ(j[0]["code"], 301);
    EXPECT_EQ(j[0]["time"].get<std::string>().size(), 19u);

    r = Ctl({"@Idle", "get", "RI", "--json"});
    EXPECT_EQ(r.nExit, 0) << r.strErr;
    j = json::parse(r.strOut);
    ASSERT_TRUE(j.contains("RI"));
    EXPECT_TRUE(j["RI"].is_number_integer());

    r = Ctl({"@Idle", "clock", "--json"});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    // Only a prefix is compared, because the clock moves between the two reads.
    EXPECT_EQ(json::parse(r.strOut)["clock"].get<std::string>().substr(0, 10), m_idle.GetClock().Format().substr(0, 10));

    r = Ctl({"@Idle", "timer", "--json", "1"});
    j = json::parse(r.strOut);
    EXPECT_EQ(j.size(), 14u);
    EXPECT_EQ(j["program"], 0);

    r = Ctl({"@Idle", "picture", "6", (m_dir / "p.jpg"), "--json"});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    j = json::parse(r.strOut);
    EXPECT_GE(j["size"].get<int>(), 1);
    EXPECT_TRUE(j["frame"].is_number_integer());

    struct Case {
        std::vector<std::string> args;
        int nExit;
    };
    // Each of these is a usage error: exit 64 with nothing on standard output; --jobs accepts 1 to
    // 32, so 0 and 33 are refused.
    const Case usage[] = {
        {{"--json", "127.0.0.1", strPort, "status"}, 64}, // options come after the command word
        {{"@Idle", "set", "RI", "3", "--json"}, 64},      // set prints nothing to put in JSON
        {{"@Idle", "status", "--jobs", "4"}, 64},
        {{"@Idle", "status", "--colour"}, 64},
        {{"sweep", "--jobs", "0"}, 64},
        {{"sweep", "--jobs", "33"}, 64},
        {{"sweep", "--jobs"}, 64},
        {{"sweep", "extra"}, 64},
        {{"sweep", "--names"}, 64},
    };
    for (const Case& c : usage) {
        r = Ctl(c.args);
        EXPECT_EQ(r.nExit, c.nExit) << c.args[0] << " " << c.args.back() << ": " << r.strErr;
        EXPECT_EQ(r.strOut, "");
    }
    // "--" ends the options: a value may start with "--".
    r = Ctl({"@Idle", "get", "--", "--json"});
    // After "--", "--json" is taken as the setting's name and refused as unknown.
    EXPECT_EQ(r.nExit, 64);
    EXPECT_NE(r.strErr.find("unknown setting --json"), std::string::npos) << r.strErr;
}

TEST_F(CtlSweepTest, NoAddressBook)
{
    // Without the book, all three commands exit 66 and say there is no address book.
    std::filesystem::remove(m_strProgDir + "Data/entry.txt");
    for (const std::vector<std::string>& args :
         {std::vector<std::string> {"sweep"}, {"@Demo DVR", "status"}, {"names"}}) {
        const RunResult r = Ctl(args);
        EXPECT_EQ(r.nExit, 66) << args[0];
        EXPECT_NE(r.strErr.find("no address book"), std::string::npos) << r.strErr;
    }
    WriteBook({});
    // An empty book is refused with 66 as well.
    EXPECT_EQ(Ctl({"sweep"}).nExit, 66);
    // A book of bad entries is swept and reported, never refused.
    WriteBook({{"Typo", "192.168.0.300", 8001}, {"Zero", "127.0.0.1", 0}});
    const RunResult r = Ctl({"sweep", "--json"});
    // Both entries are swept and come out red, so the exit status is 2, and each reason quotes the
    // bad value.
    EXPECT_EQ(r.nExit, 2);
    const json a = json::parse(r.strOut);
    EXPECT_EQ(a[0]["reasons"][0], "unreachable: bad address \"192.168.0.300\"");
    EXPECT_EQ(a[1]["reasons"][0], "unreachable: bad port 0");
}
