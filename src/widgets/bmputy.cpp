/*
 * Draws camera pictures, lines, boxes and labels onto a retained surface bound to one window,
 * through a table of up to 16 pens and 10 brushes picked by index. Create installs a filter on the
 * window. From then on each Resize grows the surface and each Paint event copies it onto the
 * window. Every drawing call goes through Paint, which draws into that surface and schedules a
 * repaint. If SetPainter handed over another QPainter, drawing goes there instead. Picture calls
 * draw straight from the caller's buffer, as laid out for the size given to Create.
 */
#include "widgets/bmputy.h"

#include "platform/prompter.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QObject>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

const char* const WARNING_CAPTION = "CBmpUty Warning";
const char* const TEXT_WIDTH_NOT_MULTIPLE_OF_4 = "WIDTHが４の倍数でない";
const char* const TEXT_ALREADY_CREATED = "ICBは、実体化したクラスに１つしか使用できません。\n\nV02L00より仕様変更";
const char* const TEXT_PEN_TABLE_FULL = "ペン確保失敗\n\nMAX_COLORTBLの増加を検討";
const char* const TEXT_PEN_STYLE_UNKNOWN = "ペン作成の種別が不明";
const char* const TEXT_PEN_TOO_WIDE = "ペン作成失敗\n\nペン幅は１以下にすること";
const char* const TEXT_BRUSH_TABLE_FULL = "ブラシ確保失敗\n\nMAX_BRUSHTBLの増加を検討";

// Pen styles 0 to 6 of AddPen.
constexpr Qt::PenStyle PEN_STYLES[] = {
    Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine,
};

// Hatch styles 0 to 5 of AddBrush: horizontal, vertical, "\", "/", cross, diagonal cross.
constexpr Qt::BrushStyle HATCH_STYLES[] = {
    Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern,
};

// Colour values are bytes: each is taken modulo 256.
QColor Colour(int nRed, int nGreen, int nBlue)
{
    // Masking keeps each channel in 0 to 255: 300 becomes 44 and -1 becomes 255.
    return QColor(nRed & 0xFF, nGreen & 0xFF, nBlue & 0xFF);
}

// A coordinate computed in 64 bits, brought back into the range QPainter takes.
int Coord(long long n)
{
    // Half the int range leaves room for a width or height to be added to the clamped value
    // without overflowing.
    return static_cast<int>(std::clamp<long long>(n, INT_MIN / 2, INT_MAX / 2));
}

// A picture buffer seen as an image, without copying it.
QImage PictureView(const unsigned char* pBits, int nWidth, int nHeight, int nMode)
{
    // A 24-bit row is width x 3 bytes; the product is taken in qsizetype so large widths cannot
    // overflow int.
    if (nMode == CBmpUty::MODE_24BIT)
        return QImage(pBits, nWidth, nHeight, static_cast<qsizetype>(nWidth) * 3, QImage::Format_BGR888);
    return QImage(pBits, nWidth, nHeight, nWidth, QImage::Format_Grayscale8);
}

} // namespace

class CBmpUty::CWindowFilter : public QObject {
public:
    explicit CWindowFilter(CBmpUty& owner) : m_owner(owner) {}

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        // Only events of the bound window are handled; m_pWindow is a QPointer, so once the window
        // is destroyed nothing matches.
        return pWatched == m_owner.m_pWindow.data() && m_owner.OnWindowEvent(pEvent);
    }

private:
    CBmpUty& m_owner;
};

CBmpUty::CBmpUty() = default;

CBmpUty::~CBmpUty()
{
    Release();
}

int CBmpUty::Create(QWidget* pWindow, int nSourceWidth, int nSourceHeight, int nMode)
{
    // The width check comes first, so an odd width is reported even on an object that is already
    // bound.
    if (nSourceWidth % 4 != 0) {
        ShowWarning(TEXT_WIDTH_NOT_MULTIPLE_OF_4);
        return -1;
    }
    if (m_bCreated) {
        ShowWarning(TEXT_ALREADY_CREATED);
        return -1;
    }
    if (!pWindow)
        return -1;

    // m_pWindow must be set before GrowSurface, which reads the window's size and palette.
    m_nMode = nMode;
    m_pWindow = pWindow;
    m_pFilter = std::make_unique<CWindowFilter>(*this);
    pWindow->installEventFilter(m_pFilter.get());
    m_surface = QImage();
    GrowSurface();
    m_bCreated = true;

    // A 641-pixel-wide window gives (641 + 3) / 4 * 4 = 644, so the destination can be slightly
    // wider than the window.
    m_nDestWidth = (pWindow->width() + 3) / 4 * 4;
    m_nDestHeight = pWindow->height();
    m_nSourceWidth = nSourceWidth / 4 * 4;
    m_nSourceHeight = nSourceHeight;
    return 0;
}

