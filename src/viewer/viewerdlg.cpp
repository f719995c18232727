// The DVR Viewer page: its controls, the camera and split selection, the cells
// and the drawing of the picture area, the buttons beside the play keys, and
// showing and hiding. The play side is in viewerplay.cpp.
#include "viewer/viewerdlg.h"

#include "widgets/resstring.h"
#include "app/vx2200net.h"
#include "app/pagehost.h"
#include "image/vximage.h"
#include "link/vx2200ctrl.h"
#include "viewer/allviewerdlg.h"
#include "widgets/bitmapbutton.h"
#include "widgets/colorbtn.h"
#include "widgets/keyartwork.h"

#include <QFrame>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>
#include <new>

namespace {

// Button faces: the selected split button and the buttons of cameras in view take FACE_SELECTED,
// every other selection button FACE_NORMAL (see ColourSelection and OnAll).
const QColor FACE_SELECTED(255, 255, 0);
const QColor FACE_NORMAL(0, 255, 0);
const QColor TEXT_COLOUR(1, 1, 1);
const QColor DISABLED_COLOUR(192, 192, 192);
constexpr int BEVEL = 2;


// Cells in picture coordinates, per split: the left and right edges of the
// columns and the top and bottom edges of the rows; the cells stay clear of the
// grid lines.
struct Span {
    int nFrom;
    int nTo;
};
// Indexed [nSplit - 1][column]; only the first nSplit entries of each row are set, and CellRect
// rejects any column at or past nSplit, so the zero entries are never read. For example, split 3,
// column 2 spans x 463 to 692.
constexpr Span kColumns[4][4] = {
    {{1, 691}},
    {{1, 346}, {348, 691}},
    {{1, 230}, {231, 460}, {463, 692}},
    {{1, 172}, {174, 345}, {347, 517}, {519, 690}},
};
// Indexed [nSplit - 1][row] like kColumns; split 4, row 3 spans 173 to 231 of the 232-line
// picture.
constexpr Span kRows[4][4] = {
    {{1, 232}},
    {{1, 116}, {116, 231}},
    {{1, 77}, {77, 154}, {154, 231}},
    {{1, 58}, {58, 115}, {115, 173}, {173, 231}},
};

// The key mode that lights each of the five keys with a lit look.
struct LitKey {
    int nId;
    int nMode;
};
// Keys not listed here (REV, RSTEP, STEP, BLOCK) get -1 from LitModeOf, which equals no KeyMode
// value, so UpdateKeyImages never lights them by mode. PAUSE is lit by KEY_STILL and REC by
// KEY_SAVING.
constexpr LitKey kLitKeys[] = {
    {CViewerDlg::IDC_STOP, CViewerDlg::KEY_STOP},   {CViewerDlg::IDC_PLAY, CViewerDlg::KEY_PLAY},
    {CViewerDlg::IDC_RPLAY, CViewerDlg::KEY_RPLAY}, {CViewerDlg::IDC_PAUSE, CViewerDlg::KEY_STILL},
    {CViewerDlg::IDC_REC, CViewerDlg::KEY_SAVING},
};

// Linear search of kLitKeys; -1 when nId is not in the table.
int LitModeOf(int nId)
{
    for (const LitKey& key : kLitKeys) {
        if (key.nId == nId)
            return key.nMode;
    }
    return -1;
}

// Page layout: the picture area at the top left, the time line and the keys
// below it, the selection and the other buttons on the right.
constexpr int MARGIN = 8;
// 8 + 696 + 12 = 716: the right column starts 12 pixels past the picture area.
constexpr int RIGHT_X = MARGIN + CViewerDlg::AREA_WIDTH + 12;
constexpr int RIGHT_WIDTH = 236;
// The picture area ends at 8 + 464 = 472, and the Image Data group spans 478 to 528, so the keys
// start 4 pixels below it.
constexpr int KEYS_Y = 532;
constexpr int KEY_GAP = 4;
constexpr int KEY_GROUP_GAP = 12; // between the play keys and the step keys

// nothrow new returns null instead of throwing, and the trailing () zero-fills the buffer.
// AllocateBuffers turns a null result into an uninitialised page rather than an exception.
std::unique_ptr<std::uint8_t[]> AllocatePicture()
{
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[CVXImage::FRAME_BYTES]());
}

