// The DVR Remote page's settings files: Download reads every setting and timer
// program of the recorder into a 692-byte file; Upload writes a file's settings
// to the recorder, which has to be off for that (the page switches it off and
// on again around the upload when it was on). Before anything is switched
// off, Upload reads the recorder's settings and shows what the file would
// change, page by page; the operator may leave pages out. Every Download,
// every Upload and the reading before it leave a dated copy in the
// recorder's settings history.
#include "remote/controldlg.h"

#include "app/vx2200net.h"
#include "link/settingsimage.h"
#include "link/vx2200ctrl.h"
#include "platform/fileutil.h"
#include "platform/prompter.h"
#include "platform/stringtable.h"
#include "platform/waiter.h"
#include "settings/pageselection.h"
#include "settings/settingsdiff.h"
#include "settings/settingshistory.h"
#include "settings/settingtexts.h"
#include "widgets/fileselectdlg.h"
#include "widgets/waitcursor.h"

#include <QPushButton>

#include <algorithm>
#include <cctype>

namespace {

constexpr int MODE_POWER_OFF_FOR_UPLOAD = 3; // "Switch off power to upload setting data to DVR. OK?"
constexpr int MODE_SETTINGS_COMPLETE = 4;
constexpr int IDS_NOT_SETTING_FILE = 299;     // "Not a valid setting file."
constexpr int IDS_FILE_NOT_EXIST = 308;       // "File is not exist."
constexpr int UPLOAD_WAIT_MS = 2000;
constexpr int IDS_NOT_READ = 2010;     // "The recorder's settings could not be read: nothing was uploaded."
constexpr int IDS_OUT_OF_LIST = 2011;  // "The file holds values ... Upload them all the same?"
constexpr int IDS_NOT_KEPT = 2012;     // "The recorder's settings could not be kept in ... nothing was uploaded."
const char* const DEFAULT_NAME = "vx2200setting";
const char* const EXTENSION = "vxs";
const char* const FILTER_TEXT = "VXS files (*.vxs)\x01*.vxs\x01"
                                "ALL files (*.*)\x01*.*\x01\x01";
const char* const MESSAGE_CAPTION = "VX2200NET";

std::string FileWarning()
{
    return std::string(CStringTable::Load(IDS_FILE_NOT_EXIST)) + "(CControlDlg Warning)";
}

// The last three characters of the path, in lower case, are "vxs".
bool EndsInVxs(const std::string& strPath)
{
    if (strPath.size() < 3)
        return false;
    std::string strEnd = strPath.substr(strPath.size() - 3);
    std::transform(strEnd.begin(), strEnd.end(), strEnd.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return strEnd == EXTENSION;
}

void Message(const std::string& strText, MessageIcon icon)
{
    GetPrompter().MessageBox(strText, MESSAGE_CAPTION, icon, MessageButtons::Ok);
}

// What uploading file over the recorder's current settings changes, page by
// page.
CPrompter::UploadReview Review(const CSettingsImage& current, const CSettingsImage& file)
{
    CPrompter::UploadReview review;
    for (int nPage = 0; nPage < CSettingTexts::PAGE_COUNT; ++nPage)
        review.pages.push_back({CSettingTexts::PageCaption(nPage, CStringTable::CurrentLanguage()), {}, true});
    const auto differences = CSettingsDiff::Compare(current, file, CStringTable::CurrentLanguage());
    for (const CSettingDifference& d : differences)
        review.pages[static_cast<std::size_t>(d.nPage)].lines.push_back(d.strSetting + ": " + d.strFrom + " -> " + d.strTo);
    review.bNoDifference = differences.empty();
    return review;
}

// A file whose values are outside what the pages offer is uploaded only when
// the operator says so a second time.
bool OutOfListAccepted(const CSettingsImage& file, const CPageSelection& selection)
{
    const std::vector<std::string> out = CSettingsDiff::OutOfList(file, CStringTable::CurrentLanguage(), selection);
    if (out.empty())
        return true;
    std::string strList;
    for (const std::string& strLine : out)
        strList += "\n" + strLine;
    return GetPrompter().MessageBox(CStringTable::Format(IDS_OUT_OF_LIST, {strList}), MESSAGE_CAPTION,
                                    MessageIcon::Warning, MessageButtons::YesNo)
        == IDYES;
}

// The pages the operator left ticked.
CPageSelection Ticked(const CPrompter::UploadReview& review)
{
    CPageSelection selection;
    for (std::size_t nPage = 0; nPage < review.pages.size(); ++nPage)
        selection.Choose(static_cast<int>(nPage), review.pages[nPage].bUpload);
    return selection;
}

} // namespace

void CControlDlg::OnDownload()
{
    const std::string strFilter = CFileSelectDlg::FilterFromText(FILTER_TEXT);
    CFileSelectDlg dlg(false, m_pApp ? m_pApp->GetDataDir() : std::string(), DEFAULT_NAME, strFilter, EXTENSION);
    if (dlg.DoModal() != 1 || !m_pCtrl)
        return;
    CWaitCursor cursor;
    CSettingsImage image;
    if (m_pCtrl->ReadAllSettings(image) != CVX2200Ctrl::STATUS_OK)
        return; // a timer program could not be read: no file
    History().Keep(image, CSettingsHistory::Kind::Download);
    // The whole file or nothing: an earlier file of that name survives a failure.
    if (!WriteFileAtomically(dlg.GetPathName(), image.Encode()))
        Message(FileWarning(), MessageIcon::Error);
}

CSettingsHistory CControlDlg::History() const
{
    const int nEntry = m_pApp ? m_pApp->GetConnected() : -1;
    return CSettingsHistory(m_pApp ? m_pApp->GetDataDir() : std::string(), m_pApp ? m_pApp->GetEntryName(nEntry) : "",
                            m_pApp ? m_pApp->GetEntryIP(nEntry) : "", m_pApp ? m_pApp->GetEntryPort(nEntry) : 0);
}

void CControlDlg::OnUpload()
{
    // The file, then what it would change: nothing is switched off before the
    // operator has seen the differences and said to go on.
    CSettingsImage image;
    if (!ChooseUploadFile(image) || !m_pCtrl)
        return;
    CSettingsImage current;
    {
        CWaitCursor cursor;
        if (m_pCtrl->ReadAllSettings(current) != CVX2200Ctrl::STATUS_OK) {
            Message(std::string(CStringTable::Load(IDS_NOT_READ)), MessageIcon::Warning);
            return;
        }
    }
    CPrompter::UploadReview review = Review(current, image);
    if (!GetPrompter().ReviewUpload(review))
        return;
    const CPageSelection selection = Ticked(review);
    if (!selection.Any() || !OutOfListAccepted(image, selection))
        return;
    const int s0 = m_nStatus[0];
    const bool bSwitchOff = s0 == 1 || s0 == 2;
    if (bSwitchOff && !GetPrompter().Confirm(MODE_POWER_OFF_FOR_UPLOAD))
        return;
    // What the recorder holds is kept before anything changes it, or nothing goes.
    CSettingsHistory history = History();
    if (history.Keep(current, CSettingsHistory::Kind::BeforeUpload).empty()) {
        Message(CStringTable::Format(IDS_NOT_KEPT, {history.Folder()}), MessageIcon::Warning);
        return;
    }
    if (bSwitchOff) {
        if (m_nStatus[2] == 1)
            RecordKey();
        PowerKey();
    }
    {
        CWaitCursor cursor;
        WaitMilliseconds(UPLOAD_WAIT_MS);
        m_btnMenu->setEnabled(false);
        // Every setting of a ticked page is sent whatever the recorder answers.
        m_pCtrl->WriteSettings(
            image, [&selection](int k) { return selection.Wants(k); }, selection.Programs());
    }
    history.Keep(selection.Merged(current, image), CSettingsHistory::Kind::Upload);
    GetPrompter().Confirm(MODE_SETTINGS_COMPLETE);
    RestorePower(bSwitchOff);
    m_btnMenu->setEnabled(true);
}

// The open dialog and the file: false (after telling the operator why) when
// none is chosen or the file is no settings file. A file that is not exactly
// 692 bytes is refused before anything is sent.
bool CControlDlg::ChooseUploadFile(CSettingsImage& image)
{
    const std::string strFilter = CFileSelectDlg::FilterFromText(FILTER_TEXT);
    CFileSelectDlg dlg(true, std::string(), std::string(), strFilter, std::string_view());
    if (dlg.DoModal() != 1)
        return false;
    CWaitCursor cursor;
    const std::string& strPath = dlg.GetPathName();
    if (!EndsInVxs(strPath)) {
        Message(std::string(CStringTable::Load(IDS_NOT_SETTING_FILE)), MessageIcon::Warning);
        return false;
    }
    const std::optional<std::string> bytes = ReadFileBytes(strPath, CSettingsImage::FILE_SIZE + 1);
    if (!bytes) {
        Message(FileWarning(), MessageIcon::Error);
        return false;
    }
    if (!image.Decode(*bytes)) {
        Message(std::string(CStringTable::Load(IDS_NOT_SETTING_FILE)), MessageIcon::Warning);
        return false;
    }
    return true;
}

// The recorder goes back on when this upload switched it off and it is off
// now. The status is asked afresh: the poll may not have seen it go off yet.
void CControlDlg::RestorePower(bool bSwitchedOff)
{
    if (!bSwitchedOff || !m_pCtrl)
        return;
    m_pCtrl->QueryStatus(m_nStatus);
    if (m_nStatus[0] == 0)
        PowerKey();
}
