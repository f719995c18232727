// Moving from the Windows program: its folder copied here (the event
// database with Windows paths in code page 932, the pictures under Data/, as
// scripts/make-windows-copy.sh makes it) opens in the PC File Viewer without
// losing an event, and vx2200store import makes the events ordinary ones.
#include "fileviewfixture.h"

#include "fixtures/runprogram.h"
#include "store/filedbase.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// "表門" in code page 932: the first character ends in the byte of a backslash.
const std::string GATE_CP932 = "\x95\x5C\x96\xE5";
const std::string GATE_UTF8 = "表門";
const std::string WINDOWS_DATA = "C:\\Program Files\\VX2200NET\\Data\\";

class WindowsCopyTest : public FileViewTest {
protected:
    void SetUp() override
    {
        const std::string strConfig = m_dir / "config";
        fs::create_directories(strConfig + "/Varnel");
        WriteAll(strConfig + "/Varnel/VX2200NET.conf", "[Setting]\nProgDir=" + ProgDir() + "\n");
        const char* pszOld = std::getenv("XDG_CONFIG_HOME");
        m_strOldConfig = pszOld ? std::optional<std::string>(pszOld) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", strConfig.c_str(), 1);

        // Two events saved here, copied the Windows way into the program folder.
        m_gate = m_maker.Add(m_dir / "saved/Gate", 3, {2004, 3, 9, 10, 0, 0}, 5);
        m_front = m_maker.Add(m_dir / "saved/Front", 1, {2004, 3, 10, 8, 0, 0}, 4);
        const RunResult made = RunProgram({"/bin/sh", MAKE_WINDOWS_COPY, ProgDir(), "Gate=" + (m_dir / "saved/Gate"),
                                           GATE_UTF8 + "=" + (m_dir / "saved/Front")});
        ASSERT_EQ(made.nExit, 0) << made.strErr;
        // A mix: an event of a Windows drive not copied here, one saved here,
        // and one whose folder is gone.
        CFileDBase db(ProgDir());
        ASSERT_TRUE(db.Update([&](CFileDBase::Entries& entries) {
            entries.push_back({"Lost", "D:\\Cam\\Lost"});
            entries.push_back({"Here", m_dir / "saved/Gate"});
            entries.push_back({"Gone", m_dir / "saved/Gone"});
        }));
        m_strOriginal = ReadAll(DbPath());
    }
    void TearDown() override
    {
        m_pPage.reset();
        m_pApp.reset();
        if (m_strOldConfig)
            ::setenv("XDG_CONFIG_HOME", m_strOldConfig->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }

    std::string DbPath() const { return ProgDir() + "VX2200DB.db"; }
    CFileDBase::Entries Entries() const
    {
        CFileDBase::Entries entries;
        CFileDBase(ProgDir()).GetEntries(entries);
        return entries;
    }
    RunResult Store(const std::vector<std::string>& args) const
    {
        std::vector<std::string> all {VX2200STORE_PATH};
        all.insert(all.end(), args.begin(), args.end());
        return RunProgram(all);
    }
    QString Status() const { return Page().GetStatus(); }
    const CFileViewDlg& Page() const { return *m_pPage; }
    using FileViewTest::Page;

    std::vector<std::string> m_gate;
    std::vector<std::string> m_front;
    std::string m_strOriginal;
    std::optional<std::string> m_strOldConfig;
};

} // namespace

