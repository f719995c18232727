// An event exported and checked with what a recipient has: the pictures byte
// for byte, each camera's video frames the very picture files in walk order
// with increasing times, sha256sum and openssl when the machine has them (the
// same facts through the project's own code always).
#include "exportfixture.h"

#include "export/bundleverifier.h"
#include "export/signingkey.h"
#include "fixtures/runprogram.h"
#include "store/provenance.h"
#include "store/storewalk.h"
#include "widgets/contactsheetpdf.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool OnPath(const char* pszProgram)
{
    return RunProgram({"/bin/sh", "-c", std::string("command -v ") + pszProgram}).nExit == 0;
}

QJsonObject ReadJson(const std::string& strPath)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(ReadAll(strPath))).object();
}

// Everything below a folder, relative, sorted; hidden entries included.
std::vector<std::string> Tree(const std::string& strFolder)
{
    std::vector<std::string> paths;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(strFolder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        paths.push_back(fs::relative(it->path(), strFolder).string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

class EventExportTest : public ExportTest {
protected:
    void SetUp() override
    {
        m_one = AddPictures(1, {2004, 1, 23, 10, 0, 0}, 5);
        m_three = AddPictures(3, {2004, 1, 23, 10, 0, 0}, 6, 3);
        // A picture file that is no JPEG and an empty one, named as pictures.
        m_strNoJpeg = m_strEvent + "/03/2004_01_23/10/00/05/2004012310000500.jpg";
        m_strEmpty = m_strEvent + "/03/2004_01_23/10/00/06/2004012310000600.jpg";
        fs::create_directories(fs::path(m_strNoJpeg).parent_path());
        fs::create_directories(fs::path(m_strEmpty).parent_path());
        WriteAll(m_strNoJpeg, "not a picture");
        WriteAll(m_strEmpty, "");
    }

    std::vector<std::string> m_one;
    std::vector<std::string> m_three;
    std::string m_strNoJpeg;
    std::string m_strEmpty;
    const std::string m_strOut = m_dir / "handover/Gate-evidence";
};

} // namespace

TEST_F(EventExportTest, BundleHoldsThePicturesVideosAndSheetAndChecks)
{
    ASSERT_EQ(Export(Request(m_strOut)), CEvidenceExport::State::Done);

    // The pictures, byte for byte, under their places in the event.
    std::vector<std::string> all = m_one;
    all.insert(all.end(), m_three.begin(), m_three.end());
    all.push_back(m_strNoJpeg);
    all.push_back(m_strEmpty);
    for (const std::string& strPicture : all) {
        const std::string strCopy = m_strOut + "/pictures/" + strPicture.substr(m_strEvent.size() + 1);
        EXPECT_EQ(ReadAll(strCopy), ReadAll(strPicture)) << strCopy;
    }

    // Each camera's video: its pictures' bytes in walk order, times that
    // increase (three pictures a second spread over it), a line per picture.
    const Video one = ReadVideo(m_strOut + "/camera-01.mkv");
    ASSERT_TRUE(one.bRead);
    ASSERT_EQ(one.frames.size(), m_one.size());
    for (std::size_t i = 0; i < m_one.size(); ++i) {
        EXPECT_EQ(one.frames[i].strBytes, ReadAll(m_one[i])) << i;
        EXPECT_EQ(one.frames[i].nPtsMs, static_cast<long long>(i) * 1000);
    }
    EXPECT_EQ(one.subtitles.size(), m_one.size());
    EXPECT_EQ(one.subtitles[2].strBytes, "2004-01-23 10:00:02  frame 00");
    EXPECT_EQ(one.nWidth, 720);
    EXPECT_EQ(one.nHeight, 248);
    EXPECT_EQ(one.tags.at("EVENT"), "Gate");
    EXPECT_EQ(one.tags.at("CAMERA"), "01");
    EXPECT_EQ(one.tags.at("FIRST_RECORDING"), "2004-01-23 10:00:00");
    EXPECT_EQ(one.tags.at("LAST_RECORDING"), "2004-01-23 10:00:04");

    const Video three = ReadVideo(m_strOut + "/camera-03.mkv");
    ASSERT_EQ(three.frames.size(), m_three.size()); // the two that are no pictures stay out
    const std::vector<long long> times {0, 333, 666, 1000, 1333, 1666};
    for (std::size_t i = 0; i < m_three.size(); ++i) {
        EXPECT_EQ(three.frames[i].strBytes, ReadAll(m_three[i])) << i;
        EXPECT_EQ(three.frames[i].nPtsMs, times[i]) << i;
    }
    EXPECT_EQ(three.subtitles[4].strBytes, "2004-01-23 10:00:01  frame 01");

    // What is known of the event, and what stayed out of the videos.
    const QJsonObject event = ReadJson(m_strOut + "/event.json");
    EXPECT_EQ(event["event"].toString(), QString("Gate"));
    EXPECT_EQ(event["pictures"].toInt(), 13);
    const QJsonArray cameras = event["cameras"].toArray();
    ASSERT_EQ(cameras.size(), 2);
    EXPECT_EQ(cameras[1].toObject()["pictures"].toInt(), 8);
    EXPECT_EQ(cameras[1].toObject()["video_frames"].toInt(), 6);
    EXPECT_EQ(cameras[1].toObject()["last"].toString(), QString("2004-01-23 10:00:06"));
    const QJsonArray out = event["not_in_video"].toArray();
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0].toObject()["reason"].toString(), QString("the picture file is no JPEG picture"));
    EXPECT_EQ(out[1].toObject()["reason"].toString(), QString("the picture file is empty"));
    EXPECT_TRUE(event["provenance"].isNull());
    EXPECT_FALSE(event["provenance_note"].toString().isEmpty());
    EXPECT_EQ(event["exported_by"].toString(), QString("tester@here"));

    // The sheet is a PDF of two pages, one per camera.
    EXPECT_EQ(ReadAll(m_strOut + "/contact-sheet.pdf").substr(0, 5), "%PDF-");

    // Checked with the project's own code, and with the recipient's tools.
    const CBundleVerifier::Result result = CBundleVerifier::Verify(m_strOut);
    EXPECT_TRUE(result.Holds());
    EXPECT_EQ(result.nChecked, 13u + 4u); // the pictures, two videos, the sheet, event.json
    EXPECT_TRUE(CSigningKey::Verify(ReadAll(m_strOut + "/signing-key.pem"), ReadAll(m_strOut + "/SHA256SUMS"),
                                    ReadAll(m_strOut + "/SHA256SUMS.sig")));
    if (OnPath("sha256sum")) {
        const RunResult r = RunProgram({"/bin/sh", "-c", "cd '" + m_strOut + "' && sha256sum -c --quiet SHA256SUMS"});
        EXPECT_EQ(r.nExit, 0) << r.strOut << r.strErr;
    }
    if (OnPath("openssl")) {
        const RunResult r = RunProgram({"/bin/sh", "-c",
                                        "cd '" + m_strOut + "' && openssl pkeyutl -verify -pubin -inkey signing-key.pem"
                                                            " -rawin -in SHA256SUMS -sigfile SHA256SUMS.sig"});
        EXPECT_EQ(r.nExit, 0) << r.strOut << r.strErr;
    }
    // Nothing is left beside the bundle.
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(m_dir / "handover"))
        beside.push_back(entry.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string> {"Gate-evidence"});
}

