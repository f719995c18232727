// vx2200store verify's check of a bundle: it names every file that changed,
// is missing or was added, refuses a wrong signature, and reads nothing
// outside the bundle whatever its manifest says.
#include "exportfixture.h"

#include "export/bundleverifier.h"
#include "export/signingkey.h"

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Kind = CBundleVerifier::Finding::Kind;

class VerifyTest : public ExportTest {
protected:
    void SetUp() override
    {
        m_pictures = AddPictures(2, {2004, 1, 23, 10, 0, 0}, 4);
        ASSERT_EQ(Export(Request(m_strOut)), CEvidenceExport::State::Done);
        ASSERT_TRUE(CBundleVerifier::Verify(m_strOut).Holds());
    }
    std::string Picture(std::size_t i) const
    {
        return m_strOut + "/pictures/" + m_pictures[i].substr(m_strEvent.size() + 1);
    }
    static std::vector<std::pair<Kind, std::string>> Findings(const CBundleVerifier::Result& result)
    {
        std::vector<std::pair<Kind, std::string>> findings;
        for (const auto& finding : result.findings)
            findings.emplace_back(finding.kind, finding.strPath);
        return findings;
    }

    std::vector<std::string> m_pictures;
    const std::string m_strOut = m_dir / "bundle";
};

} // namespace

TEST_F(VerifyTest, NamesWhatChangedIsMissingOrWasAdded)
{
    std::string strChanged = ReadAll(Picture(0));
    strChanged[strChanged.size() / 2] ^= 1;
    WriteAll(Picture(0), strChanged);
    fs::remove(Picture(1));
    WriteAll(m_strOut + "/pictures/note.txt", "added");
    ASSERT_EQ(::symlink("/etc", (m_strOut + "/etc").c_str()), 0);
    const CBundleVerifier::Result result = CBundleVerifier::Verify(m_strOut);
    EXPECT_FALSE(result.Holds());
    const auto findings = Findings(result);
    const std::string strRelative0 = Picture(0).substr(m_strOut.size() + 1);
    const std::string strRelative1 = Picture(1).substr(m_strOut.size() + 1);
    for (const auto& expected : {std::pair {Kind::Changed, strRelative0}, std::pair {Kind::Missing, strRelative1},
                                 std::pair {Kind::Added, std::string("pictures/note.txt")},
                                 std::pair {Kind::Link, std::string("etc")}})
        EXPECT_NE(std::find(findings.begin(), findings.end(), expected), findings.end()) << expected.second;
    EXPECT_EQ(findings.size(), 4u);
}

TEST_F(VerifyTest, AWrongSignatureIsRefused)
{
    std::string strError;
    const auto other = CSigningKey::LoadOrCreate(m_dir / "other.pem", strError);
    ASSERT_TRUE(other.has_value()) << strError;
    const std::string strManifest = ReadAll(m_strOut + "/SHA256SUMS");
    WriteAll(m_strOut + "/SHA256SUMS.sig", other->Sign(strManifest));
    EXPECT_EQ(Findings(CBundleVerifier::Verify(m_strOut)),
              (std::vector<std::pair<Kind, std::string>> {{Kind::Signature, "SHA256SUMS.sig"}}));
    // A manifest changed after signing fails the signature of the right key too.
    const auto own = CSigningKey::LoadOrCreate(m_dir / "data/evidence-signing-key.pem", strError);
    ASSERT_TRUE(own.has_value()) << strError;
    WriteAll(m_strOut + "/SHA256SUMS.sig", own->Sign(strManifest));
    EXPECT_TRUE(CBundleVerifier::Verify(m_strOut).Holds());
    WriteAll(m_strOut + "/SHA256SUMS", strManifest + std::string(64, '0') + "  event.json.bak\n");
    const auto findings = Findings(CBundleVerifier::Verify(m_strOut));
    EXPECT_NE(std::find(findings.begin(), findings.end(), std::pair {Kind::Signature, std::string("SHA256SUMS.sig")}),
              findings.end());
}

// A manifest naming a file outside the bundle, or reaching it through a link,
// is itself a failure; nothing outside is read.
TEST_F(VerifyTest, NothingOutsideTheBundleIsRead)
{
    WriteAll(m_dir / "secret", "outside");
    const std::string strManifest = ReadAll(m_strOut + "/SHA256SUMS");
    WriteAll(m_strOut + "/SHA256SUMS", strManifest + std::string(64, '0') + "  ../secret\n");
    const auto findings = Findings(CBundleVerifier::Verify(m_strOut));
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].first, Kind::Manifest);

    // A folder of the bundle swapped for a link to where a file of the same
    // name lies: not followed.
    WriteAll(m_strOut + "/SHA256SUMS", strManifest);
    const std::string strPictures = m_strOut + "/pictures";
    fs::rename(strPictures, m_dir / "moved");
    ASSERT_EQ(::symlink((m_dir / "moved").c_str(), strPictures.c_str()), 0);
    const CBundleVerifier::Result result = CBundleVerifier::Verify(m_strOut);
    EXPECT_FALSE(result.Holds());
    EXPECT_EQ(result.nChecked, 3u); // the video, the sheet and event.json; no picture through the link
    for (const auto& [kind, strPath] : Findings(result))
        EXPECT_EQ(kind, Kind::Link) << strPath;
}
