/*
 * Prints one page to a chosen printer or into a PDF file. Print asks the prompter for a target,
 * then PrintTo sets up a QPrinter from the request and draws the product name and the caller's
 * content through a CPainterPrintSurface. For PDF, the page is written to a temporary file that is
 * renamed into place once the painter ends. While a recorder is set through SetRecorder, every
 * drawing call also reaches it through CTeeSurface; that recorder pointer is shared by all prints.
 */
#include "widgets/printpage.h"

#include "widgets/painterprintsurface.h"
#include "widgets/recordingprintsurface.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QString>

#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The display picture's size in pixels, at 3 bytes a pixel.
constexpr int DISPLAY_WIDTH = 696;
constexpr int DISPLAY_HEIGHT = 232;

// The recorder is not owned here; SetRecorder swaps it in and out.
CRecordingPrintSurface* g_pRecorder = nullptr;

// Sends every call to the printer's surface and to the recorder.
class CTeeSurface : public CPrintSurface {
public:
    // The tee holds both surfaces by reference, so they must outlive it.
    CTeeSurface(CPrintSurface& first, CPrintSurface& second) : m_first(first), m_second(second) {}

    // Only the first surface's mapping is reported; PrintTo gives the recorder the same mapping
    // beforehand.
    const CPrintMapping& Mapping() const override { return m_first.Mapping(); }
    void SelectFont(int nPoints) override
    {
        m_first.SelectFont(nPoints);
        m_second.SelectFont(nPoints);
    }
    void SelectPen(const PrintPen& pen) override
    {
        m_first.SelectPen(pen);
        m_second.SelectPen(pen);
    }
    void Text(int x, int y, const QString& strText) override
    {
        m_first.Text(x, y, strText);
        m_second.Text(x, y, strText);
    }
    void Line(int x1, int y1, int x2, int y2) override
    {
        m_first.Line(x1, y1, x2, y2);
        m_second.Line(x1, y1, x2, y2);
    }
    void Rectangle(int nLeft, int nTop, int nRight, int nBottom) override
    {
        m_first.Rectangle(nLeft, nTop, nRight, nBottom);
        m_second.Rectangle(nLeft, nTop, nRight, nBottom);
    }
    void Picture(const PicRect& dest, const QImage& image) override
    {
        m_first.Picture(dest, image);
        m_second.Picture(dest, image);
    }

private:
    CPrintSurface& m_first;
    CPrintSurface& m_second;
};

// A PDF file is written under a temporary name beside the chosen one and
// renamed over it only once the page is finished: a print that fails or ends
// early leaves no half-written file, and a file of that name stays as it was
// until the new one is whole. The temporary file goes whenever it was not
// renamed.
class CPdfTarget {
public:
    explicit CPdfTarget(std::string strPath) : m_strPath(std::move(strPath)) {}
    ~CPdfTarget()
    {
        if (!m_strTemp.empty())
            ::unlink(m_strTemp.c_str());
    }
    CPdfTarget(const CPdfTarget&) = delete;
    CPdfTarget& operator=(const CPdfTarget&) = delete;

    // Makes the temporary file; its name, or empty when it cannot be made.
    const std::string& Create()
    {
        // mkstemp replaces the six X's in place, so "out.pdf" becomes, for example,
        // "out.pdf.a1B2c3". The file lies in the same folder, which lets rename move it over the
        // chosen name.
        std::string strPattern = m_strPath + ".XXXXXX";
        const int nFd = ::mkstemp(strPattern.data());
        if (nFd >= 0) {
            // mkstemp makes the file 0600; a printed page is an ordinary user file.
            const bool bOk = ::fchmod(nFd, 0644) == 0;
            ::close(nFd);
            m_strTemp = strPattern;
            // Without the mode change the temporary file is removed, and the empty name makes
            // PrintTo fail.
            if (!bOk)
                Discard();
        }
        return m_strTemp;
    }
    // Puts the finished file in place of the chosen name.
    bool Commit()
    {
        // rename replaces an existing file of the chosen name in one step.
        if (m_strTemp.empty() || ::rename(m_strTemp.c_str(), m_strPath.c_str()) != 0)
            return false;
        // Clearing the name stops the destructor from unlinking the file just renamed.
        m_strTemp.clear();
        return true;
    }

private:
    void Discard()
    {
        ::unlink(m_strTemp.c_str());
        m_strTemp.clear();
    }

    std::string m_strPath;
    std::string m_strTemp;
};

} // namespace

