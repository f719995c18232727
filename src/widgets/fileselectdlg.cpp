/*
 * Wraps the prompter's file chooser. The constructor strips the default extension of its dots and
 * turns Windows-style filter bytes into Qt filter labels. DoModal then asks through GetPrompter()
 * until the path is acceptable or the choice is cancelled. Open mode needs an existing regular
 * file; save mode takes a new path, or an existing one once replacing is confirmed. The accepted
 * path is kept for GetPathName.
 */
#include "widgets/fileselectdlg.h"

#include "platform/fileutil.h"
#include "platform/prompter.h"
#include "platform/stringtable.h"

#include <algorithm>
#include <sys/stat.h>

namespace {

constexpr std::size_t MAX_EXT = 3;
// Filter bytes beyond this count are dropped before parsing. A pair cut through the middle loses
// its pattern, and with it its label.
constexpr std::size_t MAX_FILTER = 520;

bool IsRegularFile(const std::string& strPath)
{
    struct stat st {};
    // stat follows symbolic links; a directory or a missing path gives false.
    return ::stat(strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Folder(const std::string& strPath)
{
    const std::size_t n = strPath.rfind('/');
    // The trailing slash is kept: "a/b/c.txt" gives "a/b/", and a name without a slash gives "".
    return n == std::string::npos ? std::string() : strPath.substr(0, n + 1);
}

std::string FileName(const std::string& strPath)
{
    const std::size_t n = strPath.rfind('/');
    return n == std::string::npos ? strPath : strPath.substr(n + 1);
}

} // namespace

CFileSelectDlg::CFileSelectDlg(bool bOpen, std::string strInitialFolder, std::string strName,
                               std::string_view strFilter, std::string_view strDefaultExt)
    : m_bOpen(bOpen), m_strFolder(std::move(strInitialFolder)), m_strName(std::move(strName))
{
    // For example, ".vxs" becomes "vxs" and "jpeg" becomes "jpe".
    for (const char ch : strDefaultExt) {
        if (ch != '.' && m_strDefaultExt.size() < MAX_EXT)
            m_strDefaultExt += ch;
    }
    ParseFilter(strFilter.substr(0, MAX_FILTER));
}

std::string CFileSelectDlg::FilterFromText(std::string_view strText)
{
    std::string strFilter(strText);
    // A 0x01 byte becomes the 0 byte that ParseFilter splits on.
    std::replace(strFilter.begin(), strFilter.end(), '\x01', '\0');
    return strFilter;
}

void CFileSelectDlg::ParseFilter(std::string_view strFilter)
{
    std::vector<std::string> texts;
    std::size_t nStart = 0;
    while (nStart < strFilter.size()) {
        // When no terminator follows, find gives npos and min turns that into the end, so the last
        // text still counts.
        const std::size_t nEnd = std::min(strFilter.find('\0', nStart), strFilter.size());
        // A filter that opens with a 0 byte yields no texts and so falls back to All Files.
        if (nEnd == nStart)
            break; // the empty text ends the list
        texts.emplace_back(strFilter.substr(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    // Texts are taken in label/pattern pairs; an odd final label has no pattern and is dropped.
    for (std::size_t i = 0; i + 1 < texts.size(); i += 2) {
        std::string strLabel = texts[i];
        const std::string& strPattern = texts[i + 1];
        const std::string strQtPattern = QtPattern(strPattern);
        // For example, "Pictures (*.jpg;*.jpeg)" with pattern "*.jpg;*.jpeg" becomes "Pictures
        // (*.jpg *.jpeg)", while "All Files" with "*.*" becomes "All Files (*)".
        const std::size_t nCarried = strLabel.find("(" + strPattern + ")");
        if (nCarried == std::string::npos)
            strLabel += " (" + strQtPattern + ")";
        else
            strLabel.replace(nCarried + 1, strPattern.size(), strQtPattern);
        m_filters.push_back(strLabel);
    }
    if (m_filters.empty())
        m_filters.push_back("All Files (*)");
}

// Windows patterns are separated by ';', Qt's by spaces; and "*.*", every file
// on Windows, would leave out the many Linux files without a dot: it is "*".
std::string CFileSelectDlg::QtPattern(std::string_view strPattern)
{
    std::string strOut;
    std::size_t nStart = 0;
    // Using <= also takes the piece after the last ';'. Empty pieces are skipped, so "*.a;;*.b;"
    // gives "*.a *.b".
    while (nStart <= strPattern.size()) {
        const std::size_t nEnd = std::min(strPattern.find(';', nStart), strPattern.size());
        const std::string_view strOne = strPattern.substr(nStart, nEnd - nStart);
        if (!strOne.empty()) {
            if (!strOut.empty())
                strOut += ' ';
            strOut += strOne == "*.*" ? std::string_view("*") : strOne;
        }
        nStart = nEnd + 1;
    }
    return strOut;
}

std::string CFileSelectDlg::WithDefaultExt(const std::string& strPath) const
{
    // Only the name part is checked for a dot, so "/home/a.b/report" still becomes
    // "/home/a.b/report.vxs".
    if (m_strDefaultExt.empty() || FileName(strPath).find('.') != std::string::npos)
        return strPath;
    return strPath + "." + m_strDefaultExt;
}

int CFileSelectDlg::DoModal()
{
    CPrompter::FileRequest request;
    request.bSave = !m_bOpen;
    request.strFolder = m_strFolder;
    request.strName = m_strName;
    request.filters = m_filters;
    for (;;) {
        const std::optional<std::string> chosen = GetPrompter().ChooseFile(request);
        // Both a cancelled chooser and an empty choice count as cancel.
        if (!chosen || chosen->empty())
            return 0;
        // The default extension is added only when saving; an open dialog takes the name as
        // chosen.
        const std::string strPath = m_bOpen ? *chosen : WithDefaultExt(*chosen);
        if (m_bOpen) {
            // A path that is not a regular file falls through and the chooser opens again.
            if (IsRegularFile(strPath)) {
                m_strPath = strPath;
                return 1;
            }
        } else {
            if (!PathExists(strPath)) {
                m_strPath = strPath;
                return 1;
            }
            const std::string strText = strPath + " " + std::string(CStringTable::Load(IDS_REPLACE));
            const int nAnswer = GetPrompter().MessageBox(strText, std::string(CStringTable::Load(IDS_SAVE_AS)),
                                                         MessageIcon::Warning, MessageButtons::YesNo);
            // Any answer but Yes falls through to ask again.
            if (nAnswer == IDYES) {
                m_strPath = strPath;
                return 1;
            }
        }
        // Again, where the operator was.
        request.strFolder = Folder(strPath);
        request.strName = FileName(strPath);
    }
}
