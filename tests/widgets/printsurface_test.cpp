// The printed page on a real painter: positions mapped to device pixels at the
// printer's resolution, text placed by its top left corner, pictures filling
// their rectangle exactly, thin lines one device pixel wide; and the print
// dialog's answer read back from the printer.
#include "widgets/painterprintsurface.h"
#include "widgets/printerchooser.h"
#include "widgets/printpage.h"
#include "fixtures/tempdir.h"
#include "widgets/qtprompter.h"

#include <QApplication>
#include <QImage>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintEngine>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

namespace {

const QRgb WHITE = qRgb(255, 255, 255);

// The rows of image that hold anything but white, as [first, last].
std::pair<int, int> InkedRows(const QImage& image)
{
    int nFirst = -1;
    int nLast = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != WHITE) {
                nFirst = nFirst < 0 ? y : nFirst;
                nLast = y;
                break;
            }
        }
    }
    return {nFirst, nLast};
}

} // namespace

TEST(PrintMapping, UnitsAreScreenPixelsAtTheDevicesResolution)
{
    const CPrintMapping same;
    EXPECT_EQ(same.X(689), 689);
    const CPrintMapping twice(192, 192);
    EXPECT_EQ(twice.X(689), 1378);
    EXPECT_EQ(twice.FontPixels(12), 32);
    const CPrintMapping laser(600, 1200);
    EXPECT_EQ(laser.X(50), 313);   // 312.5 rounded
    EXPECT_EQ(laser.Y(150), 1875);
    // A device that reports nothing usable counts as the screen.
    EXPECT_EQ(CPrintMapping(0, -5), CPrintMapping());
}

TEST(PainterPrintSurface, DrawsAtTheMappedDevicePixels)
{
    QImage page(800, 800, QImage::Format_RGB32);
    page.fill(WHITE);
    QImage red(5, 5, QImage::Format_RGB888);
    red.fill(Qt::red);
    {
        QPainter painter(&page);
        CPainterPrintSurface surface(painter, CPrintMapping(192, 192));
        surface.Picture({10, 10, 60, 40}, red);
        surface.SelectPen({Qt::black, 0});
        surface.Line(10, 150, 300, 150);
        surface.SelectPen({QColor(180, 180, 180), 3});
        surface.Line(10, 200, 300, 200);
    }
    EXPECT_EQ(page.pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(119, 79), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(120, 50), WHITE);
    EXPECT_EQ(page.pixel(50, 80), WHITE);
    EXPECT_EQ(page.pixel(19, 20), WHITE);
    // The thin line is one device pixel, the grey one 3 units = 6 pixels.
    EXPECT_EQ(InkedRows(page.copy(0, 290, 800, 20)), std::make_pair(10, 10));
    const auto grey = InkedRows(page.copy(0, 380, 800, 40));
    EXPECT_EQ(grey.second - grey.first + 1, 6);
}

TEST(PainterPrintSurface, TextHangsBelowItsPoint)
{
    QImage page(600, 300, QImage::Format_RGB32);
    page.fill(WHITE);
    {
        QPainter painter(&page);
        CPainterPrintSurface surface(painter, CPrintMapping(192, 192));
        surface.SelectFont(12);
        surface.Text(50, 80, "VX-2200NET");
    }
    const auto rows = InkedRows(page);
    EXPECT_GE(rows.first, 160);
    EXPECT_LE(rows.second, 160 + 32);
    EXPECT_GT(rows.second - rows.first, 15); // capitals of a 12-point font
}