void CBmpUty::Release()
{
    if (!m_bCreated)
        return;
    m_bCreated = false;
    // The filter is removed before it is destroyed, and update() lets the window repaint itself
    // without the surface.
    if (m_pWindow) {
        m_pWindow->removeEventFilter(m_pFilter.get());
        m_pWindow->update();
    }
    m_pFilter.reset();
    m_pWindow = nullptr;
    m_surface = QImage();
    m_pPainter = nullptr;
}

QPainter* CBmpUty::SetPainter(QPainter* pPainter)
{
    // Returns the previous painter so a caller can put it back after drawing elsewhere.
    return std::exchange(m_pPainter, pPainter);
}

template <typename Draw>
void CBmpUty::Paint(BkMode mode, Draw fnDraw)
{
    if (!m_bCreated)
        return;
    // Every call starts from aliased, unsmoothed drawing on a white background; pens and brushes
    // then choose opaque or transparent gaps.
    auto prepare = [mode](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.setBackground(Qt::white);
        painter.setBackgroundMode(mode == BK_OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    };
    // save and restore leave a borrowed painter as its owner set it; no window update follows,
    // since nothing was drawn into the surface.
    if (m_pPainter) {
        m_pPainter->save();
        prepare(*m_pPainter);
        fnDraw(*m_pPainter);
        m_pPainter->restore();
        return;
    }
    // The painter is ended before update() so the surface is finished when the repaint copies it.
    QPainter painter(&m_surface);
    prepare(painter);
    fnDraw(painter);
    painter.end();
    if (m_pWindow)
        m_pWindow->update();
}

void CBmpUty::DrawPicture(const unsigned char* pBits, int nSourceWidth, int nSourceHeight)
{
    // The picture starts at (1, 1), not at the origin.
    DrawStretched(pBits, nSourceWidth, nSourceHeight, QRect(1, 1, m_nDestWidth, m_nDestHeight));
}

PicRect CBmpUty::DestRect(int nSourceWidth, int nSourceHeight, const PicRect& rect) const
{
    if (nSourceWidth <= 0 || nSourceHeight <= 0)
        return {};
    // Products are taken in 64 bits before dividing: with a 644-wide destination and a 640-wide
    // picture, left 320 maps to 320 x 644 / 640 = 322.
    const long long nDestWidth = m_nDestWidth;
    const long long nDestHeight = m_nDestHeight;
    return {
        Coord(rect.left * nDestWidth / nSourceWidth),
        Coord(rect.top * nDestHeight / nSourceHeight),
        Coord(rect.right * nDestWidth / nSourceWidth),
        Coord(nDestHeight * rect.bottom / nSourceHeight),
    };
}

void CBmpUty::DrawPictureInRect(const unsigned char* pBits, int nSourceWidth, int nSourceHeight,
                                const PicRect& rect)
{
    const PicRect dest = DestRect(nSourceWidth, nSourceHeight, rect);
    DrawStretched(pBits, nSourceWidth, nSourceHeight,
                  QRect(dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top));
}

// The buffer is read as a picture of the size given to Create; the part of it
// the caller names (0, 0, width, height) is stretched into target.
void CBmpUty::DrawStretched(const unsigned char* pBits, int nSourceWidth, int nSourceHeight, const QRect& target)
{
    if (!pBits || nSourceWidth <= 0 || nSourceHeight <= 0 || target.isEmpty()
        || m_nSourceWidth <= 0 || m_nSourceHeight <= 0)
        return;
    const QImage view = PictureView(pBits, m_nSourceWidth, m_nSourceHeight, m_nMode);
    // The source is clipped to the size given to Create, so a caller claiming 704 x 480 on a 640 x
    // 480 buffer still reads only 640 x 480.
    const QRect source(0, 0, std::min(nSourceWidth, m_nSourceWidth), std::min(nSourceHeight, m_nSourceHeight));
    Paint(BK_TRANSPARENT, [&](QPainter& painter) { painter.drawImage(target, view, source); });
}

void CBmpUty::DrawPictureZoomed(const unsigned char* pBits, int nSourceWidth, int nSourceHeight, const PicRect& rect,
                                const QRectF& visible)
{
    // On a zero or negative picture size DestRect returns an empty rect, so the target check below
    // rejects it.
    const PicRect dest = DestRect(nSourceWidth, nSourceHeight, rect);
    const QRect target(dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top);
    if (!pBits || nSourceWidth <= 0 || nSourceHeight <= 0 || target.isEmpty() || !visible.isValid()
        || m_nSourceWidth <= 0 || m_nSourceHeight <= 0)
        return;
    const QImage view = PictureView(pBits, m_nSourceWidth, m_nSourceHeight, m_nMode);
    // Clipping keeps the zoom inside the picture: visible (600, 0, 80, 60) on a 640-wide picture
    // reads only (600, 0, 40, 60).
    const QRectF source = visible.intersected(QRectF(0, 0, std::min(nSourceWidth, m_nSourceWidth),
                                                     std::min(nSourceHeight, m_nSourceHeight)));
    if (source.isEmpty())
        return;
    Paint(BK_TRANSPARENT, [&](QPainter& painter) {
        // Set inside fnDraw because Paint's preparation has just turned smoothing off.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRectF(target), view, source);
    });
}

void CBmpUty::StretchPicture(QPainter& painter, const QRect& target, const unsigned char* pBits, int nWidth,
                             int nHeight, int nMode)
{
    if (!pBits || nWidth <= 0 || nHeight <= 0 || target.isEmpty())
        return;
    const QImage view = PictureView(pBits, nWidth, nHeight, nMode);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The whole buffer is read at the size passed here, not the size given to Create, so this
    // works without any bound window.
    painter.drawImage(target, view, view.rect());
    painter.restore();
}

void CBmpUty::Clear(int nBrush)
{
    const CBrushEntry* pEntry = BrushAt(nBrush);
    if (!pEntry || !m_pWindow)
        return;
    const QRect area = m_pWindow->rect();
    Paint(pEntry->mode, [&](QPainter& painter) {
        // An opaque hatched brush first lays the white background, so the hatch gaps come out
        // white rather than showing the old drawing.
        if (pEntry->mode == BK_OPAQUE && pEntry->brush->style() != Qt::SolidPattern)
            painter.fillRect(area, painter.background());
        painter.fillRect(area, *pEntry->brush);
    });
}

void CBmpUty::Line(int nPen, int x1, int y1, int x2, int y2)
{
    const CPenEntry* pEntry = PenAt(nPen);
    if (!pEntry)
        return;
    Paint(pEntry->mode, [&](QPainter& painter) {
        painter.setPen(*pEntry->pen);
        painter.drawLine(x1, y1, x2, y2);
    });
}

void CBmpUty::FrameBox(int nPen, int x, int y, int nWidth, int nHeight)
{
    const CPenEntry* pEntry = PenAt(nPen);
    if (!pEntry)
        return;
    // Right and bottom lie one past x + width and y + height: x 10 with width 5 gives a right edge
    // at 16.
    const int nRight = Coord(static_cast<long long>(x) + nWidth + 1);
    const int nBottom = Coord(static_cast<long long>(y) + nHeight + 1);
    const QPoint corners[] = {{x, y}, {nRight, y}, {nRight, nBottom}, {x, nBottom}, {x, y}};
    Paint(pEntry->mode, [&](QPainter& painter) {
        painter.setPen(*pEntry->pen);
        painter.drawPolyline(corners, 5);
    });
}

QRect CBmpUty::Label(int nBrush, int nRight, int nTop, int nPixelSize, const QString& strText,
                     const QColor& textColour)
{
    const CBrushEntry* pEntry = BrushAt(nBrush);
    if (!pEntry || !m_pWindow || strText.isEmpty() || nPixelSize <= 0)
        return {};
    QFont font = m_pWindow->font();
    font.setPixelSize(nPixelSize);
    font.setBold(true);
    const QFontMetrics metrics(font);
    // Padding is a quarter of the text height, at least 2: a 12-pixel label gets 3 pixels on each
    // side and 1 extra pixel of height.
    const int nPad = std::max(2, nPixelSize / 4);
    const QSize size(metrics.horizontalAdvance(strText) + 2 * nPad, metrics.height() + nPad / 2);
    // The box is anchored by its right edge, so longer text grows to the left.
    const QRect box(QPoint(nRight - size.width(), nTop), size);
    Paint(pEntry->mode, [&](QPainter& painter) {
        painter.fillRect(box, *pEntry->brush);
        painter.setFont(font);
        painter.setPen(textColour);
        painter.drawText(box, Qt::AlignCenter, strText);
    });
    return box;
}

int CBmpUty::AddPen(int nStyle, int nWidth, int nRed, int nGreen, int nBlue)
{
    // A free entry is one with no pen; refused styles never fill an entry, so they do not use up
    // the table.
    const auto free = std::find_if(m_pens.begin(), m_pens.end(), [](const CPenEntry& e) { return !e.pen; });
    if (free == m_pens.end()) {
        ShowWarning(TEXT_PEN_TABLE_FULL);
        return -1;
    }
    const int nIndex = static_cast<int>(free - m_pens.begin());
    if (nStyle < PS_SOLID || nStyle > PS_INSIDEFRAME) {
        ShowWarning(TEXT_PEN_STYLE_UNKNOWN);
        return nIndex;
    }
    // Dashed and dotted styles are checked against the width limit; solid, null and inside-frame
    // pens may be any width.
    const bool bPatterned = nStyle >= PS_DASH && nStyle <= PS_DASHDOTDOT;
    if (bPatterned && nWidth > 1) {
        ShowWarning(TEXT_PEN_TOO_WIDE);
        return nIndex;
    }
    // Wide pens end and join round, so grid lines meet without notches.
    free->pen = QPen(Colour(nRed, nGreen, nBlue), std::max(nWidth, 0), PEN_STYLES[nStyle], Qt::RoundCap,
                     Qt::RoundJoin);
    // Patterned pens are transparent so their gaps show what lies beneath; all other pens are
    // opaque.
    free->mode = bPatterned ? BK_TRANSPARENT : BK_OPAQUE;
    return nIndex;
}

void CBmpUty::RemovePen(int nIndex)
{
    // Out-of-range indexes are ignored; resetting the entry makes it free for the next AddPen.
    if (nIndex >= 0 && nIndex < MAX_COLORTBL)
        m_pens[static_cast<std::size_t>(nIndex)] = {};
}

int CBmpUty::AddBrush(int nHatch, int nRed, int nGreen, int nBlue)
{
    const auto free = std::find_if(m_brushes.begin(), m_brushes.end(), [](const CBrushEntry& e) { return !e.brush; });
    if (free == m_brushes.end()) {
        ShowWarning(TEXT_BRUSH_TABLE_FULL);
        return -1;
    }
    const int nIndex = static_cast<int>(free - m_brushes.begin());
    if (nHatch == HS_SOLID) {
        free->brush = QBrush(Colour(nRed, nGreen, nBlue), Qt::SolidPattern);
        // A solid brush covers everything it fills, so its background mode has no visible effect;
        // hatched brushes are opaque so Clear whitens their gaps.
        free->mode = BK_TRANSPARENT;
    } else if (nHatch >= HS_HORIZONTAL && nHatch <= HS_DIAGCROSS) {
        free->brush = QBrush(Colour(nRed, nGreen, nBlue), HATCH_STYLES[nHatch]);
        free->mode = BK_OPAQUE;
    }
    // Any other hatch makes no brush; like a refused pen, the entry stays free.
    return nIndex;
}

void CBmpUty::RemoveBrush(int nIndex)
{
    if (nIndex >= 0 && nIndex < MAX_BRUSHTBL)
        m_brushes[static_cast<std::size_t>(nIndex)] = {};
}

const CBmpUty::CPenEntry* CBmpUty::PenAt(int nIndex) const
{
    // Null for an out-of-range index or a free entry, so drawing calls with a bad index draw
    // nothing.
    if (nIndex < 0 || nIndex >= MAX_COLORTBL || !m_pens[static_cast<std::size_t>(nIndex)].pen)
        return nullptr;
    return &m_pens[static_cast<std::size_t>(nIndex)];
}

const CBmpUty::CBrushEntry* CBmpUty::BrushAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= MAX_BRUSHTBL || !m_brushes[static_cast<std::size_t>(nIndex)].brush)
        return nullptr;
    return &m_brushes[static_cast<std::size_t>(nIndex)];
}

