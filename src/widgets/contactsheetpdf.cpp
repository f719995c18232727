#include "widgets/contactsheetpdf.h"

#include "image/jpeg.h"
#include "widgets/painterprintsurface.h"
#include "widgets/printmapping.h"
#include "widgets/printpage.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace {

constexpr int SCALE = 8;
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

CContactSheetPdf::CContactSheetPdf()
    : m_thumb(static_cast<std::size_t>(CJpeg::MAX_WIDTH / SCALE + 1) * (CJpeg::MAX_HEIGHT / SCALE + 1) * 3)
{
}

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
    m_bOk = m_pPainter->begin(m_pPrinter.get());
    if (m_bOk) {
        const CPrintMapping mapping(m_pPrinter->logicalDpiX(), m_pPrinter->logicalDpiY());
        m_pSurface = std::make_unique<CPainterPrintSurface>(*m_pPainter, mapping);
    }
    return m_bOk;
}

void CContactSheetPdf::Camera(int nCamera, std::size_t)
{
    m_nCamera = nCamera;
    m_nCameraPage = 0;
    m_nOnPage = PER_PAGE; // each camera starts a page
}

void CContactSheetPdf::StartPage()
{
    if (m_nPages > 0)
        m_pPrinter->newPage();
    ++m_nPages;
    ++m_nCameraPage;
    m_nOnPage = 0;
    CPrintPage::WriteProductName(*m_pSurface, QPoint(LEFT, 30));
    m_pSurface->SelectFont(HEADER_POINTS);
    m_pSurface->Text(LEFT, 55, m_strTitle);
    m_pSurface->Text(565, 30, QStringLiteral("Camera No.  :   %1").arg(m_nCamera, 2, 10, QLatin1Char('0')));
    m_pSurface->Text(565, 55, QStringLiteral("Page %1").arg(m_nCameraPage));
}

void CContactSheetPdf::Picture(std::string_view jpeg, const std::string& strCaption)
{
    if (!m_bOk)
        return;
    if (m_nOnPage == PER_PAGE)
        StartPage();
    const int nColumn = m_nOnPage % COLUMNS;
    const int nRow = m_nOnPage / COLUMNS;
    const int x = LEFT + STEP_X * nColumn;
    const int y = TOP + STEP_Y * nRow;
    int nWidth = 0;
    int nHeight = 0;
    CJpeg jpegDecoder;
    if (!jpeg.empty()
        && jpegDecoder.DecodeMemoryScaled(jpeg, SCALE, m_thumb.data(), nWidth, nHeight, m_thumb.size())) {
        const QImage image(m_thumb.data(), nWidth, nHeight, nWidth * 3, QImage::Format_RGB888);
        m_pSurface->Picture(PicRect {x, y, x + THUMB_WIDTH, y + THUMB_HEIGHT}, image);
    } else {
        m_pSurface->SelectPen(PrintPen {});
        m_pSurface->Rectangle(x, y, x + THUMB_WIDTH, y + THUMB_HEIGHT);
    }
    m_pSurface->SelectFont(CAPTION_POINTS);
    m_pSurface->Text(x + 10, y + 80, QString::fromStdString(strCaption));
    ++m_nOnPage;
}

bool CContactSheetPdf::Finish()
{
    if (!m_bOk)
        return false;
    if (m_nPages == 0)
        StartPage();
    m_pSurface.reset();
    return m_pPainter->end();
}