// Object name of a control, e.g. Id(1503) gives "id1503".
QString Id(int nId)
{
    return QStringLiteral("id%1").arg(nId);
}

} // namespace

// Order matters: controls are built even when allocation fails, so the page always has its
// widgets. The drawing needs m_pPicture, so it comes after BuildControls. SetView paints through
// m_bmp, so it comes after CreateDrawing.
CViewerDlg::CViewerDlg(QWidget* pParent) : QWidget(pParent)
{
    setObjectName(QStringLiteral("id137"));
    m_bInitialised = AllocateBuffers();
    BuildControls();
    ConnectKeys();
    // Print starts disabled, and the speed label stays hidden until ShowSpeed.
    m_pPrint->setEnabled(false);
    m_pSpeed->hide();
    m_pTimer = new QTimer(this);
    // A precise timer keeps the 33-ms ticks close to their period.
    m_pTimer->setTimerType(Qt::PreciseTimer);
    m_pTimer->setInterval(TIMER_PERIOD_MS);
    connect(m_pTimer, &QTimer::timeout, this, &CViewerDlg::OnTimer);
    // Without buffers the timer is never started and no drawing is created; PaintPicture checks
    // m_bInitialised and does nothing.
    if (!m_bInitialised)
        return;
    CreateDrawing();
    const CVX2200NETApp* pApp = GetApp();
    // Falls back to the application's default threshold when there is no application object.
    SetStaleSeconds(pApp ? pApp->GetStaleSeconds() : CVX2200NETApp::DEFAULT_STALE_SECONDS);
    // Sends the picture area's wheel, mouse and double-click events to eventFilter for zooming.
    m_pPicture->installEventFilter(this);
    SetView(1, 1);
    SetDisplayMode(DISP_REAL_TIME);
    // m_nKeyImageMode starts at -1, so this first call differs from it and loads every key's
    // artwork, with STOP lit.
    UpdateKeyImages(KEY_STOP);
    m_pTimer->start();
}

// The timer is stopped first so no tick runs while the drawing is being torn down. The pens and
// brushes added in CreateDrawing are removed before the drawing is released.
CViewerDlg::~CViewerDlg()
{
    m_pTimer->stop();
    m_bmp.RemoveBrush(m_nRedBrush);
    m_bmp.RemovePen(m_nRedPen);
    m_bmp.RemoveBrush(m_nWhiteBrush);
    m_bmp.RemovePen(m_nBlackPen);
    m_bmp.RemovePen(m_nGreyPen);
    m_bmp.Release();
}

// Keeps allocating after a failure and returns true only when all 18 buffers exist: two frames and
// 16 slots.
bool CViewerDlg::AllocateBuffers()
{
    m_pFrame = AllocatePicture();
    m_pSpareFrame = AllocatePicture();
    bool bOk = m_pFrame && m_pSpareFrame;
    for (Slot& slot : m_slots) {
        slot.pPicture = AllocatePicture();
        bOk = bOk && slot.pPicture;
    }
    return bOk;
}

// ---------------------------------------------------------------------------
// Controls

