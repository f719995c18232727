// vx2200ctl and a recorder's settings as the process it is: diff of two files
// and of a recorder against a file, upload showing its differences and sending
// only the chosen pages, the settings history, and the refusals of files and
// options before anything is sent.
#include "fixtures/runprogram.h"
#include "fixtures/tempdir.h"
#include "link/settingsimage.h"
#include "sim/recordersim.h"
#include "store/entryfile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

using json = nlohmann::json;

constexpr int SET_RQ = 7;  // Recording / PICTURE QUALITY
constexpr int SET_VT = 29; // Display / TIME

// The program's settings file names a program folder whose address book
// holds "Gate/West" for the simulator; the simulator is off, so it takes
// settings.
class CtlSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_sim.Start());
        m_sim.SetStatus({0, 0, 0, 0});
        std::filesystem::create_directories(m_dir / "config/Varnel");
        std::filesystem::create_directories(m_strProgDir + "Data");
        WriteAll(m_dir / "config/Varnel/VX2200NET.conf", "[Setting]\nProgDir=" + m_strProgDir + "\n");
        ::setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
        CEntryFile::Records records;
        records[0] = {"Gate/West", "127.0.0.1", m_sim.Port()};
        WriteAll(m_strProgDir + "Data/entry.txt", CEntryFile::Encode(1, records));
    }
    void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }

    static RunResult Ctl(std::vector<std::string> args)
    {
        args.insert(args.begin(), VX2200CTL_PATH);
        return RunProgram(args);
    }
    std::string HistoryFolder() const
    {
        return m_strProgDir + "Data/settings-history/Gate_West (127.0.0.1 " + std::to_string(m_sim.Port()) + ")";
    }
    // The simulator's settings as a file.
    CSettingsImage Download(const std::string& strFile)
    {
        EXPECT_EQ(Ctl({"@Gate/West", "download", strFile}).nExit, 0);
        CSettingsImage image;
        EXPECT_TRUE(image.Decode(ReadAll(strFile)));
        return image;
    }

    CRecorderSim m_sim;
    CTempDir m_dir;
    const std::string m_strProgDir = m_dir / "prog/";
};

} // namespace

TEST_F(CtlSettingsTest, DiffOfTwoFilesNamesEachDifferenceAsThePagesDo)
{
    CSettingsImage from = Download(m_dir / "a.vxs");
    from.SetValue(SET_RQ, 1);
    from.Program(1)[TimerProgram::MODE] = 2;
    WriteAll(m_dir / "a.vxs", from.Encode());
    CSettingsImage to = from;
    to.SetValue(SET_RQ, 2);
    to.Program(1)[TimerProgram::MODE] = 0;
    WriteAll(m_dir / "b.vxs", to.Encode());

    const RunResult text = Ctl({"diff", m_dir / "a.vxs", m_dir / "b.vxs"});
    EXPECT_EQ(text.nExit, 1) << text.strErr;
    EXPECT_EQ(text.strOut.substr(0, text.strOut.find('\n') + 1), "Recording / PICTURE QUALITY: LEVEL 4 -> LEVEL 3\n");
    const std::string strTimer = text.strOut.substr(text.strOut.find('\n') + 1);
    EXPECT_EQ(strTimer.rfind("Timer Recording / 2: ", 0), 0u) << strTimer;
    EXPECT_EQ(strTimer.substr(strTimer.size() - 11), " -> (none)\n") << strTimer;

    const RunResult j = Ctl({"diff", "--json", m_dir / "a.vxs", m_dir / "b.vxs"});
    EXPECT_EQ(j.nExit, 1);
    const json a = json::parse(j.strOut);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0], (json {{"page", "Recording"}, {"setting", "PICTURE QUALITY"}, {"from", "LEVEL 4"}, {"to", "LEVEL 3"}}));
    EXPECT_EQ(a[1]["to"], "(none)");

    const RunResult same = Ctl({"diff", m_dir / "a.vxs", m_dir / "a.vxs"});
    EXPECT_EQ(same.nExit, 0);
    EXPECT_EQ(same.strOut, "");
    WriteAll(m_dir / "short.vxs", std::string(691, '\0'));
    EXPECT_EQ(Ctl({"diff", m_dir / "a.vxs", m_dir / "short.vxs"}).nExit, 65);
    EXPECT_EQ(Ctl({"diff", m_dir / "missing.vxs", m_dir / "a.vxs"}).nExit, 66);
}

