#include "remotefixture.h"

#include "link/commandtable.h"
#include "link/settingsimage.h"
#include "link/vx2200ctrl.h"
#include "platform/fileutil.h"
#include "remote/menusetting.h"
#include "settings/settingshistory.h"
#include "settings/settingtexts.h"
#include "sim/simfault.h"

#include <QPushButton>

#include <algorithm>


namespace {

using Codes = std::vector<std::string>;

std::int32_t Field(const std::string& strFile, std::size_t nOffset)
{
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i)
        n = (n << 8) | static_cast<std::uint8_t>(strFile.at(nOffset + static_cast<std::size_t>(i)));
    return static_cast<std::int32_t>(n);
}

// The write-all sequence: the 33 settings in the transfer order, then the ten programs.
Codes WriteAllCodes()
{
    Codes codes;
    for (const int k : CVX2200Ctrl::TransferOrder())
        codes.push_back("MS" + std::string(CCommandTable::MenuSuffix(k)));
    codes.insert(codes.end(), TimerProgram::PROGRAM_COUNT, "MSTM");
    return codes;
}

// The read-all sequence that comes before an upload.
Codes ReadAllCodes()
{
    Codes codes;
    for (const int k : CVX2200Ctrl::TransferOrder())
        codes.push_back("MV" + std::string(CCommandTable::MenuSuffix(k)));
    codes.insert(codes.end(), TimerProgram::PROGRAM_COUNT, "MVTM");
    return codes;
}

Codes Joined(Codes first, const Codes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Codes Without(const Codes& codes, const std::string& strCode)
{
    Codes result;
    for (const std::string& str : codes)
        if (str != strCode)
            result.push_back(str);
    return result;
}

} // namespace

class SettingsFileTest : public RemoteTest {
protected:
    // A valid settings file with the recorder's factory values.
    std::string FactoryFile()
    {
        CSettingsImage image;
        EXPECT_EQ(m_pApp->GetCtrl()->ReadAllSettings(image), 0);
        m_sim.ClearTrace();
        return image.Encode();
    }
    std::vector<int> ConfirmModes() const { return m_prompter.ConfirmModes(); }
};

TEST_F(SettingsFileTest, DownloadWritesTheWholeImageWhereTheSaveDialogSays)
{
    m_sim.SetSetting(SET_PM, 2);
    m_sim.SetSetting(SET_TC, 1);
    m_prompter.AnswerFile(m_dir / "mine"); // typed without an extension
    Click(CControlDlg::IDC_DOWNLOAD);
    ASSERT_EQ(m_prompter.Asks().size(), 1u);
    const CPrompter::FileRequest& request = m_prompter.Asks()[0].file;
    EXPECT_TRUE(request.bSave);
    EXPECT_EQ(request.strFolder, m_pApp->GetDataDir());
    EXPECT_EQ(request.strName, "vx2200setting");
    EXPECT_EQ(request.filters, (std::vector<std::string> {"VXS files (*.vxs)", "ALL files (*)"}));

    const std::string strFile = ReadAll(m_dir / "mine.vxs");
    ASSERT_EQ(strFile.size(), 692u);
    EXPECT_EQ(Field(strFile, 0), 2);   // PM
    EXPECT_EQ(Field(strFile, 128), 1); // TC
    EXPECT_EQ(Field(strFile, 132), 0); // program 1's number minus one
    EXPECT_EQ(Field(strFile, 132 + 56 + 4), 2); // program 2 is weekly
    EXPECT_EQ(Field(strFile, 132 + 5 * 56 + 8), -1); // a cancelled program's 0xFF
    const Codes codes = ReceivedCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "MVTM"), 10);
    EXPECT_EQ(std::count_if(codes.begin(), codes.end(), [](const std::string& s) { return s[0] == 'B'; }), 0);
    // The recorder's history keeps the same bytes.
    const std::vector<std::string> copies = CSettingsHistory(m_pApp->GetDataDir(), m_pApp->GetEntryName(0),
                                                             m_pApp->GetEntryIP(0), m_pApp->GetEntryPort(0)).List();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(copies[0].find("-download.vxs"), std::string::npos);
    EXPECT_EQ(ReadAll(copies[0]), strFile);
}