TEST(PrinterChooser, ReadsWhereThePageGoes)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName("/tmp/page.pdf");
    printer.setPageSize(QPageSize(QPageSize::A4));
    CPrompter::PrintRequest request;
    request.strDocument = "Varnel - DVR Image";
    ASSERT_TRUE(CPrinterChooser::ReadBack(printer, request));
    EXPECT_EQ(request.strOutputFile, "/tmp/page.pdf");
    EXPECT_TRUE(request.strPrinter.empty());
    EXPECT_EQ(request.nPageSize, static_cast<int>(QPageSize::A4));
    EXPECT_EQ(request.nResolution, printer.resolution());
    EXPECT_EQ(request.strDocument, "Varnel - DVR Image");

    // PDF output without a file name is no answer.
    printer.setOutputFileName("");
    printer.setOutputFormat(QPrinter::PdfFormat);
    request = {};
    EXPECT_FALSE(CPrinterChooser::ReadBack(printer, request));
}

namespace {

// A printer whose print engine keeps every property set on it, as a printer
// that supports every option would: what the print dialog leaves in a printer
// and what the page's printer is given can be read back.
struct PropertyEngines {
    class CPrintEngine : public QPrintEngine {
    public:
        void setProperty(PrintEnginePropertyKey key, const QVariant& value) override { m_values[key] = value; }
        QVariant property(PrintEnginePropertyKey key) const override { return m_values.value(key); }
        bool newPage() override { return true; }
        bool abort() override { return false; }
        int metric(QPaintDevice::PaintDeviceMetric) const override { return 96; }
        QPrinter::PrinterState printerState() const override { return QPrinter::Idle; }

    private:
        QHash<int, QVariant> m_values;
    };
    class CPaintEngine : public QPaintEngine {
    public:
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        Type type() const override { return User; }
    };
    CPrintEngine print;
    CPaintEngine paint;
};

class CPropertyPrinter : private PropertyEngines, public QPrinter {
public:
    CPropertyPrinter() { setEngines(&print, &paint); }
};

} // namespace

// The colour mode and the duplex chosen in the print dialog reach the printer
// the page is printed on.
TEST(PrinterChooser, ColourModeAndDuplexReachThePrinter)
{
    struct Case {
        QPrinter::ColorMode colour;
        QPrinter::DuplexMode duplex;
    } cases[] = {
        {QPrinter::GrayScale, QPrinter::DuplexLongSide},
        {QPrinter::Color, QPrinter::DuplexShortSide},
        {QPrinter::GrayScale, QPrinter::DuplexAuto},
        {QPrinter::Color, QPrinter::DuplexNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colour << " " << c.duplex);
        CPropertyPrinter chosen;
        chosen.printEngine()->setProperty(QPrintEngine::PPK_PrinterName, QStringLiteral("Office"));
        chosen.printEngine()->setProperty(QPrintEngine::PPK_OutputFileName, QStringLiteral("/tmp/page.pdf"));
        chosen.setColorMode(c.colour);
        chosen.setDuplex(c.duplex);
        ASSERT_EQ(chosen.duplex(), c.duplex);
        CPrompter::PrintRequest request;
        ASSERT_TRUE(CPrinterChooser::ReadBack(chosen, request));
        EXPECT_EQ(request.bGrayscale, c.colour == QPrinter::GrayScale);
        EXPECT_EQ(request.nDuplex, static_cast<int>(c.duplex));
        CPropertyPrinter printer;
        printer.setColorMode(c.colour == QPrinter::Color ? QPrinter::GrayScale : QPrinter::Color);
        CPrintPage::SetPrintOptions(printer, request);
        EXPECT_EQ(printer.colorMode(), c.colour);
        EXPECT_EQ(printer.duplex(), c.duplex);
    }
}

