/*
 * Tests CBmpUty, which draws into an off-screen surface sized from a window and shows it on that
 * window or through a caller's QPainter. Create binds one window and fixes the destination size.
 * Pens and brushes go into fixed tables and are then used by index in Clear, Line, FrameBox and
 * Label. Pictures are 3-byte blue-green-red pixel arrays stretched onto the destination. Warnings
 * go through a prompter, which CScriptedPrompter records so each test can check their text,
 * caption and icon.
 */
#include "widgets/bmputy.h"

#include "fixtures/scriptedprompter.h"

#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The source picture size shared by every test: 696 is a multiple of four, which Create accepts,
// while 698 is refused.
constexpr int SRC_W = 696;
constexpr int SRC_H = 232;

// A display picture in blue, green, red order: red on the left half, green on
// the right.
std::vector<unsigned char> HalfAndHalf()
{
    // Three bytes per pixel with no row padding; the vector is value-initialised, so every pixel
    // starts black.
    std::vector<unsigned char> bits(static_cast<std::size_t>(SRC_W) * SRC_H * 3);
    for (int y = 0; y < SRC_H; ++y)
        for (int x = 0; x < SRC_W; ++x) {
            // Byte offset of pixel (x, y): row y times 696 pixels, plus x, times 3 bytes.
            unsigned char* p = &bits[(static_cast<std::size_t>(y) * SRC_W + x) * 3];
            // Byte 2 is red and byte 1 is green in this order, so columns 0 to 347 become pure red
            // and 348 to 695 pure green. Red near a left edge and green near a right edge then
            // prove the whole picture was drawn, not a crop.
            p[x < SRC_W / 2 ? 2 : 1] = 255;
        }
    return bits;
}

// The smallest rectangle holding every pixel that differs from crBackground.
PicRect PaintedArea(const QImage& image, QColor crBackground)
{
    // Starts inverted so any painted pixel shrinks it; if nothing differs, right stays INT_MIN,
    // which the white Clear check relies on.
    PicRect area{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != crBackground) {
                area.left = std::min(area.left, x);
                area.top = std::min(area.top, y);
                // Right and bottom are one past the last painted pixel, so a 700 x 232 area drawn
                // from (1, 1) gives {1, 1, 701, 233}.
                area.right = std::max(area.right, x + 1);
                area.bottom = std::max(area.bottom, y + 1);
            }
    return area;
}

// The default 1100 x 800 exceeds every destination used here (at most 1024 x 768), so nothing is
// clipped, and black makes drawn pixels stand out to PaintedArea.
QImage Canvas(int nWidth = 1100, int nHeight = 800)
{
    QImage canvas(nWidth, nHeight, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    return canvas;
}

void ExpectWarning(const CScriptedPrompter& prompter, const char* pszText)
{
    // Only the most recent ask is checked; the ASSERT returns from the helper before back() could
    // run on an empty list.
    ASSERT_FALSE(prompter.Asks().empty());
    const auto& asked = prompter.Asks().back();
    EXPECT_EQ(asked.strText, pszText);
    EXPECT_EQ(asked.strCaption, "CBmpUty Warning");
    EXPECT_EQ(asked.icon, MessageIcon::Error);
}

} // namespace

