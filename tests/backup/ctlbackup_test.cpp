// vx2200ctl backup as the process it is, against the simulator: the same
// pictures as the dialog's Backup, the program's event database, refusals,
// failures, the progress bar on a terminal and Ctrl-C.
#include "backupfixture.h"

#include "../store/storetree.h"
#include "backup/progressdlg.h"
#include "fixtures/runprogram.h"
#include "link/vx2200ctrl.h"
#include "sim/simfault.h"
#include "store/backuprun.h"
#include "store/filedbase.h"
#include "store/provenance.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// posix_spawn below passes the test's own environment to the tool, including the XDG_CONFIG_HOME
// that SetUp sets.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The tool finds the program folder through the program's settings file.
class CtlBackupTest : public BackupTest {
protected:
    explicit CtlBackupTest(int nRecInterval = INTERVAL_10_S) : BackupTest(nRecInterval) {}
    // The base SetUp connects the application first; the tool then finds a settings file whose
    // ProgDir points at m_strProgDir.
    void SetUp() override
    {
        BackupTest::SetUp();
        fs::create_directories(m_dir / "config/Varnel");
        WriteAll(m_dir / "config/Varnel/VX2200NET.conf", "[Setting]\nProgDir=" + m_strProgDir + "\n");
        ::setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
    }
    // Unset so that later tests do not inherit this test's configuration folder.
    void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }

    std::vector<std::string> Args(const std::vector<std::string>& args) const
    {
        // The tool's arguments are its path, host, simulator port and "backup", followed by the
        // test's own arguments.
        std::vector<std::string> all {VX2200CTL_PATH, "127.0.0.1", std::to_string(m_sim.Port()), "backup"};
        all.insert(all.end(), args.begin(), args.end());
        return all;
    }
    // The simulator serves one client at a time: the test's own link goes first.
    RunResult Ctl(const std::vector<std::string>& args)
    {
        m_pApp->GetCtrl()->Disconnect();
        return RunProgram(Args(args));
    }
    CFileDBase::Entries ToolEvents() const
    {
        // A new database object reads the program folder on each call, so it reflects what the
        // child process wrote.
        CFileDBase db(m_strProgDir);
        CFileDBase::Entries entries;
        db.GetEntries(entries);
        return entries;
    }

    // The trailing slash lets paths below be joined by plain concatenation, such as "Data".
    const std::string m_strProgDir = m_dir / "progctl/";
};

class CtlLongBackupTest : public CtlBackupTest {
protected:
    // At two pictures a second the recorded hour holds thousands of pictures, which leaves time to
    // interrupt the run.
    CtlLongBackupTest() : CtlBackupTest(INTERVAL_500_MS) {}
};

// A missing folder counts as 0, which the interrupt test's wait loop relies on before the event
// folder exists.
int CountPictures(const std::string& strFolder)
{
    int n = 0;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(strFolder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        n += it->is_regular_file() && it->path().extension() == ".jpg" ? 1 : 0;
    return n;
}

} // namespace