void CViewerDlg::BuildControls()
{
    auto* pFrame = new QFrame(this);
    pFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // A sunken frame 2 pixels larger on each side surrounds the picture area: 700 x 468 at (6, 6).
    pFrame->setGeometry(MARGIN - 2, MARGIN - 2, AREA_WIDTH + 4, AREA_HEIGHT + 4);
    m_pPicture = new QWidget(this);
    m_pPicture->setObjectName(Id(IDC_PICTURE));
    // Qt does not erase the area before painting; PaintPicture clears it to white through m_bmp
    // itself.
    m_pPicture->setAttribute(Qt::WA_OpaquePaintEvent);
    m_pPicture->setGeometry(MARGIN, MARGIN, AREA_WIDTH, AREA_HEIGHT);

    auto* pImageData = new QGroupBox(LangText("Image Data", "画像データ"), this);
    // Placed just below the picture area, at y = 8 + 464 + 6 = 478.
    pImageData->setGeometry(MARGIN, MARGIN + AREA_HEIGHT + 6, AREA_WIDTH, 50);
    m_pTime = new QLineEdit(pImageData);
    m_pTime->setObjectName(Id(IDC_TIME));
    m_pTime->setReadOnly(true);
    m_pTime->setFocusPolicy(Qt::NoFocus);
    m_pTime->setMaxLength(MAX_TIME_TEXT);
    m_pTime->setGeometry(10, 18, 250, 24);
    m_pSpeed = new QLabel(pImageData);
    m_pSpeed->setObjectName(Id(IDC_SPEED));
    m_pSpeed->setGeometry(272, 18, 170, 24);
    m_pStatus = new QLabel(pImageData);
    m_pStatus->setObjectName(Id(IDC_STATUS));
    // Width 696 - 456 = 240, so the status line ends at x 690, inside the group.
    m_pStatus->setGeometry(450, 18, AREA_WIDTH - 456, 24);

    BuildSelection();
    BuildKeys();
    BuildButtons();
}

// Selection buttons take no focus and never act as default buttons. Attach sets the face colours
// that ColourSelection later switches with SetColor.
CColorButton* CViewerDlg::MakeColorButton(QWidget* pParent, int nId, const QString& strCaption, const QRect& rect)
{
    auto* pButton = new CColorButton(pParent);
    pButton->setObjectName(Id(nId));
    pButton->setText(strCaption);
    pButton->setAutoDefault(false);
    pButton->setFocusPolicy(Qt::NoFocus);
    pButton->setGeometry(rect);
    pButton->Attach(nId, pParent, FACE_NORMAL, TEXT_COLOUR, DISABLED_COLOUR, BEVEL);
    return pButton;
}

QPushButton* CViewerDlg::MakeButton(QWidget* pParent, int nId, const QString& strCaption, const QRect& rect)
{
    auto* pButton = new QPushButton(strCaption, pParent);
    pButton->setObjectName(Id(nId));
    pButton->setAutoDefault(false);
    pButton->setGeometry(rect);
    return pButton;
}

void CViewerDlg::BuildSelection()
{
    auto* pDivision = new QGroupBox(LangText("Division", "分割"), this);
    pDivision->setGeometry(RIGHT_X, 2, RIGHT_WIDTH, 62);
    // Captions are cell counts. Button i selects i + 1 cells per side (ConnectKeys), so "9" gives
    // split 3.
    const char* const captions[] = {"1", "4", "9", "16"};
    for (int i = 0; i < 4; ++i)
        m_pDivision[i] = MakeColorButton(pDivision, DIVISION_IDS[i], captions[i], QRect(10 + i * 55, 22, 50, 30));

    auto* pCamera = new QGroupBox(LangText("Camera", "カメラ"), this);
    pCamera->setGeometry(RIGHT_X, 70, RIGHT_WIDTH, 196);
    for (int k = 0; k < CAMERA_COUNT; ++k) {
        // Four cameras per row. For example, k = 9 (camera 10) sits at column 1, row 2: x 65, y
        // 90. The last row ends at y 154, just above All at 158.
        const QRect rect(10 + (k % 4) * 55, 22 + (k / 4) * 34, 50, 30);
        m_pCameraButton[k] = MakeColorButton(pCamera, CAMERA_IDS[k], QString::number(k + 1), rect);
    }
    m_pAll = MakeColorButton(pCamera, IDC_ALL, LangText("All", "全て"), QRect(10, 158, 215, 30));

    auto* pMode = new QGroupBox(LangText("Display Mode", "表示モード"), this);
    pMode->setGeometry(RIGHT_X, 272, RIGHT_WIDTH, 56);
    // Both radio buttons share one group box, so Qt's auto-exclusivity keeps exactly one of them
    // checked.
    m_pRealTime = new QRadioButton(LangText("Real Time", "リアルタイム"), pMode);
    m_pRealTime->setObjectName(Id(IDC_REAL_TIME));
    m_pRealTime->setGeometry(12, 24, 108, 24);
    m_pTimeLag = new QRadioButton(LangText("Time Lag", "タイムラグ"), pMode);
    m_pTimeLag->setObjectName(Id(IDC_TIME_LAG));
    m_pTimeLag->setGeometry(124, 24, 108, 24);
}

