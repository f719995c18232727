/*
 * Runs the full-screen view. The constructor sizes it to its screen, copies the viewer's play
 * state, mode, camera and split, reads the camera slots and starts the tick; OnTimer then re-reads
 * the viewer each tick and draws the split cells with age marks, or one slot per tick in
 * all-cameras mode, into a bitmap over a child widget. Zoom lives in m_zoom, and the mouse
 * handlers share m_dragFrom, m_bDragged, m_bDoubleClicked and the click timer to tell a closing
 * click from a drag or a double-click.
 */
#include "viewer/allviewerdlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Cells of the full-screen view in picture coordinates, per split: the left and
// right edges of the columns and the top and bottom edges of the rows.
struct Span {
    int nFrom;
    int nTo;
};
// Example: with a split of 2, row 1 and column 0 give the cell from (0, 116) to (348, 233); each
// table row is used only up to its split count.
constexpr Span kColumns[4][4] = {
    {{0, 696}},
    {{0, 348}, {349, 696}},
    {{0, 232}, {233, 463}, {464, 696}},
    {{0, 174}, {176, 348}, {350, 522}, {524, 696}},
};
constexpr Span kRows[4][4] = {
    {{0, 234}},
    {{0, 116}, {116, 233}},
    {{0, 78}, {78, 155}, {155, 232}},
    {{0, 58}, {58, 116}, {116, 174}, {174, 232}},
};

constexpr int WHEEL_STEP = 120; // a notch of an ordinary mouse wheel

} // namespace