TEST_F(SettingsFileTest, AFailedDownloadLeavesAnEarlierFileAsItWas)
{
    WriteAll(m_dir / "old.vxs", "earlier");
    // A timer program that cannot be read: nothing is written, nothing said.
    m_sim.SetFault("MVTM", SimFault::Refuse, 1, 4);
    m_prompter.AnswerFile(m_dir / "old.vxs");
    m_prompter.Answer(IDYES); // replace it
    Click(CControlDlg::IDC_DOWNLOAD);
    EXPECT_EQ(ReadAll(m_dir / "old.vxs"), "earlier");
    EXPECT_EQ(m_prompter.Asks().size(), 2u); // the dialog and the replace question
    m_prompter.Clear();

    // A file that cannot be created: a folder that is not there.
    m_prompter.AnswerFile(m_dir / "gone/new.vxs");
    Click(CControlDlg::IDC_DOWNLOAD);
    ASSERT_EQ(m_prompter.Asks().size(), 2u);
    EXPECT_EQ(m_prompter.Asks()[1].strText, "File is not exist.(CControlDlg Warning)");
    EXPECT_EQ(m_prompter.Asks()[1].icon, MessageIcon::Error);
    EXPECT_FALSE(PathExists(m_dir / "gone"));
}

TEST_F(SettingsFileTest, UploadTakesOnlyNamesEndingInVxsAndFilesOfExactly692Bytes)
{
    SetStatus({0, 0, 0, 0});
    const std::string strFile = FactoryFile();
    struct Case {
        std::string strName;
        std::string strBytes;
        bool bTaken;
    };
    const Case cases[] = {
        {"a.VXS", strFile, true},
        {"plainvxs", strFile, true},
        {"a.vxs.bak", strFile, false},
        {"short.vxs", strFile.substr(0, 691), false},
        {"long.vxs", strFile + "x", false},
    };
    for (const Case& c : cases) {
        WriteAll(m_dir / c.strName, c.strBytes);
        m_prompter.Clear();
        m_sim.ClearTrace();
        m_prompter.AnswerFile(m_dir / c.strName);
        m_prompter.AnswerReview(std::vector<int> {});
        Click(CControlDlg::IDC_UPLOAD);
        if (c.bTaken) {
            EXPECT_EQ(ReceivedCodes(), Joined(ReadAllCodes(), WriteAllCodes())) << c.strName;
            EXPECT_EQ(ConfirmModes(), std::vector<int> {4}) << c.strName;
        } else {
            EXPECT_TRUE(ReceivedCodes().empty()) << c.strName;
            ASSERT_EQ(m_prompter.Asks().size(), 2u) << c.strName;
            EXPECT_EQ(m_prompter.Asks()[1].strText, "Not a valid setting file.");
            EXPECT_EQ(m_prompter.Asks()[1].icon, MessageIcon::Warning);
        }
    }
}