// Over the same five minutes the tool writes the files the dialog's Backup
// writes, byte for byte, and enters the event in the program's database.
TEST_F(CtlBackupTest, SavesWhatTheDialogsBackupSaves)
{
    fs::create_directories(m_dir / "dialog");
    {
        CProgressDlg dlg(CProgressDlg::MODE_BACKUP, 100, At(10, 0), At(10, 5), m_dir / "dialog", "Same");
        // With the timer stopped, ticks come only from the loop below, so the dialog's run
        // advances one step per OnTimer call.
        dlg.GetTimer()->stop();
        for (int i = 0; i < 1000 && dlg.GetRun()->IsFetching(); ++i)
            dlg.OnTimer();
        ASSERT_EQ(dlg.GetRun()->TextId(), 269);
    }
    // The tool's program folder has the program's address book.
    fs::create_directories(m_strProgDir + "Data");
    // The tool's program folder gets the address-book entry that SetUp's AddEntry wrote under
    // prog/.
    fs::copy_file(m_dir / "prog/Data/entry.txt", m_strProgDir + "Data/entry.txt");
    const RunResult result = Ctl({"2004-01-23", "10:00", "2004-01-23", "10:05", m_dir / "tool", "Same"});
    EXPECT_EQ(result.nExit, 0) << result.strErr;
    // From 10:00:00 to 10:05:00 at one picture every 10 s there are 30 steps plus the first, so 31
    // pictures, the last being the first at the end time.
    EXPECT_EQ(result.strOut, "saved=31 first=2004-01-23 10:00:00 last=2004-01-23 10:05:00\n");
    EXPECT_EQ(result.strErr, ""); // no terminal, no bar
    const auto dialogFiles = StoredPictures(m_dir / "dialog/Same");
    EXPECT_EQ(dialogFiles.size(), 31u);
    // The dialog's files, not BackedUpPictures, are the reference, so the two paths must agree
    // with each other byte for byte.
    ExpectSamePictures(StoredPictures(m_dir / "tool/Same"), dialogFiles);
    EXPECT_EQ(ToolEvents(), (CFileDBase::Entries {{"Same", m_dir / "tool/Same"}}));
    // Both record where the pictures came from: the recorder, both clocks,
    // the range.
    for (const std::string& strEvent : {m_dir / "dialog/Same", m_dir / "tool/Same"}) {
        const auto record = CProvenance::Read(strEvent);
        ASSERT_TRUE(record.has_value()) << strEvent;
        const QJsonObject provenance = QJsonDocument::fromJson(QByteArray::fromStdString(*record)).object();
        EXPECT_EQ(provenance["mode"].toString(), QString("backup"));
        EXPECT_EQ(provenance["range"].toObject()["from"].toString(), QString("2004-01-23 10:00:00"));
        EXPECT_EQ(provenance["recorder"].toObject()["name"].toString(), QString("Demo DVR"));
        EXPECT_EQ(provenance["recorder"].toObject()["port"].toInt(), m_sim.Port());
        // Only the date part is compared, because the time of day depends on when the record was
        // written.
        EXPECT_EQ(provenance["recorder_clock"].toString().left(10), QString("2004-01-23"));
    }
}

// The dialog's checks, with their notices' texts, before anything is sent;
// arguments that are no dates and times are usage errors.
TEST_F(CtlBackupTest, RefusesWhatTheDialogRefusesBeforeConnecting)
{
    CFileDBase db(m_strProgDir);
    // The folder must exist before Load and AddEvent can write the database there.
    fs::create_directories(m_strProgDir);
    db.Load();
    // A registered "Taken" event makes the first case a duplicate name.
    ASSERT_TRUE(db.AddEvent("Taken", m_dir / "old/Taken"));
    const std::string strFolder = m_dir / "tool";
    // Exit 65 marks the dialog's refusals and 64 the argument errors; the last case has one
    // argument missing.
    const struct {
        std::vector<std::string> args;
        int nExit;
        const char* pszText;
    } cases[] = {
        {{"2004-01-23", "10:00", "2004-01-23", "10:05", strFolder, "Taken"}, 65, "Event Already Exists."},
        {{"2004-01-23", "10:00", "2004-01-23", "10:05", "tool", "E"}, 65, "Invalid Path."},
        {{"2004-01-23", "10:00", "2004-01-23", "10:05", "", "E"}, 65, "Please Specify Recording Path."},
        {{"2004-01-23", "10:00", "2004-01-23", "10:05", "/proc/tool", "E"}, 65, "Invalid Drive."},
        {{"2004-01-23", "10:00", "2004-01-23", "10:05", strFolder, "a.b"}, 65, "Invalid Event Name....."},
        {{"2004-01-23", "10:00", "2004-01-23", "10:05", strFolder, "../up"}, 65, "Invalid Event Name....."},
        {{"2004-01-23", "10:00", "2004-01-23", "10:05", strFolder, "  "}, 65, "Please Specify Event Name."},
        {{"2004-01-23", "10:05", "2004-01-23", "10:05", strFolder, "E"}, 65, "There is an error in search option."},
        {{"2004-01-23", "25:00", "2004-01-23", "10:05", strFolder, "E"}, 65, "There is an error in search option."},
        {{"2003-12-31", "10:00", "2004-01-23", "10:05", strFolder, "E"}, 65, "There is an error in search option."},
        {{"2004-02-30", "10:00", "2004-03-01", "10:05", strFolder, "E"}, 65, "There is an error in search option."},
        {{"2004/01/23", "10:00", "2004-01-23", "10:05", strFolder, "E"}, 64, "dates are YYYY-MM-DD"},
        {{"2004-01-23", "10h00", "2004-01-23", "10:05", strFolder, "E"}, 64, "dates are YYYY-MM-DD"},
        {{"2004-01-23", "10:00", "2004-01-23", "10:05", strFolder}, 64, "usage"},
    };
    // Disconnected once, before counting, so the count below is the baseline the refusals must
    // leave unchanged.
    m_pApp->GetCtrl()->Disconnect();
    const int nConnections = m_sim.ConnectionCount();
    for (const auto& c : cases) {
        const RunResult result = RunProgram(Args(c.args));
        EXPECT_EQ(result.nExit, c.nExit) << c.pszText;
        EXPECT_NE(result.strErr.find(c.pszText), std::string::npos) << result.strErr;
        EXPECT_EQ(result.strOut, "");
    }
    // No new connection means every refusal happened before the tool reached the recorder.
    EXPECT_EQ(m_sim.ConnectionCount(), nConnections);
    EXPECT_FALSE(fs::exists(strFolder));
    EXPECT_EQ(ToolEvents().size(), 1u);
}