CAllViewerDlg::CAllViewerDlg(CViewerDlg* pViewer, QScreen* pScreen) : QDialog(pViewer), m_pViewer(pViewer)
{
    setObjectName(QStringLiteral("id170"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    // The screen falls back from pScreen to the viewer's screen to the primary screen; with none
    // at all the view takes a plain 800 x 600 rectangle.
    if (!pScreen)
        pScreen = pViewer && pViewer->screen() ? pViewer->screen() : QGuiApplication::primaryScreen();
    m_pScreen = pScreen;
    if (pScreen)
        setScreen(pScreen);
    setGeometry(pScreen ? pScreen->geometry() : QRect(0, 0, 800, 600));
    // A screen unplugged under the view takes the view with it.
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &CAllViewerDlg::OnScreenRemoved);

    m_pPicture = new QWidget(this);
    m_pPicture->setObjectName(QStringLiteral("id%1").arg(IDC_PICTURE));
    m_pPicture->setAttribute(Qt::WA_OpaquePaintEvent);
    // The picture widget lets mouse events through so that clicks, drags and the wheel reach this
    // dialog's handlers.
    m_pPicture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pPicture->setGeometry(rect());

    if (m_pViewer) {
        m_nPlayState = m_pViewer->GetPlayState();
        m_bAllCamera = m_pViewer->IsAllCamera();
        m_nCamera = m_pViewer->GetCamera();
        // Clamped because the cell tables cover only splits 1 to 4.
        m_nSplit = std::clamp(m_pViewer->GetSplit(), 1, 4);
    }
    m_nAllIndex = 0;
    // The slots must be read before CanZoom below, which looks at them.
    ReadSlots();

    m_bmp.Create(m_pPicture, CViewerDlg::PICTURE_WIDTH, CViewerDlg::PICTURE_HEIGHT, CBmpUty::MODE_24BIT);
    m_nGreyPen = m_bmp.AddPen(CBmpUty::PS_SOLID, 3, 180, 180, 180);
    m_nBlackPen = m_bmp.AddPen(CBmpUty::PS_SOLID, 1, 0, 0, 0);
    m_nWhiteBrush = m_bmp.AddBrush(CBmpUty::HS_SOLID, 255, 255, 255);
    m_nRedPen = CViewerDlg::AddMarkPen(m_bmp);
    m_nRedBrush = CViewerDlg::AddMarkBrush(m_bmp);
    // The page's zoom goes on here.
    if (m_pViewer && CanZoom())
        m_zoom = m_pViewer->GetZoom();

    m_pTimer = new QTimer(this);
    m_pTimer->setTimerType(Qt::PreciseTimer);
    m_pTimer->setInterval(CViewerDlg::TIMER_PERIOD_MS);
    connect(m_pTimer, &QTimer::timeout, this, &CAllViewerDlg::OnTimer);
    m_pTimer->start();
    m_pClickTimer = new QTimer(this);
    m_pClickTimer->setSingleShot(true);
    // The single-shot click timer waits one double-click interval, so a second click can stop it
    // before the view closes.
    m_pClickTimer->setInterval(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    connect(m_pClickTimer, &QTimer::timeout, this, &CAllViewerDlg::OnClickTimer);
}

CAllViewerDlg::~CAllViewerDlg()
{
    m_pTimer->stop();
    m_pClickTimer->stop();
    m_bmp.RemoveBrush(m_nRedBrush);
    m_bmp.RemovePen(m_nRedPen);
    m_bmp.RemoveBrush(m_nWhiteBrush);
    m_bmp.RemovePen(m_nBlackPen);
    m_bmp.RemovePen(m_nGreyPen);
    m_bmp.Release();
}

PicRect CAllViewerDlg::CellRect(int nRow, int nColumn, int nSplit)
{
    // Any argument out of range gives a default, empty rectangle.
    if (nSplit < 1 || nSplit > 4 || nRow < 0 || nRow >= nSplit || nColumn < 0 || nColumn >= nSplit)
        return {};
    const Span& column = kColumns[nSplit - 1][nColumn];
    const Span& row = kRows[nSplit - 1][nRow];
    return {column.nFrom, row.nFrom, column.nTo, row.nTo};
}

void CAllViewerDlg::ReadSlots()
{
    // Slot k holds camera k + 1; a slot without a picture, or every slot when there is no viewer,
    // is nullptr.
    for (int k = 0; k < CAMERA_COUNT; ++k)
        m_ppSlots[k] = m_pViewer && m_pViewer->HasPicture(k) ? m_pViewer->GetSlotPicture(k) : nullptr;
}

void CAllViewerDlg::DrawCells()
{
    // A zoomed split of 1 draws the current camera over the whole area, cropped to the zoom;
    // otherwise the viewer's cell drawing runs with this view's own cell table, so the cells land
    // at full-screen size.
    if (m_zoom.IsZoomed() && m_nSplit == 1)
        DrawSingle(m_ppSlots[static_cast<std::size_t>(m_nCamera - 1)]);
    else
        CViewerDlg::DrawCameraCells(m_bmp, m_nCamera, m_nSplit, m_ppSlots, &CAllViewerDlg::CellRect);
}

void CAllViewerDlg::DrawSingle(const std::uint8_t* pPicture)
{
    if (m_zoom.IsZoomed())
        m_bmp.DrawPictureZoomed(pPicture, CViewerDlg::PICTURE_WIDTH, CViewerDlg::PICTURE_HEIGHT, CellRect(0, 0, 1),
                                m_zoom.Visible());
    else
        m_bmp.DrawPictureInRect(pPicture, CViewerDlg::PICTURE_WIDTH, CViewerDlg::PICTURE_HEIGHT, CellRect(0, 0, 1));
}

// nSingleSlot: the slot drawn over the whole area in all-cameras mode (-1: the cells).
void CAllViewerDlg::DrawMarks(int nSingleSlot)
{
    if (!m_pViewer || !m_pViewer->IsLive())
        return;
    for (int k = 0; k < CAMERA_COUNT; ++k) {
        const long long nAge = m_ppSlots[static_cast<std::size_t>(k)] ? m_pViewer->GetStaleAge(k) : -1;
        if (nAge < 0)
            continue;
        PicRect cell;
        // In cell mode each camera's cell comes from the split; in all-cameras mode only
        // nSingleSlot is given a cell, the whole area, and with -1 none is.
        if (!m_bAllCamera)
            cell = CViewerDlg::CameraCell(k + 1, m_nCamera, m_nSplit, &CAllViewerDlg::CellRect);
        else if (k == nSingleSlot)
            cell = CellRect(0, 0, 1);
        if (cell.right > cell.left)
            CViewerDlg::DrawAgeMark(m_bmp, m_bmp.DestRect(CViewerDlg::PICTURE_WIDTH, CViewerDlg::PICTURE_HEIGHT, cell),
                                    nAge, m_nRedPen, m_nRedBrush);
    }
}

void CAllViewerDlg::PaintPicture()
{
    m_bmp.Clear(m_nWhiteBrush);
    CViewerDlg::DrawSplitGrid(m_bmp, m_pPicture->width(), m_pPicture->height(), m_nSplit, m_nGreyPen, m_nBlackPen);
    if (m_nPlayState == CViewerDlg::PLAY_STOP)
        return;
    if (!m_bAllCamera)
        DrawCells();
    else if (const std::uint8_t* pPicture = m_ppSlots[static_cast<std::size_t>(m_nAllIndex)])
        DrawSingle(pPicture);
}

const std::uint8_t* CAllViewerDlg::OneCameraPicture() const
{
    if (!m_pViewer || m_nPlayState == CViewerDlg::PLAY_STOP)
        return nullptr;
    if (!m_bAllCamera)
        return m_nSplit == 1 ? m_ppSlots[static_cast<std::size_t>(m_nCamera - 1)] : nullptr;
    // All cameras: one camera only while the picture is held.
    const int k = m_pViewer->GetLastPictureCamera();
    // The held picture is taken from the viewer directly, since OnTimer does not re-read m_ppSlots
    // while the picture is held.
    return m_nPlayState == CViewerDlg::PLAY_STILL && m_pViewer->HasPicture(k) ? m_pViewer->GetSlotPicture(k)
                                                                              : nullptr;
}

bool CAllViewerDlg::CanZoom() const
{
    return OneCameraPicture() != nullptr;
}

void CAllViewerDlg::DrawShown()
{
    if (const std::uint8_t* pPicture = OneCameraPicture())
        DrawSingle(pPicture);
    else
        PaintPicture();
}

bool CAllViewerDlg::ZoomAt(int nSteps, QPoint place)
{
    if (!CanZoom())
        return false;
    // The pointer is mapped into the picture through the whole-area destination rectangle: its
    // offset from that rectangle's corner, scaled by the rectangle's size, picks the picture point
    // that zooming keeps in place.
    const PicRect dest = m_bmp.DestRect(CViewerDlg::PICTURE_WIDTH, CViewerDlg::PICTURE_HEIGHT, CellRect(0, 0, 1));
    const QSizeF view(dest.right - dest.left, dest.bottom - dest.top);
    const QPointF at = m_zoom.PictureAt(QPointF(place - QPoint(dest.left, dest.top)), view);
    if (!m_zoom.ZoomAt(nSteps, at))
        return false;
    DrawShown();
    return true;
}

void CAllViewerDlg::OnTimer()
{
    if (!m_pViewer)
        return;
    m_nPlayState = m_pViewer->GetPlayState();
    // A zoom left over from a state that no longer shows one camera is dropped before anything
    // else is drawn.
    if (m_zoom.IsZoomed() && !CanZoom()) {
        m_zoom.Reset();
        m_dragFrom.reset();
        PaintPicture();
    }
    if (m_nPlayState == CViewerDlg::PLAY_STOP) {
        // Stopped in all-cameras mode the bitmap is cleared every tick; in cell mode the grid is
        // painted only once, since m_bPainted stays set.
        if (m_bAllCamera) {
            m_bmp.Clear(m_nWhiteBrush);
        } else if (!m_bPainted) {
            m_bPainted = 1;
            PaintPicture();
        }
        return;
    }
    if (m_nPlayState == CViewerDlg::PLAY_STILL) {
        const int k = m_pViewer->GetLastPictureCamera();
        // Held: all-cameras mode draws the held picture again each tick, while cell mode redraws
        // nothing and keeps its last frame.
        if (m_bAllCamera && m_pViewer->HasPicture(k))
            DrawSingle(m_pViewer->GetSlotPicture(k));
    } else {
        ReadSlots();
        if (!m_bAllCamera) {
            DrawCells();
            DrawMarks(-1);
        } else if (const std::uint8_t* pPicture = m_ppSlots[static_cast<std::size_t>(m_nAllIndex)]) {
            DrawSingle(pPicture);
            DrawMarks(m_nAllIndex);
        }
    }
    // Advances on every tick that is not stopped and wraps after the last camera, so each slot
    // gets one tick in turn; an empty slot leaves the previous picture up.
    m_nAllIndex = (m_nAllIndex + 1) % CAMERA_COUNT;
}

void CAllViewerDlg::OnClickTimer()
{
    accept();
}

void CAllViewerDlg::OnScreenRemoved(QScreen* pScreen)
{
    // m_pScreen is a QPointer, so it is already null once its screen object is destroyed, and that
    // case closes the view too.
    if (pScreen == m_pScreen || !m_pScreen)
        reject();
}

void CAllViewerDlg::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    PaintPicture();
}

void CAllViewerDlg::resizeEvent(QResizeEvent* pEvent)
{
    QDialog::resizeEvent(pEvent);
    // m_pPicture is still nullptr while the constructor sets the geometry, before it creates the
    // widget.
    if (m_pPicture)
        m_pPicture->setGeometry(rect());
}

// A left press closes the view at once; while zoomed it may start a drag, and
// the view closes at its release only when no drag and no second click came.
void CAllViewerDlg::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(pEvent);
        return;
    }
    if (!m_zoom.IsZoomed() || !CanZoom()) {
        accept();
        return;
    }
    m_dragFrom = pEvent->position().toPoint();
    m_bDragged = false;
}