// Lets gtest print PicRect values in failure messages of EXPECT_EQ on rectangles.
std::ostream& operator<<(std::ostream& out, const PicRect& r)
{
    return out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

TEST(BmpUty, CreateChecksTheWidthAndBindsOneWindowOnce)
{
    CScriptedPrompter prompter;
    QWidget window;
    window.resize(697, 232);
    QWidget other;
    other.resize(100, 100);
    CBmpUty bmp;
    // A null window is refused silently: no prompt is recorded.
    EXPECT_EQ(bmp.Create(nullptr, SRC_W, SRC_H, 3), -1);
    EXPECT_TRUE(prompter.Asks().empty());
    // 698 is not a multiple of four, so it is refused with a warning and the object stays
    // uncreated.
    EXPECT_EQ(bmp.Create(&window, 698, SRC_H, 3), -1);
    ExpectWarning(prompter, "WIDTHが４の倍数でない");
    EXPECT_FALSE(bmp.IsCreated());

    ASSERT_EQ(bmp.Create(&window, SRC_W, SRC_H, 3), 0);
    // The destination follows the window, not the picture: a 697-wide window gives 700 here, and
    // the 100-wide window bound later gives 100.
    EXPECT_EQ(bmp.GetDestWidth(), 700);
    EXPECT_EQ(bmp.GetDestHeight(), 232);
    EXPECT_EQ(prompter.Asks().size(), 1u);

    // Once bound, a second Create with another window fails with a warning and keeps the first
    // window's 700-wide destination.
    EXPECT_EQ(bmp.Create(&other, SRC_W, SRC_H, 3), -1);
    ExpectWarning(prompter, "ICBは、実体化したクラスに１つしか使用できません。\n\nV02L00より仕様変更");
    const int nBrush = bmp.AddBrush(CBmpUty::HS_SOLID, 0, 0, 255);
    bmp.Clear(nBrush);
    EXPECT_EQ(bmp.GetDestWidth(), 700);
    EXPECT_EQ(bmp.Surface().pixelColor(696, 231), QColor(0, 0, 255));
    // Clear fills the surface and shows it on the bound window only; the other window is
    // untouched.
    EXPECT_EQ(window.grab().toImage().pixelColor(696, 231), QColor(0, 0, 255)) << "the window shows the drawing";
    EXPECT_NE(other.grab().toImage().pixelColor(50, 50), QColor(0, 0, 255));

    // Release unbinds, after which Create binds a different window with no further warning.
    bmp.Release();
    EXPECT_FALSE(bmp.IsCreated());
    EXPECT_EQ(bmp.Create(&other, SRC_W, SRC_H, 3), 0);
    EXPECT_EQ(bmp.GetDestWidth(), 100);
    EXPECT_EQ(prompter.Asks().size(), 2u);
}

TEST(BmpUty, DrawPictureFillsTheDestinationSizeFromOneOne)
{
    QWidget window;
    window.resize(697, 232);
    CBmpUty bmp;
    ASSERT_EQ(bmp.Create(&window, SRC_W, SRC_H, 3), 0);
    const std::vector<unsigned char> bits = HalfAndHalf();

    // Through a caller's painter the whole 700 x 232 destination shows.
    QImage canvas = Canvas();
    // With a painter set, drawing goes to the caller's device instead of the window; it is unset
    // before the next call so that call draws on the window.
    QPainter painter(&canvas);
    bmp.SetPainter(&painter);
    bmp.DrawPicture(bits.data(), SRC_W, SRC_H);
    painter.end();
    bmp.SetPainter(nullptr);
    // The destination starts one pixel in from the corner, hence {1, 1, 701, 233} for the 700 x
    // 232 destination.
    EXPECT_EQ(PaintedArea(canvas, Qt::black), (PicRect{1, 1, 701, 233}));
    EXPECT_EQ(canvas.pixelColor(340, 100), QColor(255, 0, 0));
    EXPECT_EQ(canvas.pixelColor(360, 100), QColor(0, 255, 0));

    // On the window, what lies beyond its 697 columns is cut off.
    bmp.DrawPicture(bits.data(), SRC_W, SRC_H);
    const QImage shown = window.grab().toImage();
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(696, 231), QColor(0, 255, 0));
    EXPECT_NE(shown.pixelColor(0, 0), QColor(255, 0, 0));
}