TEST_F(EventExportTest, ACameraAndATimeRangeNarrowTheBundle)
{
    CEvidenceExport::Request request = Request(m_strOut);
    request.nCamera = 3;
    request.strFrom = "20040123100001";
    request.strTo = "20040123100005";
    ASSERT_EQ(Export(request), CEvidenceExport::State::Done);
    EXPECT_FALSE(fs::exists(m_strOut + "/camera-01.mkv"));
    const Video three = ReadVideo(m_strOut + "/camera-03.mkv");
    ASSERT_EQ(three.frames.size(), 3u); // the three pictures of 10:00:01
    EXPECT_EQ(three.frames[0].strBytes, ReadAll(m_three[3]));
    EXPECT_EQ(three.frames[0].nPtsMs, 0);
    const QJsonObject event = ReadJson(m_strOut + "/event.json");
    EXPECT_EQ(event["pictures"].toInt(), 4); // and the file of 10:00:05 that is no picture
    EXPECT_EQ(event["selection"].toObject()["camera"].toInt(), 3);
    EXPECT_TRUE(CBundleVerifier::Verify(m_strOut).Holds());
}

// What the save recorded beside the event goes into event.json as it is.
TEST_F(EventExportTest, TheProvenanceRecordIsCarriedOver)
{
    CProvenance record;
    record.strRecorderName = "Demo DVR";
    record.strRecorderAddress = "192.168.0.10";
    record.nRecorderPort = 8001;
    record.strRecorderClock = "2004-01-23 10:05:00";
    record.strPcClock = "2004-01-23T10:05:07+09:00";
    record.strMode = "backup";
    record.strFrom = "2004-01-23 10:00";
    record.strTo = "2004-01-23 10:05";
    record.strProgram = "VX2200NET 1.10";
    ASSERT_TRUE(record.Write(m_strEvent));
    ASSERT_EQ(Export(Request(m_strOut)), CEvidenceExport::State::Done);
    const QJsonObject provenance = ReadJson(m_strOut + "/event.json")["provenance"].toObject();
    EXPECT_EQ(provenance["recorder"].toObject()["name"].toString(), QString("Demo DVR"));
    EXPECT_EQ(provenance["recorder_clock"].toString(), QString("2004-01-23 10:05:00"));
    EXPECT_EQ(provenance["pc_clock"].toString(), QString("2004-01-23T10:05:07+09:00"));
    // The record is no picture: the walk, and so the bundle's pictures, never see it.
    EXPECT_FALSE(fs::exists(m_strOut + "/pictures/" + CProvenance::FILE_NAME));
}