void CAllViewerDlg::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (!m_dragFrom) {
        QDialog::mouseMoveEvent(pEvent);
        return;
    }
    const QPoint at = pEvent->position().toPoint();
    // Moves under the drag distance are ignored until the pointer first goes beyond it; after that
    // every move pans.
    if (!m_bDragged && (at - *m_dragFrom).manhattanLength() < QApplication::startDragDistance())
        return;
    m_bDragged = true;
    const PicRect dest = m_bmp.DestRect(CViewerDlg::PICTURE_WIDTH, CViewerDlg::PICTURE_HEIGHT, CellRect(0, 0, 1));
    const QSizeF view(dest.right - dest.left, dest.bottom - dest.top);
    // The picture follows the pointer, so the part shown moves the other way: a view 1392 wide
    // showing 348 picture units (2x) turns a 100-pixel drag to the right into a pan of 25 units to
    // the left. m_dragFrom then follows the pointer, so each move pans only by its own step.
    if (m_zoom.Pan(-m_zoom.PictureDistance(QPointF(at - *m_dragFrom), view)))
        DrawShown();
    m_dragFrom = at;
}

void CAllViewerDlg::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton || !m_dragFrom) {
        QDialog::mouseReleaseEvent(pEvent);
        return;
    }
    m_dragFrom.reset();
    // Only a plain click starts the click timer; the release that ends a double-click finds
    // m_bDoubleClicked and m_bDragged set and starts nothing.
    if (!m_bDragged && !m_bDoubleClicked)
        m_pClickTimer->start();
    m_bDoubleClicked = false;
}