TEST_F(WindowsCopyTest, TheFirstStartListsEveryEventAndLosesNone)
{
    Open();
    EXPECT_EQ(Items(CFileViewDlg::IDC_EVENT), (QStringList {"Gate", "Here", "Lost", QString::fromStdString(GATE_UTF8)}));
    // The refill dropped only the ordinary event whose folder is gone.
    const CFileDBase::Entries entries = Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[1], (CEventEntry {GATE_CP932, WINDOWS_DATA + GATE_CP932}));
    EXPECT_EQ(entries[2], (CEventEntry {"Lost", "D:\\Cam\\Lost"}));

    // The Japanese event: found in Data/ beside the database, its pictures listed.
    Choose(CFileViewDlg::IDC_EVENT, QString::fromStdString(GATE_UTF8));
    EXPECT_TRUE(Page().IsWindowsEvent());
    EXPECT_EQ(Page().GetPath(), ProgDir() + "Data/" + GATE_UTF8);
    EXPECT_NE(Status().indexOf("Saved on Windows"), -1) << Status().toStdString();
    EXPECT_NE(Status().indexOf("vx2200store import"), -1);
    Page().Search();
    EXPECT_EQ(Page().GetThumbnailCount(), 4);

    // An event not copied here: no folder, the status says why.
    Choose(CFileViewDlg::IDC_EVENT, "Lost");
    EXPECT_EQ(Page().GetPathText(), QString("N/A"));
    EXPECT_EQ(Items(CFileViewDlg::IDC_CAMERA), QStringList {"N/A"});
    EXPECT_NE(Status().indexOf("Saved on Windows"), -1);

    // Delete waits for the import: nothing is asked, nothing deleted.
    Choose(CFileViewDlg::IDC_EVENT, "Gate");
    m_prompter.Clear();
    m_prompter.Answer(1);
    Page().DeleteEvent();
    ASSERT_EQ(m_prompter.Asks().size(), 1u);
    EXPECT_EQ(m_prompter.Asks()[0].kind, CScriptedPrompter::Asked::Kind::MessageBox);
    EXPECT_NE(m_prompter.Asks()[0].strText.find("vx2200store import " + DbPath()), std::string::npos);
    for (const std::string& strPicture : m_gate)
        EXPECT_TRUE(fs::exists(ProgDir() + "Data/Gate/" + strPicture.substr((m_dir / "saved/Gate/").size())));
}

TEST_F(WindowsCopyTest, ImportMakesThemOrdinaryEventsAndADryRunChangesNothing)
{
    RunResult r = Store({"import", DbPath(), "--dry-run"});
    EXPECT_EQ(r.nExit, 1) << r.strErr; // Lost is not here
    EXPECT_NE(r.strOut.find(GATE_UTF8 + "\tC:\\\\Program Files\\\\VX2200NET\\\\Data\\\\" + GATE_UTF8 + "\t" + ProgDir()
                            + "Data/" + GATE_UTF8 + "\n"),
              std::string::npos)
        << r.strOut;
    EXPECT_NE(r.strOut.find("Lost\tD:\\\\Cam\\\\Lost\tnot found\n"), std::string::npos) << r.strOut;
    EXPECT_EQ(ReadAll(DbPath()), m_strOriginal);

    r = Store({"import", DbPath()});
    EXPECT_EQ(r.nExit, 1) << r.strErr;
    EXPECT_EQ(Entries(), (CFileDBase::Entries {{"Gate", ProgDir() + "Data/Gate"},
                                                {GATE_UTF8, ProgDir() + "Data/" + GATE_UTF8},
                                                {"Lost", "D:\\Cam\\Lost"},
                                                {"Here", m_dir / "saved/Gate"},
                                                {"Gone", m_dir / "saved/Gone"}}));
    // The rest with a prefix map; only the ordinary event whose folder is
    // gone is still not found.
    const std::string strCam = m_dir / "elsewhere";
    fs::create_directories(strCam + "/Lost");
    r = Store({"import", DbPath(), "--map", "d:\\CAM\\=" + strCam + "/"});
    EXPECT_EQ(r.nExit, 1) << r.strErr;
    EXPECT_NE(r.strOut.find("Lost\tD:\\\\Cam\\\\Lost\t" + strCam + "/Lost\n"), std::string::npos) << r.strOut;
    EXPECT_NE(r.strOut.find("Gone\t" + (m_dir / "saved/Gone") + "\tnot found\n"), std::string::npos) << r.strOut;
    EXPECT_EQ(Entries()[2], (CEventEntry {"Lost", strCam + "/Lost"}));

    // Imported events are ordinary: the page deletes them after its question.
    Open();
    Choose(CFileViewDlg::IDC_EVENT, QString::fromStdString(GATE_UTF8));
    EXPECT_FALSE(Page().IsWindowsEvent());
    EXPECT_EQ(Page().GetPath(), ProgDir() + "Data/" + GATE_UTF8);
    m_prompter.Answer(1);
    Page().DeleteEvent();
    EXPECT_FALSE(fs::exists(ProgDir() + "Data/" + GATE_UTF8));
}