// Cancelled, failed or never finished: nothing that checks is left, and the
// hidden folder goes too.
TEST_F(EventExportTest, AnInterruptedExportLeavesNothing)
{
    {
        CContactSheetPdf sheet;
        CEvidenceExport exporter(Request(m_strOut), &sheet);
        ASSERT_TRUE(exporter.Start());
        ASSERT_TRUE(exporter.Step(2));
        EXPECT_FALSE(Tree(m_dir / "handover").empty()); // the hidden folder, under way
        exporter.Cancel();
        EXPECT_EQ(exporter.GetState(), CEvidenceExport::State::Cancelled);
        EXPECT_TRUE(Tree(m_dir / "handover").empty());
    }
    {
        CContactSheetPdf sheet;
        CEvidenceExport exporter(Request(m_strOut), &sheet);
        ASSERT_TRUE(exporter.Start());
        exporter.Step(5);
    } // gone with the object
    EXPECT_TRUE(Tree(m_dir / "handover").empty());

    // A disk that fills: the write of a picture fails, the export fails and
    // leaves nothing. Played in a child with a file size limit.
    const pid_t nChild = ::fork();
    ASSERT_GE(nChild, 0);
    if (nChild == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit {20000, 20000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        CEvidenceExport exporter(Request(m_strOut), nullptr);
        bool bMore = exporter.Start();
        while (bMore)
            bMore = exporter.Step();
        const bool bFailedClean = exporter.GetState() == CEvidenceExport::State::Failed
                               && exporter.GetFault() == CEvidenceExport::Fault::Write && Tree(m_dir / "handover").empty();
        ::_exit(bFailedClean ? 0 : 1);
    }
    int nStatus = 0;
    ASSERT_EQ(::waitpid(nChild, &nStatus, 0), nChild);
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
}

TEST_F(EventExportTest, BadDestinationsAreRefusedBeforeAnythingIsWritten)
{
    fs::create_directories(m_strOut);
    CEvidenceExport exists(Request(m_strOut), nullptr);
    EXPECT_FALSE(exists.Start());
    EXPECT_EQ(exists.GetFault(), CEvidenceExport::Fault::Write);
    EXPECT_TRUE(fs::is_empty(m_strOut));

    CEvidenceExport inside(Request(m_strEvent + "/01/bundle"), nullptr);
    EXPECT_FALSE(inside.Start());
    EXPECT_EQ(inside.GetFault(), CEvidenceExport::Fault::Inside);
    CEvidenceExport::Request none = Request(m_dir / "none");
    none.strFrom = "20100101000000";
    CEvidenceExport empty(none, nullptr);
    EXPECT_FALSE(empty.Start());
    EXPECT_EQ(empty.GetFault(), CEvidenceExport::Fault::NoPictures);
    EXPECT_FALSE(fs::exists(m_dir / "none"));
}