void CPrintPage::SetUpPrinter(QPrinter& printer, const CPrompter::PrintRequest& request)
{
    printer.setDocName(QString::fromLatin1(CPrintPage::DOCUMENT_NAME));
    // A request naming an output file goes to PDF, and the printer name is then ignored.
    if (!request.strOutputFile.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(request.strOutputFile));
    } else {
        printer.setPrinterName(QString::fromStdString(request.strPrinter));
    }
    SetPrintOptions(printer, request);
}

void CPrintPage::SetPrintOptions(QPrinter& printer, const CPrompter::PrintRequest& request)
{
    // Each option is applied only when it is in range; otherwise the printer keeps its own
    // setting, for example resolution 0 or a duplex value past DuplexShortSide.
    if (request.nResolution > 0)
        printer.setResolution(request.nResolution);
    if (request.nPageSize >= 0 && request.nPageSize <= QPageSize::LastPageSize)
        printer.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(request.nPageSize)));
    printer.setPageOrientation(request.bLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (request.nCopies > 1)
        printer.setCopyCount(request.nCopies);
    printer.setColorMode(request.bGrayscale ? QPrinter::GrayScale : QPrinter::Color);
    if (request.nDuplex >= QPrinter::DuplexNone && request.nDuplex <= QPrinter::DuplexShortSide)
        printer.setDuplex(static_cast<QPrinter::DuplexMode>(request.nDuplex));
}

bool CPrintPage::Print(const Compose& fnCompose, QPoint productAt)
{
    CPrompter::PrintRequest request;
    request.strDocument = DOCUMENT_NAME;
    if (!GetPrompter().ChoosePrinter(request))
        return false;
    return PrintTo(request, fnCompose, productAt);
}

bool CPrintPage::PrintTo(const CPrompter::PrintRequest& request, const Compose& fnCompose, QPoint productAt)
{
    if (request.strOutputFile.empty() && request.strPrinter.empty())
        return false;
    // For a printer target, Create is never called, so the destructor finds no temporary file to
    // remove.
    CPdfTarget pdf(request.strOutputFile);
    CPrompter::PrintRequest target = request;
    if (!request.strOutputFile.empty()) {
        // The printer writes to the temporary name; the chosen name is reached only by Commit.
        target.strOutputFile = pdf.Create();
        if (target.strOutputFile.empty())
            return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, target);
    QPainter painter;
    // On every early return from here on, pdf's destructor removes the temporary file.
    if (!painter.begin(&printer))
        return false;
    const CPrintMapping mapping(printer.logicalDpiX(), printer.logicalDpiY());
    CPainterPrintSurface page(painter, mapping);
    auto compose = [&](CPrintSurface& surface) {
        WriteProductName(surface, productAt);
        if (fnCompose)
            fnCompose(surface);
    };
    if (g_pRecorder) {
        // The recorder gets the page's mapping before any drawing call reaches it.
        g_pRecorder->SetMapping(mapping);
        CTeeSurface tee(page, *g_pRecorder);
        compose(tee);
    } else {
        compose(page);
    }
    // A painter that fails to end leaves the temporary file uncommitted, so it is removed.
    if (!painter.end())
        return false;
    return request.strOutputFile.empty() || pdf.Commit();
}

void CPrintPage::WriteProductName(CPrintSurface& surface, QPoint at)
{
    surface.SelectFont(TEXT_POINTS);
    // The product name is always drawn in the TEXT_POINTS font, whatever font was selected before.
    surface.Text(at.x(), at.y(), QString::fromLatin1(PRODUCT_NAME));
}

QImage CPrintPage::DisplayImage(const std::uint8_t* pDisplay)
{
    if (!pDisplay)
        return {};
    // QImage wraps these bytes without copying them, so the buffer must stay valid while the image
    // is used. Each row is 696 × 3 = 2088 bytes in blue-green-red order. A null pointer gives a
    // null image.
    return QImage(pDisplay, DISPLAY_WIDTH, DISPLAY_HEIGHT, DISPLAY_WIDTH * 3, QImage::Format_BGR888);
}

void CPrintPage::DrawFramePicture(CPrintSurface& surface, const std::uint8_t* pDisplay)
{
    surface.Picture(PICTURE_FRAME, DisplayImage(pDisplay));
}

CRecordingPrintSurface* CPrintPage::SetRecorder(CRecordingPrintSurface* pRecorder)
{
    // Returning the previous recorder lets the caller put it back afterwards.
    CRecordingPrintSurface* pOld = g_pRecorder;
    g_pRecorder = pRecorder;
    return pOld;
}