void CViewerDlg::BuildKeys()
{
    const int nLanguage = UiLanguage();
    int x = MARGIN;
    std::size_t i = 0;
    // m_pKey[i] is the button of Keys()[i]. KeyButton and UpdateKeyImages both rely on this shared
    // order.
    for (const CKeyArtwork::Key& key : CKeyArtwork::Keys()) {
        auto* pKey = new CBitmapButton(this);
        pKey->setObjectName(Id(key.nId));
        pKey->LoadBitmaps(key.nNormal, key.nPressed, key.nDisabled, nLanguage);
        pKey->setGeometry(x, KEYS_Y, CKeyArtwork::KEY_WIDTH, CKeyArtwork::KEY_HEIGHT);
        // After STOP a 12-pixel gap separates the play keys from the step keys; other keys are 4
        // pixels apart.
        x += CKeyArtwork::KEY_WIDTH + (key.nId == IDC_STOP ? KEY_GROUP_GAP : KEY_GAP);
        m_pKey[i++] = pKey;
    }
    // x already includes the 4-pixel gap after the last key, so adding KEY_GROUP_GAP - KEY_GAP
    // gives a 12-pixel gap before Last Image.
    m_pLastImage = MakeButton(this, IDC_LAST_IMAGE, LangText("Last Image", "最新画像"),
                              QRect(x + KEY_GROUP_GAP - KEY_GAP, KEYS_Y + 6, 100, 32));
}

void CViewerDlg::BuildButtons()
{
    // Right-column buttons sit 42 pixels apart: at 342, 384 and 426.
    m_pFullScreen = MakeButton(this, IDC_FULL_SCREEN, LangText("Full Screen", "全画面"),
                               QRect(RIGHT_X, 342, RIGHT_WIDTH, 34));
    m_pSearch = MakeButton(this, IDC_SEARCH, LangText("Search", "検索"), QRect(RIGHT_X, 384, RIGHT_WIDTH, 34));
    m_pPrint = MakeButton(this, IDC_PRINT, LangText("Print", "印刷"), QRect(RIGHT_X, 426, RIGHT_WIDTH, 34));
}

void CViewerDlg::ConnectKeys()
{
    // Button indices are 0-based, but splits and cameras are 1-based, hence the + 1 in both loops.
    for (int i = 0; i < 4; ++i)
        connect(m_pDivision[i], &QPushButton::clicked, this, [this, i] { OnDivision(i + 1); });
    for (int k = 0; k < CAMERA_COUNT; ++k)
        connect(m_pCameraButton[k], &QPushButton::clicked, this, [this, k] { OnCamera(k + 1); });
    connect(m_pAll, &QPushButton::clicked, this, &CViewerDlg::OnAll);
    connect(m_pRealTime, &QRadioButton::clicked, this, &CViewerDlg::OnRealTime);
    connect(m_pTimeLag, &QRadioButton::clicked, this, &CViewerDlg::OnTimeLag);

    struct Handler {
        int nId;
        void (CViewerDlg::*fn)();
    };
    // Maps each key's control id to its handler; KeyButton finds the button by that id.
    static constexpr Handler kHandlers[] = {
        {IDC_REC, &CViewerDlg::OnRec},     {IDC_PLAY, &CViewerDlg::OnPlay},   {IDC_RPLAY, &CViewerDlg::OnRPlay},
        {IDC_STOP, &CViewerDlg::OnStop},   {IDC_REV, &CViewerDlg::OnRev},     {IDC_RSTEP, &CViewerDlg::OnRStep},
        {IDC_PAUSE, &CViewerDlg::OnPause}, {IDC_STEP, &CViewerDlg::OnStep},   {IDC_BLOCK, &CViewerDlg::OnBlock},
    };
    for (const Handler& handler : kHandlers)
        connect(KeyButton(handler.nId), &QAbstractButton::clicked, this, handler.fn);
    connect(m_pLastImage, &QPushButton::clicked, this, &CViewerDlg::OnLastImage);
    connect(m_pFullScreen, &QPushButton::clicked, this, &CViewerDlg::OnFullScreen);
    connect(m_pSearch, &QPushButton::clicked, this, &CViewerDlg::OnSearch);
    connect(m_pPrint, &QPushButton::clicked, this, &CViewerDlg::OnPrint);
}