namespace {

std::vector<std::string> FilesIn(const std::string& strFolder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(strFolder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// A page printed in grey reaches the PDF file in grey.
TEST(PrintPage, GreyPagesArePrintedInGrey)
{
    CTempDir dir;
    QImage red(696, 232, QImage::Format_BGR888);
    red.fill(Qt::red);
    const auto print = [&](const std::string& strName, bool bGrayscale) {
        CPrompter::PrintRequest request;
        request.strOutputFile = dir / strName;
        request.bGrayscale = bGrayscale;
        EXPECT_TRUE(CPrintPage::PrintTo(request, [&](CPrintSurface& surface) {
            surface.Picture(CPrintPage::PICTURE_FRAME, red);
        }));
        return ReadAll(dir / strName);
    };
    const std::string strColour = print("colour.pdf", false);
    const std::string strGrey = print("grey.pdf", true);
    // The colour space of the picture in the file.
    const auto imageSpace = [](const std::string& strPdf) {
        const std::size_t nImage = strPdf.find("/Subtype /Image");
        const std::size_t nSpace = strPdf.find("/ColorSpace /", nImage);
        if (nImage == std::string::npos || nSpace == std::string::npos)
            return std::string();
        const std::size_t nName = nSpace + std::string("/ColorSpace /").size();
        return strPdf.substr(nName, strPdf.find_first_of(" /\n>", nName) - nName);
    };
    EXPECT_EQ(imageSpace(strColour), "DeviceRGB");
    EXPECT_EQ(imageSpace(strGrey), "DeviceGray");
}

// A PDF file is written beside the chosen name and takes its place only when
// the page is finished: until then a file of that name is as it was, and a
// print that fails or ends early leaves no file behind.
TEST(PrintPage, PdfTakesTheChosenNameOnlyWhenTheePageIsFinished)
{
    CTempDir dir;
    const std::string strPdf = dir / "page.pdf";
    WriteAll(strPdf, "the operator's old page");
    CPrompter::PrintRequest request;
    request.strOutputFile = strPdf;

    std::string strDuring;
    std::vector<std::string> filesDuring;
    ASSERT_TRUE(CPrintPage::PrintTo(request, [&](CPrintSurface& surface) {
        surface.Text(50, 100, "a caption");
        strDuring = ReadAll(strPdf);
        filesDuring = FilesIn(dir.Path());
    }));
    EXPECT_EQ(strDuring, "the operator's old page");
    ASSERT_EQ(filesDuring.size(), 2u);
    EXPECT_EQ(filesDuring[0], "page.pdf");
    EXPECT_EQ(filesDuring[1].rfind("page.pdf.", 0), 0u) << filesDuring[1];
    EXPECT_EQ(ReadAll(strPdf).substr(0, 5), "%PDF-");
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string> {"page.pdf"});
    EXPECT_EQ(std::filesystem::status(strPdf).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
                  | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    const std::string strPrinted = ReadAll(strPdf);

    // A page that ends early (its drawing gives up) leaves the old file.
    EXPECT_THROW(CPrintPage::PrintTo(request, [](CPrintSurface&) { throw std::bad_alloc(); }), std::bad_alloc);
    EXPECT_EQ(ReadAll(strPdf), strPrinted);
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string> {"page.pdf"});

    // A finished page that cannot take the name (a folder has it) is dropped.
    std::filesystem::create_directories(dir / "taken.pdf/inside");
    request.strOutputFile = dir / "taken.pdf";
    EXPECT_FALSE(CPrintPage::PrintTo(request, {}));
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string> {"page.pdf", "taken.pdf"}));
    EXPECT_EQ(FilesIn(dir / "taken.pdf"), std::vector<std::string> {"inside"});

    // No folder to write in: nothing is printed and nothing is made.
    request.strOutputFile = dir / "missing/page.pdf";
    EXPECT_FALSE(CPrintPage::PrintTo(request, {}));
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string> {"page.pdf", "taken.pdf"}));
}

// The dialog opens without any printer installed, and cancelling it is "no".
TEST(PrinterChooser, DialogOpensAndCancels)
{
    bool bSeen = false;
    QTimer::singleShot(0, [&] {
        if (auto* pDialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            bSeen = true;
            pDialog->reject();
        }
    });
    CQtPrompter prompter;
    CPrompter::PrintRequest request;
    EXPECT_FALSE(prompter.ChoosePrinter(request));
    EXPECT_TRUE(bSeen);
}