// A database copied anywhere else is only read; importing it twice adds each
// event once.
TEST_F(WindowsCopyTest, ImportFromACopyElsewhereAddsOnceAndLeavesTheCopy)
{
    const std::string strCopy = m_dir / "usb";
    fs::create_directories(strCopy);
    fs::copy(DbPath(), strCopy + "/VX2200DB.db");
    fs::copy(ProgDir() + "Data", strCopy + "/Data", fs::copy_options::recursive);
    fs::remove(DbPath());
    // Given relative to where the tool runs, as an operator types it: the
    // database still holds whole paths.
    const std::string strRelative = fs::relative(strCopy + "/VX2200DB.db").string();
    ASSERT_NE(strRelative.front(), '/');
    for (int nRound = 0; nRound < 2; ++nRound) {
        const RunResult r = Store({"import", nRound == 0 ? strRelative : strCopy + "/VX2200DB.db"});
        EXPECT_EQ(r.nExit, 1) << r.strErr;
    }
    EXPECT_EQ(ReadAll(strCopy + "/VX2200DB.db"), m_strOriginal);
    EXPECT_EQ(Entries(), (CFileDBase::Entries {{"Gate", strCopy + "/Data/Gate"},
                                                {GATE_UTF8, strCopy + "/Data/" + GATE_UTF8},
                                                {"Here", m_dir / "saved/Gate"}}));
}

TEST_F(WindowsCopyTest, ImportRefusesWhatIsNoEventDatabase)
{
    WriteAll(m_dir / "short.db", "not a database");
    std::string strBadCount(CFileDBase::FILE_SIZE, '\0');
    strBadCount[0] = '\x00';
    strBadCount[1] = '\x01'; // 256 events
    WriteAll(m_dir / "count.db", strBadCount);
    const struct {
        std::vector<std::string> args;
        int nExit;
    } cases[] = {
        {{"import"}, 64},
        {{"import", DbPath(), "--map", "no equals sign"}, 64},
        {{"import", m_dir / "short.db"}, 65},
        {{"import", m_dir / "count.db"}, 65},
        {{"import", m_dir / "missing.db"}, 66},
        {{"import", m_dir.Path()}, 66},
    };
    for (const auto& c : cases) {
        const RunResult r = Store(c.args);
        EXPECT_EQ(r.nExit, c.nExit) << c.args.back();
        EXPECT_FALSE(r.strErr.empty());
    }
    EXPECT_EQ(ReadAll(DbPath()), m_strOriginal);
}

// The settings file's prefix map, written as an operator writes it by hand
// (backslashes and semicolons as they stand), is what the page follows too.
TEST_F(WindowsCopyTest, ThePageFollowsThePrefixMapOfTheSettingsFile)
{
    const std::string strCam = m_dir / "elsewhere";
    fs::create_directories(strCam + "/Lost");
    m_maker.Add(strCam + "/Lost", 2, {2004, 5, 1, 0, 0, 0}, 2);
    WriteAll(m_dir / "none.conf", "[Setting]\nWindowsPathMap=X:\\Nowhere\\=/nowhere/;D:\\Cam\\=" + strCam + "/\n");
    Open();
    Choose(CFileViewDlg::IDC_EVENT, "Lost");
    EXPECT_EQ(Page().GetPath(), strCam + "/Lost");
    EXPECT_EQ(Items(CFileViewDlg::IDC_CAMERA), QStringList {"02"});
}