// The position of nId in Keys() is the index into m_pKey. The loop is bounded by both sizes and
// returns nullptr for an unknown id.
CBitmapButton* CViewerDlg::KeyButton(int nId) const
{
    const auto keys = CKeyArtwork::Keys();
    for (std::size_t i = 0; i < keys.size() && i < m_pKey.size(); ++i) {
        if (keys[i].nId == nId)
            return m_pKey[i];
    }
    return nullptr;
}

void CViewerDlg::CreateDrawing()
{
    // The drawing is 696 x 232 picture pixels over the 696 x 464 area. The pens and brushes below
    // are indices into its tables.
    m_bmp.Create(m_pPicture, PICTURE_WIDTH, PICTURE_HEIGHT, CBmpUty::MODE_24BIT);
    m_nGreyPen = m_bmp.AddPen(CBmpUty::PS_SOLID, 3, 180, 180, 180);
    m_nBlackPen = m_bmp.AddPen(CBmpUty::PS_SOLID, 1, 0, 0, 0);
    m_nWhiteBrush = m_bmp.AddBrush(CBmpUty::HS_SOLID, 255, 255, 255);
    m_nRedPen = AddMarkPen(m_bmp);
    m_nRedBrush = AddMarkBrush(m_bmp);
}

// English when there is no application object.
int CViewerDlg::UiLanguage() const
{
    const CVX2200NETApp* pApp = GetApp();
    return pApp ? pApp->GetLanguage() : static_cast<int>(Language::English);
}

// Null when there is no application object; callers must check the result.
CVX2200Ctrl* CViewerDlg::Ctrl() const
{
    const CVX2200NETApp* pApp = GetApp();
    return pApp ? pApp->GetCtrl() : nullptr;
}

CVXImage* CViewerDlg::Image() const
{
    const CVX2200NETApp* pApp = GetApp();
    return pApp ? pApp->GetImage() : nullptr;
}

// ---------------------------------------------------------------------------
// Selection and drawing

void CViewerDlg::SetView(int nCamera, int nSplit)
{
    // Out-of-range input is clamped rather than rejected, so SetView(20, 0) gives camera 16 in the
    // one-camera view.
    m_nCamera = std::clamp(nCamera, 1, CAMERA_COUNT);
    m_nSplit = std::clamp(nSplit, 1, 4);
    // Any selection leaves All mode; OnAll sets it again after calling here.
    m_bAllCamera = 0;
    ColourSelection();
    // The slot buffers keep their bytes, but every cell counts as empty until pictures of the new
    // view arrive.
    ClearPictureFlags();
    // A change of view returns the zoom to 1x and restores the cursor and the status line.
    if (m_zoom.IsZoomed()) {
        m_zoom.Reset();
        m_pPicture->unsetCursor();
        RefreshStatusLine();
    }
    // Drops a drag in progress, so it cannot pan the new view.
    m_dragFrom.reset();
    PaintPicture();
}

void CViewerDlg::ColourSelection()
{
    // All always shows normal here; OnAll recolours it after SetView.
    m_pAll->SetColor(FACE_NORMAL, TEXT_COLOUR, DISABLED_COLOUR, BEVEL);
    for (int i = 0; i < 4; ++i)
        m_pDivision[i]->SetColor(i + 1 == m_nSplit ? FACE_SELECTED : FACE_NORMAL, TEXT_COLOUR, DISABLED_COLOUR, BEVEL);
    for (int k = 0; k < CAMERA_COUNT; ++k)
        m_pCameraButton[k]->SetColor(IsCameraInView(k + 1) ? FACE_SELECTED : FACE_NORMAL, TEXT_COLOUR,
                                     DISABLED_COLOUR, BEVEL);
}

