// The viewer page's help for watching: the age marks of pictures that stopped
// coming while the page plays in Real Time, the status line (an Image run's
// count, the cameras without new pictures in All mode, the zoom of a held
// picture), and the screen the full-screen view opens on.
//
// The marks are drawn over the cells in the page's drawing surface, never into
// the camera slots: printing and saving read the slots and so never carry
// them. A mark lies inside its cell, so the next picture of its camera, drawn
// into the same cell, takes it away.
#include "viewer/viewerdlg.h"

#include "app/vx2200net.h"
#include "link/vx2200ctrl.h"
#include "platform/prompter.h"
#include "store/civiltime.h"
#include "widgets/resstring.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace {

constexpr int STRING_SAVING = 2100;      // "Saving %1 / %2"
constexpr int STRING_NO_PICTURES = 2101; // "No new pictures: %1"
constexpr int STRING_SCREEN = 2107;      // "%1  %2 x %3"
constexpr int STRING_THIS_WINDOW = 2108; // "%1  (this window)"

const QColor MARK_RED(224, 0, 0);
const QColor MARK_TEXT(255, 255, 255);
constexpr int MARK_PEN_WIDTH = 3;
// The age's text: an eighth of the cell's height, within these bounds (pixels).
constexpr int MARK_TEXT_MIN = 10;
constexpr int MARK_TEXT_MAX = 24;

} // namespace

// ---------------------------------------------------------------------------
// Picture ages

void CViewerDlg::SetStaleSeconds(int nSeconds)
{
    m_age.SetThreshold(std::clamp(nSeconds, 0, CVX2200NETApp::MAX_STALE_SECONDS));
    RefreshWatch();
}

bool CViewerDlg::IsLive() const
{
    const bool bPlaying = m_nPlayState == PLAY_FORWARD || m_nPlayState == PLAY_SAVING;
    return bPlaying && m_bRecording && m_nDispMode == DISP_REAL_TIME && m_age.GetThreshold() > 0;
}

long long CViewerDlg::GetStaleAge(int k) const
{
    if (!IsLive() || !HasPicture(k))
        return -1;
    const std::optional<long long>& taken = m_slots[static_cast<std::size_t>(k)].taken;
    return m_age.IsStale(taken) ? m_age.AgeOf(taken) : -1;
}

std::vector<int> CViewerDlg::StaleCameras() const
{
    std::vector<int> cameras;
    for (int k = 0; k < CAMERA_COUNT; ++k) {
        if (GetStaleAge(k) >= 0)
            cameras.push_back(k + 1);
    }
    return cameras;
}

PicRect CViewerDlg::CameraCell(int m, int nCamera, int nSplit, CellRectFn fnRect)
{
    if (!IsCameraInView(m, nCamera, nSplit))
        return {};
    int nFirst = 1;
    while (nFirst <= CAMERA_COUNT && !IsCameraInView(nFirst, nCamera, nSplit))
        ++nFirst;
    const int nIndex = m - nFirst;
    return fnRect(nIndex / nSplit, nIndex % nSplit, nSplit);
}

int CViewerDlg::AddMarkPen(CBmpUty& bmp)
{
    return bmp.AddPen(CBmpUty::PS_SOLID, MARK_PEN_WIDTH, MARK_RED.red(), MARK_RED.green(), MARK_RED.blue());
}

int CViewerDlg::AddMarkBrush(CBmpUty& bmp)
{
    return bmp.AddBrush(CBmpUty::HS_SOLID, MARK_RED.red(), MARK_RED.green(), MARK_RED.blue());
}

void CViewerDlg::DrawAgeMark(CBmpUty& bmp, const PicRect& dest, long long nAge, int nRedPen, int nRedBrush)
{
    const int nWidth = dest.right - dest.left;
    const int nHeight = dest.bottom - dest.top;
    if (nWidth <= 2 * MARK_PEN_WIDTH || nHeight <= 2 * MARK_PEN_WIDTH)
        return;
    // The pen's three pixels lie on the cell's edge, inside it.
    bmp.FrameBox(nRedPen, dest.left + 1, dest.top + 1, nWidth - 4, nHeight - 4);
    const int nPixels = std::clamp(nHeight / 8, MARK_TEXT_MIN, MARK_TEXT_MAX);
    bmp.Label(nRedBrush, dest.right - MARK_PEN_WIDTH, dest.top + MARK_PEN_WIDTH, nPixels,
              CPictureAge::AgeText(nAge), MARK_TEXT);
}

