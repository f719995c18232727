// The contact sheet of an evidence export, printed into a PDF file through
// the program's printed page (Qt's PDF output): every picture as a captioned
// thumbnail, six to a row and sixty to an A4 page in the thumbnail sheet's
// places, camera by camera, each camera starting a page. Each page carries
// "VX-2200NET", the event, the camera and its page number. Thumbnails are
// decoded at an eighth of the picture's size (the library's scaled
// decoding) on a thread of their own (CThumbnailWorker) while the caller goes
// on; they are painted here, in order. A picture that does not decode leaves
// its place framed and empty, with its caption.
#pragma once

#include "export/contactsheet.h"

#include <QString>

#include <deque>
#include <memory>
#include <vector>

class CThumbnailWorker;
class QImage;

class QPainter;
class QPrinter;
class CPainterPrintSurface;

class CContactSheetPdf : public CContactSheet {
public:
    static constexpr int COLUMNS = 6;
    static constexpr int ROWS = 10;
    static constexpr int PER_PAGE = COLUMNS * ROWS;

    CContactSheetPdf();
    ~CContactSheetPdf() override;

    bool Begin(const std::string& strPath, const std::string& strTitle) override;
    void Camera(int nCamera, std::size_t nCount) override;
    void Picture(std::string_view jpeg, const std::string& strCaption) override;
    bool Finish() override;

    int Pages() const { return m_nPages; }

private:
    // What is still to be painted, in order: a camera's start, or a picture
    // whose thumbnail the worker is decoding.
    struct Pending {
        bool bCamera = false;
        int nCamera = 0;
        QString strCaption;
    };
    void StartPage();
    // Paints what is ready at the front of the queue (all of it with bWait).
    void Drain(bool bWait);
    void Paint(const QString& strCaption, const QImage& thumbnail);

    std::unique_ptr<QPrinter> m_pPrinter;
    std::unique_ptr<QPainter> m_pPainter;
    std::unique_ptr<CPainterPrintSurface> m_pSurface;
    QString m_strTitle;
    int m_nCamera = 0;
    int m_nCameraPage = 0;
    int m_nOnPage = PER_PAGE; // a new page before the first picture
    int m_nPages = 0;
    bool m_bOk = false;
    std::unique_ptr<CThumbnailWorker> m_pWorker;
    std::deque<Pending> m_pending;
};