TEST(BmpUty, DrawPictureInRectScalesWithIntegerArithmetic)
{
    // Each case gives a window size, a rectangle in source coordinates (696 x 232) and the
    // expected destination rectangle. Coordinates scale by destination size over source size with
    // truncating integer division: for the 697 x 232 window, 345 * 700 / 696 = 346.98 gives 346;
    // for 1024 x 768, 524 * 1024 / 696 = 770.9 gives 770 and 174 * 768 / 232 gives 576.
    struct Case {
        int nWindowWidth;
        int nWindowHeight;
        PicRect rect;
        PicRect dest;
    } cases[] = {
        {697, 232, {348, 116, 696, 232}, {350, 116, 700, 232}},
        {697, 232, {1, 1, 691, 232}, {1, 1, 694, 232}},     // 691 x 700 / 696 = 694.97
        {697, 232, {174, 58, 345, 115}, {175, 58, 346, 115}},
        {1024, 768, {0, 0, 174, 58}, {0, 0, 256, 192}},
        {1024, 768, {524, 174, 696, 232}, {770, 576, 1024, 768}},
    };
    const std::vector<unsigned char> bits = HalfAndHalf();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nWindowWidth);
        QWidget window;
        window.resize(c.nWindowWidth, c.nWindowHeight);
        CBmpUty bmp;
        ASSERT_EQ(bmp.Create(&window, SRC_W, SRC_H, 3), 0);
        EXPECT_EQ(bmp.DestRect(SRC_W, SRC_H, c.rect), c.dest);
        QImage canvas = Canvas();
        QPainter painter(&canvas);
        bmp.SetPainter(&painter);
        bmp.DrawPictureInRect(bits.data(), SRC_W, SRC_H, c.rect);
        painter.end();
        // The drawing fills exactly the rectangle DestRect computed, no more.
        EXPECT_EQ(PaintedArea(canvas, Qt::black), c.dest);
        // The whole picture is stretched, not a part of it cut out.
        EXPECT_EQ(canvas.pixelColor(c.dest.left, c.dest.top), QColor(255, 0, 0));
        EXPECT_EQ(canvas.pixelColor(c.dest.right - 1, c.dest.bottom - 1), QColor(0, 255, 0));
    }
}

// A zoom draws the part of the picture it is given over the whole
// destination of the cell, smoothly; the picture's own bytes stay as they were.
TEST(BmpUty, DrawPictureZoomedFillsTheCellWithThePartShown)
{
    QWidget window;
    window.resize(696, 464);
    CBmpUty bmp;
    ASSERT_EQ(bmp.Create(&window, SRC_W, SRC_H, 3), 0);
    const std::vector<unsigned char> bits = HalfAndHalf();
    const std::vector<unsigned char> before = bits;
    // The same cell as the 691-wide case above; its destination now depends on this 696-wide
    // window.
    const PicRect cell {1, 1, 691, 232};
    const PicRect dest = bmp.DestRect(SRC_W, SRC_H, cell);
    struct Case {
        // Part of the source picture, in its 696 x 232 pixel coordinates, stretched over the whole
        // cell: 174 x 58 is a quarter of each side, so 4x, and 87 x 29 an eighth, so 8x.
        QRectF visible;
        QColor left;  // near the cell's left edge
        QColor right; // near its right edge
    } cases[] = {
        {{0, 0, 174, 58}, QColor(255, 0, 0), QColor(255, 0, 0)},     // 4x in the red half
        {{500, 100, 87, 29}, QColor(0, 255, 0), QColor(0, 255, 0)},  // 8x in the green half
        {{261, 0, 174, 58}, QColor(255, 0, 0), QColor(0, 255, 0)},   // across the middle
        {{0, 0, 696, 232}, QColor(255, 0, 0), QColor(0, 255, 0)},    // 1x
    };
    for (const Case& c : cases) {
        bmp.DrawPictureZoomed(bits.data(), SRC_W, SRC_H, cell, c.visible);
        // Samples the middle row, two pixels in from the left and three in from the exclusive
        // right edge, clear of smoothing at the borders.
        const int y = (dest.top + dest.bottom) / 2;
        EXPECT_EQ(bmp.Surface().pixelColor(dest.left + 2, y), c.left) << c.visible.x();
        EXPECT_EQ(bmp.Surface().pixelColor(dest.right - 3, y), c.right) << c.visible.x();
        // Everything outside the cell keeps the window's background colour, so a zoom never spills
        // beyond its destination.
        EXPECT_EQ(PaintedArea(bmp.Surface(), window.palette().color(window.backgroundRole())), dest);
    }
    // Across the middle at 4x the boundary lands in the middle of the cell, blended over a few pixels.
    bmp.DrawPictureZoomed(bits.data(), SRC_W, SRC_H, cell, QRectF(261, 0, 174, 58));
    const int xMiddle = (dest.left + dest.right) / 2;
    const QColor mixed = bmp.Surface().pixelColor(xMiddle, 100);
    // Smooth scaling blends the colours at the boundary, so both channels are non-zero there while
    // 8 pixels to either side stay pure.
    EXPECT_GT(mixed.red(), 0);
    EXPECT_GT(mixed.green(), 0);
    EXPECT_EQ(bmp.Surface().pixelColor(xMiddle - 8, 100), QColor(255, 0, 0));
    EXPECT_EQ(bmp.Surface().pixelColor(xMiddle + 8, 100), QColor(0, 255, 0));
    EXPECT_TRUE(bits == before);
    // Nothing to draw: no part, no picture.
    const QImage drawn = bmp.Surface().copy();
    // An empty part, a part wholly outside the 696 x 232 picture and a null picture each leave the
    // surface unchanged.
    bmp.DrawPictureZoomed(bits.data(), SRC_W, SRC_H, cell, QRectF());
    bmp.DrawPictureZoomed(bits.data(), SRC_W, SRC_H, cell, QRectF(800, 300, 10, 10));
    bmp.DrawPictureZoomed(nullptr, SRC_W, SRC_H, cell, QRectF(0, 0, 10, 10));
    EXPECT_EQ(bmp.Surface(), drawn);
}