TEST_F(SettingsFileTest, UploadWithTheRecorderOffAsksNothingAndSendsEachValueWithItsOwnCommand)
{
    SetStatus({0, 0, 0, 0});
    std::string strFile = FactoryFile();
    CSettingsImage image;
    ASSERT_TRUE(image.Decode(strFile));
    image.SetValue(SET_VW, 0);
    image.SetValue(SET_VR, 1);
    image.Program(7)[TimerProgram::MODE] = 1;
    image.Program(7)[TimerProgram::MONTH] = 6;
    image.Program(7)[TimerProgram::DAY] = 1;
    for (int f = TimerProgram::WEEKDAYS; f < TimerProgram::FIELD_COUNT; ++f)
        image.Program(7)[f] = f == TimerProgram::WEEKDAYS ? 0 : 1;
    WriteAll(m_dir / "set.vxs", image.Encode());
    m_prompter.AnswerFile(m_dir / "set.vxs");
    m_prompter.AnswerReview(std::vector<int> {});
    bool bMenuDisabledAtTheNotice = false;
    m_prompter.m_fnOnAsk = [&](const CScriptedPrompter::Asked& asked) {
        if (asked.kind == CScriptedPrompter::Asked::Kind::Confirm && asked.nMode == 4)
            bMenuDisabledAtTheNotice = !Page().GetMenuButton()->isEnabled();
    };
    Click(CControlDlg::IDC_UPLOAD);
    EXPECT_EQ(ConfirmModes(), std::vector<int> {4});
    EXPECT_EQ(ReceivedCodes(), Joined(ReadAllCodes(), WriteAllCodes())); // no status query, no power key
    EXPECT_EQ(Parameters("MSVW"), std::vector<std::string> {Byte(0)});
    EXPECT_EQ(Parameters("MSVR"), std::vector<std::string> {Byte(1)});
    EXPECT_EQ(m_sim.GetSetting(SET_VW), 0);
    EXPECT_EQ(m_sim.GetSetting(SET_VR), 1);
    EXPECT_EQ(m_sim.GetTimerProgram(7)[TimerProgram::MONTH], 6);
    EXPECT_EQ(m_waits.Waits(), std::vector<int> {2000});
    EXPECT_TRUE(bMenuDisabledAtTheNotice);
    EXPECT_TRUE(Page().GetMenuButton()->isEnabled());
}

TEST_F(SettingsFileTest, UploadSwitchesARecordingRecorderOffAndOnAgainAroundIt)
{
    const std::string strFile = FactoryFile();
    WriteAll(m_dir / "set.vxs", strFile);
    SetStatus({1, 0, 1, 0});
    m_prompter.Answer(1); // switch it off
    m_prompter.AnswerFile(m_dir / "set.vxs");
    m_prompter.AnswerReview(std::vector<int> {});
    Click(CControlDlg::IDC_UPLOAD);
    EXPECT_EQ(ConfirmModes(), (std::vector<int> {3, 4}));
    Codes expected = Joined(ReadAllCodes(), {"BTQT", "BTRS", "BTQT", "BTPF"});
    const Codes writes = WriteAllCodes();
    expected.insert(expected.end(), writes.begin(), writes.end());
    expected.insert(expected.end(), {"BTQT", "BTQT", "BTPO"});
    EXPECT_EQ(ReceivedCodes(), expected);
    EXPECT_EQ(m_waits.Waits(), (std::vector<int> {500, 2000, 5000}));
    EXPECT_EQ(m_sim.GetStatus()[0], 1);
}

// Cancelled at the file dialog or at the review: the recorder was never
// switched off, and nothing is written.
TEST_F(SettingsFileTest, UploadCancelledBeforeTheReviewEndsLeavesTheRecorderAsItWas)
{
    WriteAll(m_dir / "set.vxs", FactoryFile());
    SetStatus({1, 0, 1, 0});
    Click(CControlDlg::IDC_UPLOAD); // the file dialog cancelled
    EXPECT_TRUE(ReceivedCodes().empty());
    m_prompter.AnswerFile(m_dir / "set.vxs");
    m_prompter.AnswerReview(std::nullopt); // the review cancelled
    Click(CControlDlg::IDC_UPLOAD);
    EXPECT_EQ(ReceivedCodes(), ReadAllCodes());
    EXPECT_TRUE(ConfirmModes().empty());
    EXPECT_EQ(m_sim.GetStatus()[0], 1);
}

