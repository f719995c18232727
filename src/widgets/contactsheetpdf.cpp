/*
 * Writes a PDF contact sheet. Begin opens a QPainter on an A4 PDF QPrinter. Camera and Picture
 * queue entries in order while the worker decodes thumbnails, and Drain paints only what is ready
 * at the front of the queue, which keeps the page order. Finish waits for the remaining thumbnails
 * and closes the painter. Pages start lazily: while m_nOnPage equals PER_PAGE, the next Paint
 * starts a page, and each camera entry sets that value. Calls run Begin, then Camera and Picture,
 * then Finish.
 */
#include "widgets/contactsheetpdf.h"

#include "widgets/painterprintsurface.h"
#include "widgets/printmapping.h"
#include "widgets/printpage.h"
#include "widgets/thumbnailworker.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace {

constexpr int THUMB_WIDTH = 100;
constexpr int THUMB_HEIGHT = 75;
constexpr int CAPTION_POINTS = 6;
constexpr int HEADER_POINTS = 10;
// The thumbnail sheet's places: from (50, 90), 108 across and 95 down.
constexpr int LEFT = 50;
constexpr int TOP = 90;
constexpr int STEP_X = 108;
constexpr int STEP_Y = 95;

} // namespace

CContactSheetPdf::CContactSheetPdf() = default;

// If Finish was never reached, the painter still active is ended here so the printer's output is
// closed.
CContactSheetPdf::~CContactSheetPdf()
{
    if (m_pPainter && m_pPainter->isActive())
        m_pPainter->end();
}

bool CContactSheetPdf::Begin(const std::string& strPath, const std::string& strTitle)
{
    m_strTitle = QString::fromStdString(strTitle);
    m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_pPrinter->setOutputFormat(QPrinter::PdfFormat);
    m_pPrinter->setOutputFileName(QString::fromStdString(strPath));
    m_pPrinter->setDocName(QString::fromLatin1(CPrintPage::DOCUMENT_NAME));
    m_pPrinter->setPageSize(QPageSize(QPageSize::A4));
    m_pPrinter->setCreator(QStringLiteral("VX2200NET"));
    m_pPainter = std::make_unique<QPainter>();
    // The worker and the surface exist only when begin succeeded; m_bOk guards the later calls
    // that use them.
    m_bOk = m_pPainter->begin(m_pPrinter.get());
    if (m_bOk) {
        m_pWorker = std::make_unique<CThumbnailWorker>();
        // The surface converts sheet coordinates through a mapping built from the printer's
        // logical DPI.
        const CPrintMapping mapping(m_pPrinter->logicalDpiX(), m_pPrinter->logicalDpiY());
        m_pSurface = std::make_unique<CPainterPrintSurface>(*m_pPainter, mapping);
    }
    return m_bOk;
}

void CContactSheetPdf::Camera(int nCamera, std::size_t)
{
    m_pending.push_back({true, nCamera, QString()});
    Drain(false);
}

void CContactSheetPdf::StartPage()
{
    // QPainter::begin already opened the first page, so newPage is needed only from the second
    // page on.
    if (m_nPages > 0)
        m_pPrinter->newPage();
    ++m_nPages;
    ++m_nCameraPage;
    m_nOnPage = 0;
    CPrintPage::WriteProductName(*m_pSurface, QPoint(LEFT, 30));
    m_pSurface->SelectFont(HEADER_POINTS);
    m_pSurface->Text(LEFT, 55, m_strTitle);
    // The camera number is padded to two digits, so 3 reads "03".
    m_pSurface->Text(565, 30, QStringLiteral("Camera No.  :   %1").arg(m_nCamera, 2, 10, QLatin1Char('0')));
    m_pSurface->Text(565, 55, QStringLiteral("Page %1").arg(m_nCameraPage));
}

void CContactSheetPdf::Picture(std::string_view jpeg, const std::string& strCaption)
{
    if (!m_bOk)
        return;
    // Each picture entry pairs with the next thumbnail Take yields, so the queue and the worker
    // must stay in the same order.
    m_pending.push_back({false, 0, QString::fromStdString(strCaption)});
    m_pWorker->Put(jpeg);
    Drain(false);
}

void CContactSheetPdf::Drain(bool bWait)
{
    while (!m_pending.empty()) {
        Pending& next = m_pending.front();
        if (next.bCamera) {
            m_nCamera = next.nCamera;
            m_nCameraPage = 0;
            // Camera entries need no thumbnail, so they are handled at once even behind the
            // worker.
            m_nOnPage = PER_PAGE; // each camera starts a page
        } else {
            QImage thumbnail;
            // When Take yields nothing, the entry stays at the front and a later Drain resumes
            // from it.
            if (!m_pWorker->Take(thumbnail, bWait))
                return;
            Paint(next.strCaption, thumbnail);
        }
        m_pending.pop_front();
    }
}

void CContactSheetPdf::Paint(const QString& strCaption, const QImage& thumbnail)
{
    if (m_nOnPage == PER_PAGE)
        StartPage();
    // For example, m_nOnPage 7 gives column 1 and row 1, so the thumbnail spans (158, 185) to
    // (258, 260) and its caption starts at (168, 265).
    const int x = LEFT + STEP_X * (m_nOnPage % COLUMNS);
    const int y = TOP + STEP_Y * (m_nOnPage / COLUMNS);
    if (!thumbnail.isNull()) {
        m_pSurface->Picture(PicRect {x, y, x + THUMB_WIDTH, y + THUMB_HEIGHT}, thumbnail);
    } else {
        m_pSurface->SelectPen(PrintPen {});
        m_pSurface->Rectangle(x, y, x + THUMB_WIDTH, y + THUMB_HEIGHT);
    }
    m_pSurface->SelectFont(CAPTION_POINTS);
    m_pSurface->Text(x + 10, y + 80, strCaption);
    ++m_nOnPage;
}

bool CContactSheetPdf::Finish()
{
    if (!m_bOk)
        return false;
    // Waiting here paints every picture still being decoded.
    Drain(true);
    // A sheet with no pictures still gets one page carrying the header.
    if (m_nPages == 0)
        StartPage();
    // The surface holds the painter, so it goes before the painter ends.
    m_pSurface.reset();
    return m_pPainter->end();
}
