/*
 * Sets up the backup tests: a recorder simulator with a fixed start clock, and an application
 * object connected to it whose files all lie under the fixture's temporary folder. SetUp must run
 * before any helper. It connects the application's control link and then clears the simulator's
 * trace, so CountUploads sees only what a test sends afterwards. BackedUpPictures derives the
 * expected files from the simulator's own recording, StoredPictures reads what reached the disk,
 * and ExpectSamePictures compares the two by name and bytes.
 */
#include "backupfixture.h"

#include "link/vx2200ctrl.h"
#include "sim/simpicture.h"
#include "store/picturestamp.h"
#include "store/provenance.h"

#include <filesystem>
#include <vector>

namespace {

CRecorderSim::Options SimOptions(int nRecInterval)
{
    CRecorderSim::Options options;
    options.start = SimDateTime {2004, 1, 23, 10, 30, 0};
    options.nRecInterval = nRecInterval;
    return options;
}

} // namespace

BackupTest::BackupTest(int nRecInterval) : m_sim(SimOptions(nRecInterval))
{
}

BackupTest::~BackupTest()
{
    // Released first, while the simulator it is connected to and the folder holding its files
    // still exist.
    m_pApp.reset();
}

void BackupTest::SetUp()
{
    ASSERT_TRUE(m_sim.Start());
    m_pApp = std::make_unique<CVX2200NETApp>(
        CVX2200NETApp::Paths {m_dir / "none.conf", m_dir / "prog/", m_dir / "lock"});
    m_pApp->LoadSettings();
    ASSERT_TRUE(m_pApp->CreateServices());
    m_pApp->AddEntry("Demo DVR", "127.0.0.1", m_sim.Port());
    m_pApp->SetConnected(0);
    m_pApp->GetCtrl()->SetAskToReconnect(false);
    // Connect reports success as 0.
    ASSERT_EQ(m_pApp->GetCtrl()->Connect("127.0.0.1", m_sim.Port()), 0);
    // Cleared after connecting, so the connection's own exchange is never counted as an upload.
    m_sim.ClearTrace();
}

// Walks the simulator's pictures in index order, skips those before start, and keeps the first
// picture at or after end before stopping. For example, from 10:00:00 to 10:00:30 at one picture
// every 10 s it keeps :00, :10 and :20, then :30, which is not before the end, so four entries.
std::map<std::string, std::string> BackupTest::BackedUpPictures(const CCivilTime& start, const CCivilTime& end)
{
    std::map<std::string, std::string> pictures;
    const long long nCount = m_sim.PictureCount();
    for (long long i = 0; i < nCount; ++i) {
        const CSimRecording::Picture picture = m_sim.PictureAt(i);
        const SimDateTime t = SimDateTime::FromMs(picture.nTimeMs);
        const CCivilTime time {t.nYear, t.nMonth, t.nDay, t.nHour, t.nMinute, t.nSecond};
        if (time < start)
            continue;
        const bool bLast = !(time < end);
        // The stamp is built the way the simulator builds it and is parsed back through
        // CPictureStamp, so expected names come from the same code the store uses.
        std::uint8_t info[CPictureStamp::INFO_SIZE] = {};
        CSimPicture::MakeInfo(picture.nCamera, t, picture.nFrame, info);
        const auto stamp = CPictureStamp::FromInfo(info, sizeof info);
        // A stamp that does not parse adds no entry, but a last picture still stops the walk.
        if (stamp)
            pictures[stamp->RelativePath()] = m_sim.PictureJpeg(i);
        if (bLast)
            break;
    }
    return pictures;
}

std::map<std::string, std::string> BackupTest::StoredPictures(const std::string& strEventFolder)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> pictures;
    std::error_code error;
    // Errors end the walk without throwing, so a missing folder yields an empty map.
    for (auto it = fs::recursive_directory_iterator(strEventFolder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file())
            continue;
        const std::string strRelative = fs::relative(it->path(), strEventFolder).string();
        // The record of where the pictures came from is no picture.
        if (strRelative == CProvenance::FILE_NAME)
            continue;
        const bool bPicture = it->path().extension() == ".jpg";
        // Other files are not read; "?" makes a leftover file a mismatch against any real picture.
        pictures[strRelative] = bPicture ? ReadAll(it->path().string()) : std::string("?");
    }
    return pictures;
}

void BackupTest::ExpectSamePictures(const std::map<std::string, std::string>& actual,
                                    const std::map<std::string, std::string>& expected)
{
    std::vector<std::string> actualNames;
    std::vector<std::string> expectedNames;
    for (const auto& [strName, strBytes] : actual)
        actualNames.push_back(strName);
    for (const auto& [strName, strBytes] : expected)
        expectedNames.push_back(strName);
    // Names are compared first as ordered lists, so a failure shows both full name lists.
    EXPECT_EQ(actualNames, expectedNames);
    // Bytes are compared only for names present on both sides, and sizes are printed instead of
    // contents.
    for (const auto& [strName, strBytes] : expected) {
        const auto it = actual.find(strName);
        if (it != actual.end()) {
            EXPECT_TRUE(it->second == strBytes) << strName << ": " << it->second.size() << " bytes, "
                                                << strBytes.size() << " expected";
        }
    }
}

int BackupTest::CountUploads() const
{
    int nCount = 0;
    for (const SimTraceEntry& entry : m_sim.Trace()) {
        const std::string& str = entry.strBytes;
        // The size check keeps the reads at offsets 2 and 3 in range.
        if (entry.IsReceived() && str.size() >= 5 && str[2] == 'J' && str[3] == 'U')
            ++nCount;
    }
    return nCount;
}