TEST_F(CtlBackupTest, FirstPictureThatCannotBeFetchedEndsWithTheLinkStatus)
{
    // 11:00 is after the recorded hour, so no first picture exists and the tool exits with the
    // link's status.
    const RunResult result = Ctl({"2004-01-23", "11:00", "2004-01-23", "11:05", m_dir / "tool", "Late"});
    EXPECT_EQ(result.nExit, 3);
    EXPECT_NE(result.strErr.find("no picture at or after 2004-01-23 11:00:00"), std::string::npos);
    EXPECT_EQ(result.strOut, "");
    EXPECT_TRUE(ToolEvents().empty());
    EXPECT_FALSE(fs::exists(m_dir / "tool/Late"));
}

TEST_F(CtlBackupTest, DatabaseThatCannotBeWrittenStopsBeforeAnyPicture)
{
    fs::create_directories(m_strProgDir);
    // Making the folder immutable may be impossible without privileges, so the test is skipped
    // rather than failed.
    if (!SetImmutable(m_strProgDir, true))
        GTEST_SKIP() << "no immutable folders here";
    const RunResult result = Ctl({"2004-01-23", "10:00", "2004-01-23", "10:05", m_dir / "tool", "E"});
    // Cleared straight after the run, before any check, so the temporary folder stays removable.
    SetImmutable(m_strProgDir, false);
    EXPECT_EQ(result.nExit, 73);
    EXPECT_NE(result.strErr.find("VX2200DB.db: cannot be written"), std::string::npos) << result.strErr;
    EXPECT_EQ(CountPictures(m_dir / "tool"), 0);
}

// A run that does not reach its end time exits with its own status, the
// summary still printed; one that saved nothing leaves no event behind.
TEST_F(CtlBackupTest, RunThatEndsEarlyIsNoSuccess)
{
    m_sim.SetFault("J1", SimFault::Refuse, -1, 3);
    RunResult result = Ctl({"2004-01-23", "10:00", "2004-01-23", "10:05", m_dir / "tool", "Cut"});
    EXPECT_EQ(result.nExit, 75) << result.strErr; // EX_TEMPFAIL: ended early
    // Four pictures, 10:00:00 to 10:00:30, are saved before the refusals end the run; since some
    // were saved the event stays registered.
    EXPECT_EQ(result.strOut, "saved=4 first=2004-01-23 10:00:00 last=2004-01-23 10:00:30\n");
    EXPECT_NE(result.strErr.find("ended before 2004-01-23 10:05:00"), std::string::npos) << result.strErr;
    EXPECT_EQ(ToolEvents(), (CFileDBase::Entries {{"Cut", m_dir / "tool/Cut"}}));

    m_sim.ClearFaults();
    // With bad records nothing is saved, so the event is neither registered nor left as a folder.
    m_sim.SetFault("JI", SimFault::BadRecord);
    result = Ctl({"2004-01-23", "10:00", "2004-01-23", "10:05", m_dir / "tool", "Nothing"});
    EXPECT_EQ(result.nExit, 75) << result.strErr; // EX_TEMPFAIL: ended early
    EXPECT_EQ(result.strOut, "saved=0 first=none last=none\n");
    EXPECT_EQ(ToolEvents().size(), 1u);
    EXPECT_FALSE(fs::exists(m_dir / "tool/Nothing"));
}