void CViewerDlg::ClearPictureFlags()
{
    for (Slot& slot : m_slots)
        slot.bHasPicture = 0;
}

// Split 2 groups the cameras in fours (selecting 6 shows 5 to 8). Split 3 shows cameras 1 to 9 or
// 10 to 16, so selecting 10 shows seven cameras. Split 4 shows all 16.
bool CViewerDlg::IsCameraInView(int nCamera, int nSelected, int nSplit)
{
    if (nCamera < 1 || nCamera > CAMERA_COUNT || nSelected < 1 || nSelected > CAMERA_COUNT)
        return false;
    switch (nSplit) {
    case 1: return nCamera == nSelected;
    case 2: return (nCamera - 1) / 4 == (nSelected - 1) / 4;
    case 3: return (nCamera <= 9) == (nSelected <= 9);
    case 4: return true;
    default: return false;
    }
}

// Returns an empty PicRect for out-of-range input. For example, CellRect(1, 2, 3) takes column
// {463, 692} and row {77, 154}, giving {463, 77, 692, 154}.
PicRect CViewerDlg::CellRect(int nRow, int nColumn, int nSplit)
{
    if (nSplit < 1 || nSplit > 4 || nRow < 0 || nRow >= nSplit || nColumn < 0 || nColumn >= nSplit)
        return {};
    const Span& column = kColumns[nSplit - 1][nColumn];
    const Span& row = kRows[nSplit - 1][nRow];
    return {column.nFrom, row.nFrom, column.nTo, row.nTo};
}

// Starts from the lowest camera in view and fills the cells row by row. With camera 12 and split
// 3, the first is 10: cells 0 to 6 get cameras 10 to 16, and the last two cells (m = 17, 18) are
// skipped. An invalid nCamera makes nFirst 17, so nothing is drawn.
void CViewerDlg::DrawCameraCells(CBmpUty& bmp, int nCamera, int nSplit,
                                 const std::array<const std::uint8_t*, CAMERA_COUNT>& ppSlots, CellRectFn fnRect)
{
    if (nSplit < 1 || nSplit > 4)
        return;
    int nFirst = 1;
    while (nFirst <= CAMERA_COUNT && !IsCameraInView(nFirst, nCamera, nSplit))
        ++nFirst;
    int m = nFirst;
    for (int nRow = 0; nRow < nSplit; ++nRow) {
        for (int nColumn = 0; nColumn < nSplit; ++nColumn, ++m) {
            // Cells of cameras without a picture stay as Clear left them.
            if (m > CAMERA_COUNT || !ppSlots[static_cast<std::size_t>(m - 1)] || !IsCameraInView(m, nCamera, nSplit))
                continue;
            bmp.DrawPictureInRect(ppSlots[static_cast<std::size_t>(m - 1)], PICTURE_WIDTH, PICTURE_HEIGHT,
                                  fnRect(nRow, nColumn, nSplit));
        }
    }
}

void CViewerDlg::DrawSplitGrid(CBmpUty& bmp, int nWidth, int nHeight, int nSplit, int nGreyPen, int nBlackPen)
{
    if (nSplit < 1)
        return;
    for (int i = 0; i <= nSplit; ++i) {
        const int x = i * (nWidth / nSplit);
        const int y = i * (nHeight / nSplit);
        bmp.Line(nGreyPen, x, 0, x, nHeight);
        bmp.Line(nBlackPen, x + 2, 0, x + 2, nHeight);
        bmp.Line(nGreyPen, 0, y, nWidth, y);
        bmp.Line(nBlackPen, 0, y + 2, nWidth, y + 2);
    }
}

void CViewerDlg::DrawCells()
{
    // A slot without a picture is passed as nullptr, so its cell stays blank.
    std::array<const std::uint8_t*, CAMERA_COUNT> ppSlots {};
    for (int k = 0; k < CAMERA_COUNT; ++k)
        ppSlots[k] = m_slots[k].bHasPicture ? m_slots[k].pPicture.get() : nullptr;
    DrawCameraCells(m_bmp, m_nCamera, m_nSplit, ppSlots, &CViewerDlg::CellRect);
}

