// The viewer page's digital zoom: a held picture in the one-camera view (one
// camera, or All) looked at closer. The wheel zooms around the pointer from
// 1x to 8x, dragging with the left button pans, a double-click returns to 1x,
// and so does every play key. The zoomed view is drawn from the camera's slot
// with smooth scaling into the single cell; the slot itself is never changed,
// and nothing is allocated per drawing.
#include "viewer/viewerdlg.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

constexpr int WHEEL_STEP = 120; // a notch of an ordinary mouse wheel

} // namespace

bool CViewerDlg::CanZoom() const
{
    return m_bInitialised && m_nPlayState == PLAY_STILL && ShownPicture() != nullptr;
}

const std::uint8_t* CViewerDlg::ShownPicture() const
{
    if (m_bAllCamera)
        return m_bAnyPicture ? m_slots[static_cast<std::size_t>(m_nLastPictureCamera)].pPicture.get() : nullptr;
    if (m_nSplit != 1)
        return nullptr;
    const Slot& slot = m_slots[static_cast<std::size_t>(m_nCamera - 1)];
    return slot.bHasPicture ? slot.pPicture.get() : nullptr;
}

// The single cell in the picture area's own coordinates.
QRect CViewerDlg::SingleCellRect() const
{
    const PicRect dest = m_bmp.DestRect(PICTURE_WIDTH, PICTURE_HEIGHT, CellRect(0, 0, 1));
    return {dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top};
}

void CViewerDlg::DrawZoomed()
{
    m_bmp.DrawPictureZoomed(ShownPicture(), PICTURE_WIDTH, PICTURE_HEIGHT, CellRect(0, 0, 1), m_zoom.Visible());
}

bool CViewerDlg::ZoomAt(int nSteps, QPoint place)
{
    if (!CanZoom())
        return false;
    const QRect cell = SingleCellRect();
    const QPointF at = m_zoom.PictureAt(QPointF(place - cell.topLeft()), QSizeF(cell.size()));
    if (!m_zoom.ZoomAt(nSteps, at))
        return false;
    if (m_zoom.IsZoomed())
        m_pPicture->setCursor(Qt::OpenHandCursor);
    else
        m_pPicture->unsetCursor();
    DrawShown();
    RefreshStatusLine();
    return true;
}

bool CViewerDlg::PanBy(QPoint by)
{
    if (!m_zoom.IsZoomed() || !CanZoom())
        return false;
    const QRect cell = SingleCellRect();
    if (!m_zoom.Pan(-m_zoom.PictureDistance(QPointF(by), QSizeF(cell.size()))))
        return false;
    DrawZoomed();
    return true;
}

void CViewerDlg::ResetZoom()
{
    m_dragFrom.reset();
    m_nWheelRest = 0;
    if (!m_zoom.IsZoomed())
        return;
    m_zoom.Reset();
    m_pPicture->unsetCursor();
    PaintPicture();
    RefreshStatusLine();
}

QImage CViewerDlg::ZoomedImage() const
{
    const std::uint8_t* pPicture = ShownPicture();
    const QRect cell = SingleCellRect();
    if (!pPicture || cell.isEmpty())
        return {};
    const QImage view(pPicture, PICTURE_WIDTH, PICTURE_HEIGHT, PICTURE_WIDTH * 3, QImage::Format_BGR888);
    QImage zoomed(cell.size(), QImage::Format_RGB32);
    QPainter painter(&zoomed);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(zoomed.rect()), view, m_zoom.Visible());
    painter.end();
    return zoomed;
}

bool CViewerDlg::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pPicture && OnPictureMouse(pEvent))
        return true;
    return QWidget::eventFilter(pWatched, pEvent);
}

// The picture area's wheel and mouse: true when the zoom took the event.
bool CViewerDlg::OnPictureMouse(QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::Wheel: {
        if (!CanZoom())
            return false;
        auto* pWheel = static_cast<QWheelEvent*>(pEvent);
        m_nWheelRest += pWheel->angleDelta().y();
        const int nSteps = m_nWheelRest / WHEEL_STEP;
        m_nWheelRest -= nSteps * WHEEL_STEP;
        if (nSteps != 0)
            ZoomAt(nSteps, pWheel->position().toPoint());
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        if (pMouse->button() != Qt::LeftButton || !m_zoom.IsZoomed() || !CanZoom())
            return false;
        m_dragFrom = pMouse->position().toPoint();
        m_pPicture->setCursor(Qt::ClosedHandCursor);
        return true;
    }
    case QEvent::MouseMove: {
        auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        if (!m_dragFrom)
            return false;
        const QPoint at = pMouse->position().toPoint();
        PanBy(at - *m_dragFrom);
        m_dragFrom = at;
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!m_dragFrom)
            return false;
        m_dragFrom.reset();
        if (m_zoom.IsZoomed())
            m_pPicture->setCursor(Qt::OpenHandCursor);
        return true;
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(pEvent)->button() != Qt::LeftButton || !m_zoom.IsZoomed())
            return false;
        ResetZoom();
        return true;
    default:
        return false;
    }
}