TEST(BmpUty, LabelDrawsTextOnItsBrushLeftOfItsTopRightCorner)
{
    QWidget window;
    window.resize(300, 200);
    CBmpUty bmp;
    ASSERT_EQ(bmp.Create(&window, SRC_W, SRC_H, 3), 0);
    const int nBlack = bmp.AddBrush(CBmpUty::HS_SOLID, 0, 0, 0);
    bmp.Clear(nBlack);
    const int nRed = bmp.AddBrush(CBmpUty::HS_SOLID, 224, 0, 0);
    // Arguments are brush, right edge, top, height, text and text colour; the returned box is the
    // area filled.
    const QRect box = bmp.Label(nRed, 250, 20, 16, QStringLiteral("12 s"), Qt::white);
    ASSERT_FALSE(box.isEmpty());
    // 250 is an exclusive right edge: the box ends at column 249 and grows leftwards with the
    // text.
    EXPECT_EQ(box.right() + 1, 250);
    EXPECT_EQ(box.top(), 20);
    EXPECT_GE(box.height(), 16);
    // Only the box was painted on the black surface.
    EXPECT_EQ(PaintedArea(bmp.Surface(), Qt::black), (PicRect {box.left(), box.top(), 250, box.bottom() + 1}));
    int nWhite = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            nWhite += bmp.Surface().pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
    EXPECT_GT(nWhite, 10);
    // The top-left corner lies outside the glyphs and shows the brush colour.
    EXPECT_EQ(bmp.Surface().pixelColor(box.left(), box.top()), QColor(224, 0, 0));
    // A longer text makes a wider box; no brush or no text draws nothing.
    EXPECT_GT(bmp.Label(nRed, 250, 60, 16, QStringLiteral("59 min"), Qt::white).width(), box.width());
    const QImage drawn = bmp.Surface().copy();
    // nRed + 1 was never filled by AddBrush, so it counts as no brush.
    EXPECT_TRUE(bmp.Label(nRed + 1, 250, 100, 16, QStringLiteral("1 h"), Qt::white).isEmpty());
    EXPECT_TRUE(bmp.Label(nRed, 250, 100, 16, QString(), Qt::white).isEmpty());
    EXPECT_EQ(bmp.Surface(), drawn);
}