// Settings changed behind the program's back, an older file uploaded with
// only some pages: the differences go to standard error, the pages left out
// stay as the recorder has them, and the history holds what was there before
// and what is there after.
TEST_F(CtlSettingsTest, UploadSendsTheChosenPagesAndKeepsTheHistory)
{
    const CSettingsImage older = Download(m_dir / "older.vxs");
    const int nQuality = (older.GetValue(SET_RQ) + 1) % 5;
    const int nTime = 1 - older.GetValue(SET_VT);
    m_sim.SetSetting(SET_RQ, nQuality);
    m_sim.SetSetting(SET_VT, nTime);

    const RunResult diff = Ctl({"@Gate/West", "diff", m_dir / "older.vxs"});
    EXPECT_EQ(diff.nExit, 1);
    EXPECT_NE(diff.strOut.find("Recording / PICTURE QUALITY: "), std::string::npos) << diff.strOut;
    EXPECT_NE(diff.strOut.find("Display / TIME: "), std::string::npos) << diff.strOut;

    const RunResult upload = Ctl({"@Gate/West", "upload", m_dir / "older.vxs", "--pages", "display,timer"});
    EXPECT_EQ(upload.nExit, 0) << upload.strErr;
    EXPECT_NE(upload.strErr.find("Display / TIME: "), std::string::npos) << upload.strErr;
    EXPECT_EQ(upload.strErr.find("PICTURE QUALITY"), std::string::npos) << upload.strErr;
    EXPECT_EQ(m_sim.GetSetting(SET_RQ), nQuality);
    EXPECT_EQ(m_sim.GetSetting(SET_VT), older.GetValue(SET_VT));

    const RunResult again = Ctl({"@Gate/West", "upload", m_dir / "older.vxs", "--pages", "display"});
    EXPECT_EQ(again.nExit, 0);
    EXPECT_NE(again.strErr.find("nothing sent"), std::string::npos) << again.strErr;

    const RunResult history = Ctl({"history", "@Gate/West", "--json"});
    ASSERT_EQ(history.nExit, 0) << history.strErr;
    const json copies = json::parse(history.strOut);
    ASSERT_EQ(copies.size(), 3u) << history.strOut;
    EXPECT_EQ(copies[0]["kind"], "download");
    EXPECT_EQ(copies[1]["kind"], "before-upload");
    EXPECT_EQ(copies[2]["kind"], "upload");
    EXPECT_EQ(copies[1]["file"].get<std::string>().rfind(HistoryFolder() + "/", 0), 0u) << copies[1]["file"];
    // HOST PORT finds the same recorder through the address book.
    EXPECT_EQ(Ctl({"history", "127.0.0.1", std::to_string(m_sim.Port()), "--json"}).strOut, history.strOut);
    CSettingsImage before;
    CSettingsImage after;
    ASSERT_TRUE(before.Decode(ReadAll(copies[1]["file"].get<std::string>())));
    ASSERT_TRUE(after.Decode(ReadAll(copies[2]["file"].get<std::string>())));
    EXPECT_EQ(before.GetValue(SET_VT), nTime);
    EXPECT_EQ(after.GetValue(SET_VT), older.GetValue(SET_VT));
    EXPECT_EQ(after.GetValue(SET_RQ), nQuality); // what the recorder holds now

    m_sim.SetFault("MVTM", SimFault::Refuse);
    EXPECT_EQ(Ctl({"@Gate/West", "diff", m_dir / "older.vxs"}).nExit, 2);
    const RunResult unread = Ctl({"@Gate/West", "upload", m_dir / "older.vxs"});
    EXPECT_EQ(unread.nExit, 3);
    EXPECT_NE(unread.strErr.find("nothing sent"), std::string::npos) << unread.strErr;
    EXPECT_EQ(m_sim.GetSetting(SET_RQ), nQuality);
}

// A value outside its list goes only with --force; one no byte carries never
// goes; pages left out are not looked at. Nothing is sent before a refusal.
TEST_F(CtlSettingsTest, ValuesOutsideTheListsNeedForceAndNoByteIsEverTruncated)
{
    CSettingsImage odd = Download(m_dir / "odd.vxs");
    const int nQuality = m_sim.GetSetting(SET_RQ);
    odd.SetValue(SET_RQ, 200);
    WriteAll(m_dir / "odd.vxs", odd.Encode());
    odd.SetValue(SET_RQ, 256);
    WriteAll(m_dir / "wide.vxs", odd.Encode());
    m_sim.ClearTrace();

    const RunResult refused = Ctl({"@Gate/West", "upload", m_dir / "odd.vxs"});
    EXPECT_EQ(refused.nExit, 65);
    EXPECT_NE(refused.strErr.find("Recording / PICTURE QUALITY: 200"), std::string::npos) << refused.strErr;
    EXPECT_EQ(Ctl({"@Gate/West", "upload", m_dir / "wide.vxs", "--force"}).nExit, 65);
    EXPECT_TRUE(m_sim.Trace().empty());
    EXPECT_EQ(m_sim.GetSetting(SET_RQ), nQuality);

    EXPECT_EQ(Ctl({"@Gate/West", "upload", m_dir / "odd.vxs", "--pages", "display"}).nExit, 0);
    EXPECT_EQ(m_sim.GetSetting(SET_RQ), nQuality);
    // Forced, it goes out as it stands (this recorder refuses it).
    m_sim.ClearTrace();
    const RunResult forced = Ctl({"@Gate/West", "upload", m_dir / "odd.vxs", "--force"});
    EXPECT_EQ(forced.nExit, 3) << forced.strErr;
    const auto trace = m_sim.Trace();
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [](const SimTraceEntry& e) {
        return e.IsReceived() && e.strBytes.find("MSRQ") != std::string::npos
            && static_cast<unsigned char>(e.strBytes[e.strBytes.find("MSRQ") + 4]) == 200;
    }));
}

TEST_F(CtlSettingsTest, BadUseIsRefusedAsUsage)
{
    const std::string strFile = m_dir / "f.vxs";
    Download(strFile);
    const std::vector<std::string> cases[] = {
        {"@Gate/West", "upload", strFile, "--pages", "recording,clock"},
        {"@Gate/West", "upload", strFile, "--pages"},
        {"@Gate/West", "get", "RQ", "--force"},
        {"@Gate/West", "download", strFile, "--pages", "timer"},
        {"history"},
        {"history", "@Gate/West", "extra"},
        {"diff", strFile},
        {"diff", "--force", strFile, strFile},
    };
    for (const auto& args : cases)
        EXPECT_EQ(Ctl(args).nExit, 64) << args[1];
}