// The review names each difference as the pages do, page by page; an
// unticked page's settings stay on the recorder; the history keeps what was
// there before and what went up.
TEST_F(SettingsFileTest, UploadShowsTheDifferencesAndSendsOnlyTheTickedPages)
{
    SetStatus({0, 0, 0, 0});
    CSettingsImage image;
    ASSERT_TRUE(image.Decode(FactoryFile()));
    const int nQuality = m_sim.GetSetting(SET_RQ);
    const int nBaud = m_sim.GetSetting(SET_TR);
    image.SetValue(SET_RQ, (nQuality + 1) % 5);
    image.SetValue(SET_TR, (nBaud + 1) % 3);
    image.Program(4)[TimerProgram::MODE] = 2;
    image.Program(4)[TimerProgram::WEEKDAYS] = 0x0A; // Monday and Wednesday
    for (auto [f, n] : {std::pair {TimerProgram::START_HOUR, 9}, {TimerProgram::START_MINUTE, 0},
                        {TimerProgram::END_HOUR, 17}, {TimerProgram::END_MINUTE, 30}, {TimerProgram::QUALITY, 2},
                        {TimerProgram::AUDIO, 1}, {TimerProgram::INTERVAL, 1}, {TimerProgram::REC_PATTERN, 0},
                        {TimerProgram::MOTION_PATTERN, 0}})
        image.Program(4)[f] = n;
    WriteAll(m_dir / "set.vxs", image.Encode());
    m_prompter.AnswerFile(m_dir / "set.vxs");
    m_prompter.AnswerReview(std::vector<int> {7}); // untick Communication Setup
    Click(CControlDlg::IDC_UPLOAD);
    const auto review = std::find_if(m_prompter.Asks().begin(), m_prompter.Asks().end(), [](const auto& asked) {
        return asked.kind == CScriptedPrompter::Asked::Kind::Review;
    });
    ASSERT_NE(review, m_prompter.Asks().end());
    const auto& pages = review->review.pages;
    ASSERT_EQ(pages.size(), 8u);
    EXPECT_EQ(pages[3].strCaption, "Recording");
    EXPECT_EQ(pages[3].lines, (std::vector<std::string> {
                                  "PICTURE QUALITY: " + CSettingTexts::ValueText(SET_RQ, nQuality, Language::English)
                                  + " -> " + CSettingTexts::ValueText(SET_RQ, (nQuality + 1) % 5, Language::English)}));
    EXPECT_EQ(pages[4].lines, std::vector<std::string> {"5: (none) -> -M-W--- 09:00~17:30 LEVEL 3 ON 1/30 1 1"});
    EXPECT_EQ(pages[7].lines.size(), 1u);
    EXPECT_TRUE(pages[0].lines.empty());
    EXPECT_FALSE(review->review.bNoDifference);
    // The ticked pages went up, the unticked one did not.
    EXPECT_EQ(m_sim.GetSetting(SET_RQ), (nQuality + 1) % 5);
    EXPECT_EQ(m_sim.GetSetting(SET_TR), nBaud);
    EXPECT_EQ(m_sim.GetTimerProgram(4)[TimerProgram::WEEKDAYS], 0x0A);
    EXPECT_TRUE(Parameters("MSTR").empty());
    // The history: what was there before, and what is there now.
    const std::vector<std::string> copies = CSettingsHistory(m_pApp->GetDataDir(), m_pApp->GetEntryName(0),
                                                             m_pApp->GetEntryIP(0), m_pApp->GetEntryPort(0)).List();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0].find("-before-upload.vxs"), std::string::npos);
    EXPECT_NE(copies[1].find("-upload.vxs"), std::string::npos);
    CSettingsImage before;
    CSettingsImage after;
    ASSERT_TRUE(before.Decode(ReadAll(copies[0])));
    ASSERT_TRUE(after.Decode(ReadAll(copies[1])));
    EXPECT_EQ(before.GetValue(SET_RQ), nQuality);
    EXPECT_EQ(after.GetValue(SET_RQ), (nQuality + 1) % 5);
    EXPECT_EQ(after.GetValue(SET_TR), nBaud);
}

