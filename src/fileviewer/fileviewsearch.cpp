// The PC File Viewer page: Search and the thumbnail list. The pictures listed
// are the store walk's, from the chosen time on, at most 60.
#include "fileviewer/fileviewdlg.h"

#include "widgets/resstring.h"
#include "widgets/waitcursor.h"

#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>

namespace {

// Picture file names are 16 digits plus ".jpg"; ThumbnailCaption returns an empty caption for a
// name of any other length.
constexpr std::size_t PICTURE_NAME_SIZE = 20; // yyyymmddhhmmssff.jpg

// The number a list's text starts with; "N/A" and other texts read as 0.
int LeadingNumber(const QString& strText)
{
    int nValue = 0;
    for (QChar ch : strText) {
        // Reading stops at the first non-digit, and once the value passes 9999, so at most five
        // digits count: "07" gives 7, and "N/A" gives 0.
        if (!ch.isDigit() || nValue > 9999)
            break;
        nValue = nValue * 10 + ch.digitValue();
    }
    return nValue;
}

bool IsTwoDigits(const QString& strText)
{
    // Only a two-digit text such as "03" passes as a camera folder name.
    return strText.size() == 2 && strText[0].isDigit() && strText[1].isDigit();
}

} // namespace

QString CFileViewDlg::ThumbnailCaption(const std::string& strFileName, int nLanguage)
{
    if (strFileName.size() != PICTURE_NAME_SIZE)
        return QString();
    const QString strName = QString::fromLatin1(strFileName.c_str());
    const QString strYear = strName.mid(0, 4);
    const QString strMonth = strName.mid(4, 2);
    const QString strDay = strName.mid(6, 2);
    // Only nLanguage 1 puts the month first; every other value puts the year first.
    const QString strDate = nLanguage == 1 ? QStringLiteral("%1/%2/%3").arg(strMonth, strDay, strYear)
                                           : QStringLiteral("%1/%2/%3").arg(strYear, strMonth, strDay);
    // Characters 8 to 15 are hour, minute, second and a two-digit fraction, and the fraction is
    // followed by a literal "f".
    return QStringLiteral("%1 %2:%3:%4 %5f")
        .arg(strDate, strName.mid(8, 2), strName.mid(10, 2), strName.mid(12, 2), strName.mid(14, 2));
}

void CFileViewDlg::Search()
{
    const CWaitCursor wait;
    ReadControls();
    for (QString& strCaption : m_strCaption)
        strCaption.clear();
    // With nothing selected, the event name from the previous search stays in use.
    if (m_pEvent->currentIndex() >= 0)
        m_strEventName = m_pEvent->currentText();
    if (m_strEventName.isEmpty())
        return;
    const int nHour = LeadingNumber(m_pHour->currentText());
    const int nMinute = LeadingNumber(m_pMinute->currentText());
    const int nSecond = LeadingNumber(m_pSecond->currentText());
    // Only a camera the list offers names a folder: "N/A" (nothing to choose)
    // never becomes a path.
    const bool bCamera = !m_strEventFolderSlash.empty() && IsTwoDigits(m_strCamera);
    // The event folder already ends in '/', so appending the two-digit camera gives that camera's
    // folder.
    m_strCameraFolder = bCamera ? m_strEventFolderSlash + m_strCamera.toStdString() : std::string();
    // The walk is reset on every search, to an empty folder when no camera applies, and the
    // picture view and playback walk only this folder until the next search.
    m_walk.SetCameraFolder(m_strCameraFolder);
    m_pStatus->clear();

    const QDate date = m_date.date();
    // The key starts from the selected date and time; PicturesFrom returns at most MAX_THUMBNAIL
    // pictures from that point on.
    const std::string strKey = CStoreWalk::TimeKey(date.year(), date.month(), date.day(), nHour, nMinute, nSecond);
    const std::vector<std::string> pictures =
        bCamera ? m_walk.PicturesFrom(strKey, MAX_THUMBNAIL) : std::vector<std::string>();
    // When there is no usable camera or no picture, the status line says so and the list is
    // emptied.
    if (pictures.empty()) {
        m_pStatus->setText(ResString(STRING_NO_IMAGES));
        ClearThumbnails();
        return;
    }
    ReadControls();
    FillThumbnails(pictures);
}

void CFileViewDlg::FillThumbnails(const std::vector<std::string>& pictures)
{
    m_pList->setUpdatesEnabled(false);
    ClearThumbnails();
    CThumbnailMaker maker;
    const int nLanguage = UiLanguage();
    // The limit is 60 because the caption array and the thumbnail slots hold 60 entries, although
    // the path array holds 100.
    const int nCount = std::min(static_cast<int>(pictures.size()), static_cast<int>(MAX_THUMBNAIL));
    for (int i = 0; i < nCount; ++i) {
        const std::string& strPicture = pictures[static_cast<std::size_t>(i)];
        m_strPicture[static_cast<std::size_t>(i)] = strPicture;
        // The caption is built from the file name only; a path without '/' is taken whole.
        const std::size_t nSlash = strPicture.rfind('/');
        const QString strCaption =
            ThumbnailCaption(nSlash == std::string::npos ? strPicture : strPicture.substr(nSlash + 1), nLanguage);
        m_strCaption[static_cast<std::size_t>(i)] = strCaption;
        std::uint8_t* pThumb = &m_thumbnails[static_cast<std::size_t>(i) * CThumbnailMaker::BYTES];
        // A picture that does not decode keeps its item, with the empty look.
        if (!maker.IsReady() || !maker.Make(strPicture, pThumb))
            CThumbnailMaker::FillEmpty(pThumb);
        // Each pixel is three bytes, so a row is WIDTH * 3 bytes; the pixmap is made from the slot
        // before the next picture is decoded.
        const QImage image(pThumb, CThumbnailMaker::WIDTH, CThumbnailMaker::HEIGHT, CThumbnailMaker::WIDTH * 3,
                           QImage::Format_BGR888);
        m_pList->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(image)), strCaption));
        // The count grows with each item, so the getters only ever see slots that have been
        // filled.
        m_nThumbnailCount = i + 1;
    }
    // These record whose pictures the list holds, for ClearThumbnailsOfOtherEvent.
    m_strListedEvent = m_strEventName;
    m_strListedFolder = m_strEventFolderSlash;
    m_pList->setUpdatesEnabled(true);
}

void CFileViewDlg::ClearThumbnails()
{
    m_pList->clear();
    // The path and caption arrays keep their strings; with a count of zero, the getters return
    // nothing for them.
    m_nThumbnailCount = 0;
    m_strListedEvent.clear();
    m_strListedFolder.clear();
}

void CFileViewDlg::ClearThumbnailsOfOtherEvent()
{
    if (m_nThumbnailCount > 0
        && (m_pEvent->currentText() != m_strListedEvent || m_strEventFolderSlash != m_strListedFolder))
        ClearThumbnails();
}

std::string CFileViewDlg::GetPicturePath(int i) const
{
    // Indices outside the listed range return an empty path instead of a stale array entry.
    return i >= 0 && i < m_nThumbnailCount ? m_strPicture[static_cast<std::size_t>(i)] : std::string();
}

QString CFileViewDlg::GetCaption(int i) const
{
    return i >= 0 && i < m_nThumbnailCount ? m_strCaption[static_cast<std::size_t>(i)] : QString();
}

const std::uint8_t* CFileViewDlg::GetThumbnail(int i) const
{
    return i >= 0 && i < m_nThumbnailCount ? &m_thumbnails[static_cast<std::size_t>(i) * CThumbnailMaker::BYTES]
                                           : nullptr;
}