TEST(BmpUty, ClearLineAndFrameBoxDrawWithTheirTools)
{
    QWidget window;
    window.resize(200, 100);
    CBmpUty bmp;
    ASSERT_EQ(bmp.Create(&window, SRC_W, SRC_H, 3), 0);
    const int nWhite = bmp.AddBrush(CBmpUty::HS_SOLID, 255, 255, 255);
    const int nCross = bmp.AddBrush(CBmpUty::HS_CROSS, 255, 0, 0);
    const int nBlack = bmp.AddPen(CBmpUty::PS_SOLID, 1, 0, 0, 0);
    const int nGrey = bmp.AddPen(CBmpUty::PS_SOLID, 3, 180, 180, 180);
    const int nDash = bmp.AddPen(CBmpUty::PS_DASH, 1, 0, 0, 255);
    const int nNull = bmp.AddPen(CBmpUty::PS_NULL, 1, 0, 0, 0);
    // A reference, so each check sees the surface after the latest drawing call.
    const QImage& s = bmp.Surface();

    // A hatched brush fills its gaps with white (opaque background).
    bmp.Clear(nCross);
    int nRed = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const QColor c = s.pixelColor(x, y);
            ASSERT_TRUE(c == QColor(255, 0, 0) || c == QColor(255, 255, 255)) << x << "," << y;
            nRed += c == QColor(255, 0, 0);
        }
    EXPECT_GT(nRed, 0);
    // Under half the pixels are red, so the hatch leaves gaps, and those are white rather than the
    // earlier contents.
    EXPECT_LT(nRed, 200 * 100 / 2);

    bmp.Clear(nWhite);
    EXPECT_EQ(PaintedArea(s, Qt::white).right, INT_MIN);

    bmp.FrameBox(nBlack, 10, 20, 30, 40);
    // For width 30 and height 40 from (10, 20) the frame covers columns 10 to 41 and rows 20 to
    // 61, giving {10, 20, 42, 62}; only the outline is drawn, so (25, 40) stays white.
    EXPECT_EQ(PaintedArea(s, Qt::white), (PicRect{10, 20, 42, 62}));
    for (QPoint p : {QPoint(10, 20), QPoint(41, 20), QPoint(41, 61), QPoint(10, 61), QPoint(25, 20), QPoint(10, 40)})
        EXPECT_EQ(s.pixelColor(p), QColor(0, 0, 0)) << p.x() << "," << p.y();
    EXPECT_EQ(s.pixelColor(25, 40), QColor(255, 255, 255));

    bmp.Clear(nWhite);
    bmp.Line(nGrey, 100, 10, 100, 90);
    // The 3-wide vertical line at x 100 covers columns 99 to 101 and no more.
    EXPECT_EQ(s.pixelColor(99, 50), QColor(180, 180, 180));
    EXPECT_EQ(s.pixelColor(101, 50), QColor(180, 180, 180));
    EXPECT_EQ(s.pixelColor(98, 50), QColor(255, 255, 255));
    EXPECT_EQ(s.pixelColor(102, 50), QColor(255, 255, 255));

    // A dashed pen leaves its gaps alone (transparent background).
    bmp.Clear(nCross);
    const QImage before = s.copy();
    bmp.Line(nDash, 0, 50, 199, 50);
    int nBlue = 0;
    int nKept = 0;
    for (int x = 0; x < 200; ++x) {
        nBlue += s.pixelColor(x, 50) == QColor(0, 0, 255);
        nKept += s.pixelColor(x, 50) == before.pixelColor(x, 50);
    }
    EXPECT_GT(nBlue, 50);
    // Some pixels on the dashed line turn blue and some keep the hatch beneath, so its gaps are
    // not filled.
    EXPECT_GT(nKept, 20);

    const QImage beforeNull = s.copy();
    bmp.Line(nNull, 0, 0, 199, 99);
    EXPECT_EQ(s, beforeNull);
}