// No difference: the review says so; a file with values the pages do not
// offer asks a second time, and a no there sends nothing; a recorder whose
// settings cannot be read gets nothing, and is never switched off.
TEST_F(SettingsFileTest, UploadRefusalsBeforeAnythingIsSwitchedOff)
{
    SetStatus({1, 0, 0, 0});
    const std::string strFactory = FactoryFile();
    WriteAll(m_dir / "same.vxs", strFactory);
    m_prompter.AnswerFile(m_dir / "same.vxs");
    Click(CControlDlg::IDC_UPLOAD); // review unscripted: cancelled
    ASSERT_EQ(m_prompter.Asks().size(), 2u);
    EXPECT_TRUE(m_prompter.Asks()[1].review.bNoDifference);

    CSettingsImage odd;
    ASSERT_TRUE(odd.Decode(strFactory));
    odd.SetValue(SET_RQ, 256);
    WriteAll(m_dir / "odd.vxs", odd.Encode());
    m_prompter.Clear();
    m_sim.ClearTrace();
    m_prompter.AnswerFile(m_dir / "odd.vxs");
    m_prompter.AnswerReview(std::vector<int> {});
    m_prompter.Answer(IDNO);
    Click(CControlDlg::IDC_UPLOAD);
    ASSERT_EQ(m_prompter.Asks().size(), 3u);
    EXPECT_NE(m_prompter.Asks()[2].strText.find("Recording / PICTURE QUALITY: 256"), std::string::npos)
        << m_prompter.Asks()[2].strText;
    EXPECT_EQ(ReceivedCodes(), ReadAllCodes());

    // With its page unticked the odd value is not asked about: the next
    // question is the power one (left unanswered here, so nothing is sent).
    m_prompter.Clear();
    m_sim.ClearTrace();
    m_prompter.AnswerFile(m_dir / "odd.vxs");
    m_prompter.AnswerReview(std::vector<int> {3}); // Recording
    Click(CControlDlg::IDC_UPLOAD);
    ASSERT_EQ(m_prompter.Asks().size(), 3u);
    EXPECT_EQ(m_prompter.Asks()[2].strText.find("PICTURE QUALITY"), std::string::npos) << m_prompter.Asks()[2].strText;
    EXPECT_EQ(ReceivedCodes(), ReadAllCodes());

    m_prompter.Clear();
    m_sim.ClearTrace();
    m_sim.SetFault("MVTM", SimFault::Refuse);
    m_prompter.AnswerFile(m_dir / "same.vxs");
    Click(CControlDlg::IDC_UPLOAD);
    ASSERT_EQ(m_prompter.Asks().size(), 2u);
    EXPECT_EQ(m_prompter.Asks()[1].strText, "The recorder's settings could not be read: nothing was uploaded.");
    EXPECT_EQ(ReceivedCodes(), Joined(Without(ReadAllCodes(), "MVTM"), {"MVTM"})); // the read ends at the refusal
    EXPECT_EQ(m_sim.GetStatus()[0], 1);

    // The recorder's settings cannot be kept (a file stands where the history
    // goes): told after the power question, nothing is switched off or sent.
    m_prompter.Clear();
    m_sim.ClearTrace();
    m_sim.ClearFaults();
    const std::string strHistory = m_pApp->GetDataDir() + CSettingsHistory::FOLDER;
    WriteAll(strHistory, "not a folder");
    CSettingsImage other;
    ASSERT_TRUE(other.Decode(strFactory));
    other.SetValue(SET_RQ, (other.GetValue(SET_RQ) + 1) % 5);
    WriteAll(m_dir / "other.vxs", other.Encode());
    m_prompter.AnswerFile(m_dir / "other.vxs");
    m_prompter.AnswerReview(std::vector<int> {});
    m_prompter.Answer(1); // switch it off
    Click(CControlDlg::IDC_UPLOAD);
    ASSERT_EQ(m_prompter.Asks().size(), 4u);
    EXPECT_EQ(ConfirmModes(), std::vector<int> {3});
    EXPECT_EQ(m_prompter.Asks()[3].strText, "The recorder's settings could not be kept in the settings history ("
                                                + strHistory + "/" + CSettingsHistory::FolderName(m_pApp->GetEntryName(0),
                                                    m_pApp->GetEntryIP(0), m_pApp->GetEntryPort(0))
                                                + "): nothing was uploaded.");
    EXPECT_EQ(ReceivedCodes(), ReadAllCodes());
    EXPECT_EQ(m_sim.GetStatus()[0], 1);
}