void CViewerDlg::DrawSingle(const std::uint8_t* pPicture)
{
    // The full-area cell of split 1: {1, 1, 691, 232}.
    m_bmp.DrawPictureInRect(pPicture, PICTURE_WIDTH, PICTURE_HEIGHT, CellRect(0, 0, 1));
}

void CViewerDlg::DrawGrid(int nSplit)
{
    // Uses the area widget's size (696 x 464), not the picture size.
    DrawSplitGrid(m_bmp, m_pPicture->width(), m_pPicture->height(), nSplit, m_nGreyPen, m_nBlackPen);
}

void CViewerDlg::PaintPicture()
{
    if (!m_bInitialised)
        return;
    // Clearing and the grid come first, so pictures and marks are drawn over them.
    m_bmp.Clear(m_nWhiteBrush);
    DrawGrid(m_nSplit);
    if (m_nPlayState == PLAY_STOP) {
        // When stopped only the grid shows, and the marks text is emptied to match.
        m_strMarksShown.clear();
        return;
    }
    DrawShown();
}

void CViewerDlg::DrawShown()
{
    // Zooming applies only when there is a picture to zoom; otherwise the normal view is drawn.
    if (m_zoom.IsZoomed() && ShownPicture()) {
        DrawZoomed();
        m_strMarksShown.clear();
        return;
    }
    if (!m_bAllCamera)
        DrawCells();
    else if (m_bAnyPicture)
        DrawSingle(m_slots[static_cast<std::size_t>(m_nLastPictureCamera)].pPicture.get());
    DrawAgeMarks();
}

void CViewerDlg::SetDisplayMode(int nMode)
{
    // Any value other than DISP_TIME_LAG counts as Real Time. setChecked does not emit clicked, so
    // OnRealTime and OnTimeLag are not called from here.
    m_nDispMode = nMode == DISP_TIME_LAG ? DISP_TIME_LAG : DISP_REAL_TIME;
    (m_nDispMode == DISP_REAL_TIME ? m_pRealTime : m_pTimeLag)->setChecked(true);
}

void CViewerDlg::EnablePlaybackModes(bool bEnable)
{
    m_pRealTime->setEnabled(bEnable);
    m_pTimeLag->setEnabled(bEnable);
    m_pLastImage->setEnabled(bEnable);
}

void CViewerDlg::UpdateKeyImages(int nMode)
{
    // An Image run keeps REC lit beside the key that plays.
    const int bRecLamp = m_nPlayState == PLAY_SAVING ? 1 : 0;
    // Applies only when the mode changed and is not 3 to 6. Those modes are still recorded below,
    // so returning from step (5) to play (1) applies play again.
    const bool bApply = nMode != m_nKeyImageMode && (nMode < KEY_BLOCK || nMode > KEY_RSTEP);
    m_nKeyImageMode = nMode;
    if (bApply)
        m_bRecModeLit = nMode == KEY_SAVING ? 1 : 0;
    // Returns early when neither the mode nor the Image run's lamp changed. When only the lamp
    // changed, just REC is reloaded.
    if (!bApply && bRecLamp == m_bRecLampLit)
        return;
    m_bRecLampLit = bRecLamp;
    const int nLanguage = UiLanguage();
    std::size_t i = 0;
    for (const CKeyArtwork::Key& key : CKeyArtwork::Keys()) {
        CBitmapButton* pKey = m_pKey[i++];
        const bool bRec = key.nId == IDC_REC;
        // Mode 8 changes REC only, and so does the run's lamp alone.
        if (key.nLit == 0 || (!bRec && (!bApply || nMode == KEY_SAVING)))
            continue;
        const bool bLit = bRec ? (m_bRecModeLit || bRecLamp) : LitModeOf(key.nId) == nMode;
        pKey->LoadBitmaps(bLit ? key.nLit : key.nNormal, key.nPressed, key.nDisabled, nLanguage);
    }
}

void CViewerDlg::ShowSpeed(int nStringId)
{
    // For example, at speed 2 this shows "<string>  :  X 2".
    m_pSpeed->setText(QStringLiteral("%1  :  X %2").arg(ResString(nStringId)).arg(m_nSpeed));
    m_pSpeed->show();
}

