// vx2200store export, verify and key as the programs they are: what a
// recipient and an operator see, and the exit codes.
#include "exportfixture.h"

#include "fixtures/runprogram.h"
#include "store/filedbase.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Runs the built store program as a child process, against a configuration written into the
// temporary folder.
class ExportToolTest : public ExportTest {
protected:
    void SetUp() override
    {
        fs::create_directories(m_dir / "config/Varnel");
        // The configuration names ProgDir, and XDG_CONFIG_HOME points the program at it; TearDown
        // unsets it again.
        WriteAll(m_dir / "config/Varnel/VX2200NET.conf", "[Setting]\nProgDir=" + ProgDir() + "\n");
        ::setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
        // Camera 5 gets three pictures, 10:00:00 to 10:00:02.
        AddPictures(5, {2004, 1, 23, 10, 0, 0}, 3);
        fs::create_directories(ProgDir());
        CFileDBase db(ProgDir());
        // The event must be in the file database for the program to find "Gate" by name.
        ASSERT_TRUE(db.AddEvent("Gate", m_strEvent));
    }
    void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }

    // Ends in a slash because callers append "Data/..." straight on.
    std::string ProgDir() const { return m_dir / "prog/"; }
    static RunResult Store(const std::vector<std::string>& args)
    {
        std::vector<std::string> all {VX2200STORE_PATH};
        all.insert(all.end(), args.begin(), args.end());
        return RunProgram(all);
    }
};

} // namespace

TEST_F(ExportToolTest, ExportVerifyAndKeyFromTheCommandLine)
{
    const std::string strOut = m_dir / "out/Gate";
    // The name is given in lower case while the event is registered as "Gate". From 10:00:01, two
    // of the three pictures are exported.
    RunResult r = Store({"export", "gate", strOut, "--camera", "5", "--from", "2004-01-23 10:00:01"});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    // The key is made on first use, for its owner only; its fingerprint is
    // the one the bundle is signed with.
    struct stat st {};
    ASSERT_EQ(::stat((ProgDir() + "Data/evidence-signing-key.pem").c_str(), &st), 0);
    // Only the owner may read or write the key.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const RunResult key = Store({"key"});
    ASSERT_EQ(key.nExit, 0) << key.strErr;
    EXPECT_EQ(key.strOut.substr(0, 7), "SHA256:");
    // The key's output is appended as it stands, so its line end ends this line too.
    EXPECT_EQ(r.strOut, "exported=2 bundle=" + strOut + " key=" + key.strOut);

    r = Store({"verify", strOut});
    EXPECT_EQ(r.nExit, 0) << r.strOut;
    EXPECT_EQ(r.strOut, "bundle holds: 5 files checked, signed by " + key.strOut);
    // Overwriting one listed file makes verify exit 1 and name that file first.
    WriteAll(strOut + "/event.json", "{}");
    r = Store({"verify", strOut});
    EXPECT_EQ(r.nExit, 1);
    EXPECT_EQ(r.strOut.substr(0, r.strOut.find('\n') + 1), "changed\tevent.json\thas changed\n");
}

TEST_F(ExportToolTest, RefusalsHaveTheirExitCodes)
{
    fs::create_directories(m_dir / "exists");
    const struct {
        std::vector<std::string> args;
        int nExit;
    } cases[] = {
        {{"export", "Gate"}, 64},
        {{"export", "Gate", m_dir / "a", "--camera", "17"}, 64},
        {{"export", "Gate", m_dir / "a", "--from", "2004-01-23"}, 64},
        {{"export", "Gate", m_dir / "a", "--from", "2004-01-23 11:00:00", "--to", "2004-01-23 10:00:00"}, 64},
        {{"export", "Gate", m_strEvent + "/inside"}, 65},
        {{"export", "Nope", m_dir / "a"}, 66},
        {{"export", "Gate", m_dir / "a", "--camera", "4"}, 66},
        {{"export", "Gate", m_dir / "exists"}, 73},
        {{"verify"}, 64},
        {{"verify", m_dir / "exists"}, 66},
        {{"key", "x"}, 64},
    };
    // Every refusal must also explain itself on standard error.
    for (const auto& c : cases) {
        const RunResult r = Store(c.args);
        EXPECT_EQ(r.nExit, c.nExit) << c.args.back();
        EXPECT_FALSE(r.strErr.empty()) << c.args.back();
    }
    // No refusal creates the output folder or writes into one that exists.
    EXPECT_FALSE(fs::exists(m_dir / "a"));
    EXPECT_TRUE(fs::is_empty(m_dir / "exists"));
}