TEST(BmpUty, PenAndBrushTablesReportWhatTheyRefuse)
{
    CScriptedPrompter prompter;
    CBmpUty bmp;
    // Indices are handed out from 0 upwards, and every slot fills without a warning.
    for (int i = 0; i < CBmpUty::MAX_BRUSHTBL; ++i)
        ASSERT_EQ(bmp.AddBrush(CBmpUty::HS_SOLID, i, i, i), i);
    EXPECT_TRUE(prompter.Asks().empty());
    EXPECT_EQ(bmp.AddBrush(CBmpUty::HS_SOLID, 0, 0, 0), -1);
    ExpectWarning(prompter, "ブラシ確保失敗\n\nMAX_BRUSHTBLの増加を検討");
    // Removing a brush frees its slot; the next AddBrush reuses it, here 3.
    bmp.RemoveBrush(3);
    EXPECT_EQ(bmp.AddBrush(CBmpUty::HS_VERTICAL, 0, 0, 0), 3);

    // A refused pen returns the free index and leaves it free.
    prompter.Clear();
    // A non-solid pen wider than 1 is refused with a warning yet returns the free index 0, which
    // stays free, so the next AddPen gets 0 again.
    EXPECT_EQ(bmp.AddPen(CBmpUty::PS_DASH, 2, 0, 0, 0), 0);
    ExpectWarning(prompter, "ペン作成失敗\n\nペン幅は１以下にすること");
    // Style 7 lies outside the accepted styles 0 to 6 and is refused the same way.
    EXPECT_EQ(bmp.AddPen(7, 1, 0, 0, 0), 0);
    ExpectWarning(prompter, "ペン作成の種別が不明");
    EXPECT_EQ(prompter.Asks().size(), 2u);
    for (int i = 0; i < CBmpUty::MAX_COLORTBL; ++i)
        ASSERT_EQ(bmp.AddPen(i % 7, 1, 0, 0, 0), i);
    EXPECT_EQ(prompter.Asks().size(), 2u);
    EXPECT_EQ(bmp.AddPen(CBmpUty::PS_SOLID, 1, 0, 0, 0), -1);
    ExpectWarning(prompter, "ペン確保失敗\n\nMAX_COLORTBLの増加を検討");
    bmp.RemovePen(15);
    // A solid pen may be wider than 1: width 5 takes the freed index 15.
    EXPECT_EQ(bmp.AddPen(CBmpUty::PS_SOLID, 5, 0, 0, 0), 15);
}

TEST(BmpUty, MisuseDrawsNothingAndNeverFails)
{
    CScriptedPrompter prompter;
    const std::vector<unsigned char> bits = HalfAndHalf();
    QWidget window;
    window.resize(200, 100);
    CBmpUty bmp;
    // Pens and brushes can be added before Create.
    const int nBrush = bmp.AddBrush(CBmpUty::HS_SOLID, 255, 0, 0);
    const int nPen = bmp.AddPen(CBmpUty::PS_SOLID, 1, 255, 0, 0);
    bmp.DrawPicture(bits.data(), SRC_W, SRC_H); // not created yet
    bmp.Clear(nBrush);
    ASSERT_EQ(bmp.Create(&window, SRC_W, SRC_H, 3), 0);
    const QImage blank = bmp.Surface().copy();

    bmp.DrawPicture(nullptr, SRC_W, SRC_H);
    // Zero width or height, an empty rectangle, out-of-range or unused indices and removing
    // out-of-range slots all draw nothing and raise no prompt.
    bmp.DrawPictureInRect(bits.data(), 0, SRC_H, {0, 0, 10, 10});
    bmp.DrawPictureInRect(bits.data(), SRC_W, 0, {0, 0, 10, 10});
    bmp.DrawPictureInRect(bits.data(), SRC_W, SRC_H, {50, 50, 50, 60}); // empty
    for (int n : {-1, CBmpUty::MAX_BRUSHTBL, 99, nBrush + 1})
        bmp.Clear(n);
    for (int n : {-1, CBmpUty::MAX_COLORTBL, 99, nPen + 1}) {
        bmp.Line(n, 0, 0, 100, 100);
        bmp.FrameBox(n, 5, 5, 50, 50);
    }
    bmp.RemovePen(-1);
    bmp.RemovePen(CBmpUty::MAX_COLORTBL);
    bmp.RemoveBrush(CBmpUty::MAX_BRUSHTBL);
    EXPECT_EQ(bmp.Surface(), blank);
    EXPECT_TRUE(prompter.Asks().empty());

    bmp.Release();
    bmp.Clear(nBrush);
    // After Release the surface is null, and Clear then does nothing.
    EXPECT_TRUE(bmp.Surface().isNull());
}