// On a terminal, standard error carries a bar that ends full.
TEST_F(CtlBackupTest, TerminalShowsAProgressBar)
{
    m_pApp->GetCtrl()->Disconnect();
    int hMaster = -1;
    int hSlave = -1;
    ASSERT_EQ(::openpty(&hMaster, &hSlave, nullptr, nullptr, nullptr), 0);
    const std::string strOut = m_dir / "out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard error goes to the terminal; standard output goes to a file, so the bar and the
    // summary line are checked apart.
    posix_spawn_file_actions_addopen(&actions, 1, strOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, hSlave, 2);
    // The child must not hold the master end open.
    posix_spawn_file_actions_addclose(&actions, hMaster);
    const std::vector<std::string> args = Args({"2004-01-23", "10:00", "2004-01-23", "10:05", m_dir / "tool", "E"});
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(hSlave);
    std::string strTerminal;
    char buf[4096];
    for (pollfd pfd {hMaster, POLLIN, 0}; ::poll(&pfd, 1, 20000) > 0;) {
        const ssize_t n = ::read(hMaster, buf, sizeof buf);
        if (n <= 0)
            break; // the child has closed the terminal
        strTerminal.append(buf, static_cast<std::size_t>(n));
    }
    ::close(hMaster);
    int nStatus = 0;
    ::waitpid(pid, &nStatus, 0);
    EXPECT_EQ(WEXITSTATUS(nStatus), 0);
    // The bar is redrawn in place, each update starting with a carriage return.
    EXPECT_NE(strTerminal.find("\r["), std::string::npos) << strTerminal;
    EXPECT_NE(strTerminal.find("] 100%  31 saved"), std::string::npos) << strTerminal;
    EXPECT_EQ(ReadAll(strOut), "saved=31 first=2004-01-23 10:00:00 last=2004-01-23 10:05:00\n");
}

// Ctrl-C ends the run cleanly after the picture in hand: the event stays
// registered, every picture file is whole, none is left half written.
TEST_F(CtlLongBackupTest, InterruptStopsCleanly)
{
    m_pApp->GetCtrl()->Disconnect();
    const std::string strOut = m_dir / "out";
    const std::string strErr = m_dir / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, strOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Both outputs go to files, so the tool sees no terminal and draws no bar.
    posix_spawn_file_actions_addopen(&actions, 2, strErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string strEvent = m_dir / "tool/Long";
    const std::vector<std::string> args = Args({"2004-01-23", "09:30", "2004-01-23", "10:29", m_dir / "tool", "Long"});
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Waits up to 2000 × 5 ms, about 10 s, for at least three pictures before interrupting.
    for (int i = 0; i < 2000 && CountPictures(strEvent) < 3; ++i)
        ::usleep(5000);
    ::kill(pid, SIGINT);
    int nStatus = 0;
    ::waitpid(pid, &nStatus, 0);
    // The tool must exit by itself after SIGINT, not be killed by the signal.
    ASSERT_TRUE(WIFEXITED(nStatus));
    // 130 is 128 plus SIGINT's number 2, the usual status for an interrupted process.
    EXPECT_EQ(WEXITSTATUS(nStatus), 130) << ReadAll(strErr);
    const std::string strLine = ReadAll(strOut);
    const auto stored = StoredPictures(strEvent);
    // rfind at position 0 checks that the line starts with the prefix, and the saved count must
    // equal the files found on disk.
    EXPECT_EQ(strLine.rfind("saved=" + std::to_string(stored.size()) + " first=2004-01-23 09:30:00 last=", 0), 0u)
        << strLine;
    EXPECT_GE(stored.size(), 3u);
    // The whole hour at two pictures a second is about 7200 pictures, so fewer than 7000 shows the
    // run stopped early.
    EXPECT_LT(stored.size(), 7000u);
    for (const auto& [strName, strBytes] : stored) // a temporary file would show as "?"
        EXPECT_EQ(strBytes.substr(0, 2), std::string("\xFF\xD8")) << strName;
    EXPECT_EQ(ToolEvents(), (CFileDBase::Entries {{"Long", strEvent}}));
}
