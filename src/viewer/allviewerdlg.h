// The full-screen view: a borderless modal window over one whole screen that
// mirrors the viewer page's picture area at that size. It fetches nothing: every
// 33 ms it reads the viewer's play state and camera slots and redraws, while the
// viewer's own timer goes on fetching underneath. In all-cameras mode it shows
// the slots one after another, one per tick. A left click or Esc closes it;
// Enter does nothing.
//
// It opens on the screen the viewer chose (the main window's, or the one the
// operator picked) and closes by itself when that screen goes away. While the
// page plays in Real Time, cells whose pictures stopped coming carry the same
// age marks as on the page. Showing one camera (one camera in any play state
// but stop, or the held picture of All) it zooms like the page: the wheel
// around the pointer, dragging pans, a double-click returns to 1x; while
// zoomed, a click closes the view once no second click has followed it.
#pragma once

#include "viewer/picturezoom.h"
#include "viewer/viewerdlg.h"
#include "widgets/bmputy.h"

#include <QDialog>
#include <QPointer>
#include <QScreen>

#include <array>
#include <cstdint>
#include <optional>

class QTimer;

class CAllViewerDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int CAMERA_COUNT = CViewerDlg::CAMERA_COUNT;
    enum { IDC_PICTURE = 1657 };

    // pViewer is the page mirrored; the view covers pScreen, or without one
    // the screen the viewer is on.
    explicit CAllViewerDlg(CViewerDlg* pViewer, QScreen* pScreen = nullptr);
    ~CAllViewerDlg() override;

    // Cell (row, column) of a split of nSplit cells per side, in picture coordinates.
    static PicRect CellRect(int nRow, int nColumn, int nSplit);

    // The 33-ms tick.
    void OnTimer();
    // White, the grid and, unless stopped, the pictures.
    void PaintPicture();
    // A click while zoomed: no second click came, so the view closes.
    void OnClickTimer();

    // Zoom (see above): whether the view shows one camera now; zooming around
    // place (the view's coordinates) by nSteps levels; false when nothing changed.
    bool CanZoom() const;
    bool ZoomAt(int nSteps, QPoint place);
    const CPictureZoom& GetZoom() const { return m_zoom; }

    int GetAllIndex() const { return m_nAllIndex; }
    const CBmpUty& GetBmp() const { return m_bmp; }
    QWidget* GetPictureArea() const { return m_pPicture; }
    QTimer* GetTimer() const { return m_pTimer; }
    QTimer* GetClickTimer() const { return m_pClickTimer; }
    QScreen* GetScreen() const { return m_pScreen; }

protected:
    void showEvent(QShowEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void ReadSlots();
    void DrawCells();
    void DrawSingle(const std::uint8_t* pPicture);
    // The age marks over what was drawn, while the viewer plays in Real Time.
    void DrawMarks(int nSingleSlot);
    // The one camera's picture the view shows now, or nullptr.
    const std::uint8_t* OneCameraPicture() const;
    // Draws what the view shows again, after a change of zoom.
    void DrawShown();
    void OnScreenRemoved(QScreen* pScreen);

    CViewerDlg* m_pViewer;
    QWidget* m_pPicture = nullptr;
    QTimer* m_pTimer = nullptr;
    QTimer* m_pClickTimer = nullptr;
    QPointer<QScreen> m_pScreen;

    // Copies taken from the viewer; the slot pictures are the viewer's own
    // buffers, nullptr for a slot without a picture.
    int m_nPlayState = 0;
    int m_nCamera = 1;
    int m_nSplit = 1;
    int m_bAllCamera = 0;
    std::array<const std::uint8_t*, CAMERA_COUNT> m_ppSlots {};
    int m_nAllIndex = 0;
    int m_bPainted = 0;

    CPictureZoom m_zoom {QSizeF(CViewerDlg::PICTURE_WIDTH, CViewerDlg::PICTURE_HEIGHT)};
    std::optional<QPoint> m_dragFrom;
    bool m_bDragged = false;
    bool m_bDoubleClicked = false;
    int m_nWheelRest = 0;

    CBmpUty m_bmp;
    int m_nGreyPen = -1;
    int m_nBlackPen = -1;
    int m_nWhiteBrush = -1;
    int m_nRedPen = -1;
    int m_nRedBrush = -1;
};