// Which cells carry a mark now, with their ages as shown: "3:12 s;7:1 min".
QString CViewerDlg::MarksShown() const
{
    QString str;
    for (int k = 0; k < CAMERA_COUNT; ++k) {
        const bool bShown = m_bAllCamera ? k == m_nLastPictureCamera && m_bAnyPicture : IsCameraInView(k + 1);
        const long long nAge = bShown ? GetStaleAge(k) : -1;
        if (nAge >= 0)
            str += QString::number(k + 1) + ':' + CPictureAge::AgeText(nAge) + ';';
    }
    return str;
}

void CViewerDlg::DrawAgeMarks()
{
    m_strMarksShown = MarksShown();
    if (m_strMarksShown.isEmpty())
        return;
    for (int k = 0; k < CAMERA_COUNT; ++k) {
        const long long nAge = GetStaleAge(k);
        if (nAge < 0)
            continue;
        PicRect cell;
        if (!m_bAllCamera)
            cell = CameraCell(k + 1, m_nCamera, m_nSplit, &CViewerDlg::CellRect);
        else if (k == m_nLastPictureCamera)
            cell = CellRect(0, 0, 1);
        if (cell.right > cell.left)
            DrawAgeMark(m_bmp, m_bmp.DestRect(PICTURE_WIDTH, PICTURE_HEIGHT, cell), nAge, m_nRedPen, m_nRedBrush);
    }
}

// At a status poll while the page plays in Real Time: the recorder's clock
// moves the ages on even when no picture comes at all.
void CViewerDlg::ReadRecorderClock()
{
    CVX2200Ctrl* pCtrl = Ctrl();
    if (!IsLive() || !pCtrl)
        return;
    CCivilTime now;
    if (pCtrl->GetDateTime(now.nYear, now.nMonth, now.nDay, now.nHour, now.nMinute, now.nSecond)
            == CVX2200Ctrl::STATUS_OK
        && now.IsValid())
        m_age.NoteClock(now.Seconds());
}

// After each tick: marks that have to appear, change their age or go (the
// page left Real Time play) are drawn again with the pictures under them.
void CViewerDlg::RefreshWatch()
{
    if (!m_bInitialised)
        return;
    if (MarksShown() != m_strMarksShown) {
        if (m_nPlayState == PLAY_STOP)
            PaintPicture();
        else
            DrawShown();
    }
    RefreshStatusLine();
}

// ---------------------------------------------------------------------------
// The status line

void CViewerDlg::RefreshStatusLine()
{
    QString str;
    if (m_nPlayState == PLAY_SAVING && m_bSaving)
        str = ResString(STRING_SAVING).arg(m_nSavedCount).arg(m_nTargetCount);
    auto add = [&str](const QString& strPart) {
        if (!str.isEmpty())
            str += QStringLiteral("   ");
        str += strPart;
    };
    if (m_bAllCamera) {
        const std::vector<int> stale = StaleCameras();
        if (!stale.empty())
            add(ResString(STRING_NO_PICTURES).arg(CPictureAge::CameraList(stale)));
    }
    if (m_zoom.IsZoomed())
        add(m_zoom.Caption());
    if (str != m_pStatus->text()) {
        m_pStatus->setText(str);
        m_pStatus->setToolTip(str);
    }
}

QString CViewerDlg::GetStatusText() const
{
    return m_pStatus->text();
}

// ---------------------------------------------------------------------------
// The full-screen view's screen

QScreen* CViewerDlg::ChooseFullScreen()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* pMain = window()->screen() ? window()->screen() : QGuiApplication::primaryScreen();
    if (screens.size() <= 1)
        return pMain;
    for (QScreen* pScreen : screens) {
        if (!m_strFullScreen.isEmpty() && pScreen->name() == m_strFullScreen)
            return pScreen;
    }
    std::vector<std::string> descriptions;
    int nDefault = 0;
    for (int i = 0; i < screens.size(); ++i) {
        const QScreen* pScreen = screens[i];
        QString str = ResString(STRING_SCREEN)
                          .arg(pScreen->name())
                          .arg(pScreen->geometry().width())
                          .arg(pScreen->geometry().height());
        if (pScreen == pMain) {
            str = ResString(STRING_THIS_WINDOW).arg(str);
            nDefault = i;
        }
        descriptions.push_back(str.toStdString());
    }
    // A screen may go while the question is open.
    std::vector<QPointer<QScreen>> offered(screens.begin(), screens.end());
    const std::optional<int> nChosen = GetPrompter().ChooseScreen(descriptions, nDefault);
    if (!nChosen || *nChosen < 0 || *nChosen >= static_cast<int>(offered.size()))
        return nullptr;
    QScreen* pChosen = offered[static_cast<std::size_t>(*nChosen)];
    if (!pChosen)
        return nullptr;
    m_strFullScreen = pChosen->name();
    return pChosen;
}