void CAllViewerDlg::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton || !m_zoom.IsZoomed()) {
        QDialog::mouseDoubleClickEvent(pEvent);
        return;
    }
    // A double-click arrives as press, release (timer started), double-click (timer stopped here,
    // zoom reset), release; setting m_dragFrom and m_bDragged makes that last release end quietly.
    m_pClickTimer->stop();
    m_bDoubleClicked = true;
    m_dragFrom = pEvent->position().toPoint();
    m_bDragged = true;
    m_zoom.Reset();
    PaintPicture();
}

void CAllViewerDlg::wheelEvent(QWheelEvent* pEvent)
{
    if (!CanZoom()) {
        QDialog::wheelEvent(pEvent);
        return;
    }
    // Deltas add up so that fine-grained wheels still zoom once a notch's worth has gathered:
    // three deltas of 40 give one step and a rest of 0, while integer division keeps the sign, so
    // -50 gives no step and stays as the rest.
    m_nWheelRest += pEvent->angleDelta().y();
    const int nSteps = m_nWheelRest / WHEEL_STEP;
    m_nWheelRest -= nSteps * WHEEL_STEP;
    if (nSteps != 0)
        ZoomAt(nSteps, pEvent->position().toPoint());
    pEvent->accept();
}

void CAllViewerDlg::keyPressEvent(QKeyEvent* pEvent)
{
    switch (pEvent->key()) {
    case Qt::Key_Escape:
        reject();
        return;
    // Enter and Return are taken here so that QDialog's default-button handling never sees them.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pEvent->accept();
        return;
    default:
        QDialog::keyPressEvent(pEvent);
    }
}