void CViewerDlg::HideSpeed()
{
    m_pSpeed->hide();
}

// ---------------------------------------------------------------------------
// Keys and buttons

void CViewerDlg::OnDivision(int nSplit)
{
    // Keeps the camera and changes only the split.
    SetView(m_nCamera, nSplit);
}

void CViewerDlg::OnCamera(int nCamera)
{
    // Keeps the split and changes only the camera.
    SetView(nCamera, m_nSplit);
}

void CViewerDlg::OnAll()
{
    SetView(1, 1);
    // SetView lit camera 1's button; All mode shows it normal instead, with All lit.
    m_pCameraButton[0]->SetColor(FACE_NORMAL, TEXT_COLOUR, DISABLED_COLOUR, BEVEL);
    m_pAll->SetColor(FACE_SELECTED, TEXT_COLOUR, DISABLED_COLOUR, BEVEL);
    // Set after SetView, which resets it to 0.
    m_bAllCamera = 1;
    // The area shows the last picture full size at once (in the still state no
    // new picture would come to fill it).
    PaintPicture();
}

void CViewerDlg::OnFullScreen()
{
    QScreen* pScreen = ChooseFullScreen();
    // Nothing opens when the screen choice was cancelled.
    if (!pScreen)
        return;
    CAllViewerDlg dlg(this, pScreen);
    // exec runs a nested event loop, so the page's timer keeps ticking while the full-screen view
    // is open.
    dlg.exec();
}

void CViewerDlg::OnSearch()
{
    CVX2200NETApp* pApp = GetApp();
    CPageHost* pMain = pApp ? pApp->GetMainWnd() : nullptr;
    // Nothing happens when there is no application object or no main window.
    if (pMain)
        pMain->SetSearchMode(true);
}

// ---------------------------------------------------------------------------
// Accessors, show and hide

bool CViewerDlg::HasPicture(int k) const
{
    // False for k outside 0 to 15.
    return k >= 0 && k < CAMERA_COUNT && m_slots[static_cast<std::size_t>(k)].bHasPicture != 0;
}

const std::uint8_t* CViewerDlg::GetSlotPicture(int k) const
{
    // The other slot getters likewise return nullptr, an empty string or 0 for k outside 0 to 15.
    return k >= 0 && k < CAMERA_COUNT ? m_slots[static_cast<std::size_t>(k)].pPicture.get() : nullptr;
}

QString CViewerDlg::GetSlotTime(int k) const
{
    return k >= 0 && k < CAMERA_COUNT ? m_slots[static_cast<std::size_t>(k)].strTime : QString();
}

int CViewerDlg::GetSlotFileSize(int k) const
{
    return k >= 0 && k < CAMERA_COUNT ? m_slots[static_cast<std::size_t>(k)].nFileSize : 0;
}

// Only the page's own showing and hiding count (changing tabs), not the main
// window being minimised and restored.
void CViewerDlg::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    // Spontaneous events come from the window system (minimise and restore) and are ignored.
    if (pEvent->spontaneous())
        return;
    m_bPageVisible = 1;
    CVX2200NETApp* pApp = GetApp();
    if (pApp && pApp->GetSearchPlayback()) {
        // A playback camera above 16 means all cameras, so All mode is used; otherwise the
        // one-camera view of that camera.
        if (pApp->GetPlaybackCamera() > CAMERA_COUNT)
            OnAll();
        else
            SetView(pApp->GetPlaybackCamera(), 1);
        m_nPlayState = PLAY_SEARCH;
    } else {
        m_nPlayState = PLAY_STOP;
    }
    // Painted after the play state is set, so a stopped page shows only the grid.
    PaintPicture();
}

void CViewerDlg::hideEvent(QHideEvent* pEvent)
{
    QWidget::hideEvent(pEvent);
    if (pEvent->spontaneous())
        return;
    m_bPageVisible = 0;
    // The timer keeps running; only the play state and the visibility flag change.
    m_nPlayState = PLAY_STOP;
}