void CBmpUty::ShowWarning(const char* pszText) const
{
    GetPrompter().MessageBox(pszText, WARNING_CAPTION, MessageIcon::Error, MessageButtons::Ok);
}

bool CBmpUty::OnWindowEvent(QEvent* pEvent)
{
    // Returning false lets the window handle the resize as usual once the surface has grown.
    if (pEvent->type() == QEvent::Resize) {
        GrowSurface();
        return false;
    }
    if (pEvent->type() != QEvent::Paint)
        return false;
    const QRect area = static_cast<QPaintEvent*>(pEvent)->rect();
    QPainter painter(m_pWindow.data());
    // Only the damaged area is copied; returning true replaces the window's own painting.
    painter.drawImage(area, m_surface, area);
    return true;
}

// The surface keeps what was drawn and grows with the window; a window that
// shrinks keeps its drawing for when it grows again.
void CBmpUty::GrowSurface()
{
    // The new size is never smaller than the current surface in either direction, nor smaller than
    // 1 x 1, so a shrink followed by a grow loses nothing.
    const QSize size = m_pWindow->size().expandedTo(m_surface.size()).expandedTo(QSize(1, 1));
    if (size == m_surface.size())
        return;
    QImage grown(size, QImage::Format_RGB32);
    // New areas take the window's background colour before the old surface is copied to the top
    // left.
    grown.fill(m_pWindow->palette().color(m_pWindow->backgroundRole()));
    if (!m_surface.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, m_surface);
    }
    m_surface = std::move(grown);
}
