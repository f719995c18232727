/*
 * Runs a QPrintDialog on a high-resolution QPrinter and copies the confirmed settings back into
 * the prompter's print request, for CPrintPage to apply.
 */
#include "widgets/printerchooser.h"

#include "widgets/cursorlift.h"

#include <QApplication>

#include <algorithm>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

bool CPrinterChooser::Choose(CPrompter::PrintRequest& request)
{
    CCursorLift lift;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(request.strDocument));
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // One page, no ranges to choose.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // A cancelled dialog leaves request as it was.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return ReadBack(printer, request);
}

bool CPrinterChooser::ReadBack(const QPrinter& printer, CPrompter::PrintRequest& request)
{
    // The work is done on a copy that is assigned only at the end, so a false return leaves
    // request untouched.
    CPrompter::PrintRequest chosen = request;
    // Only one target field is left set, the output file for PDF or the printer otherwise, which
    // is how PrintTo tells them apart.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        chosen.strOutputFile = printer.outputFileName().toStdString();
        chosen.strPrinter.clear();
    } else {
        chosen.strPrinter = printer.printerName().toStdString();
        chosen.strOutputFile.clear();
    }
    if (chosen.strOutputFile.empty() && chosen.strPrinter.empty())
        return false;
    chosen.nResolution = printer.resolution();
    // The page size id is stored as a plain int; SetPrintOptions checks its range when applying
    // it.
    chosen.nPageSize = static_cast<int>(printer.pageLayout().pageSize().id());
    chosen.bLandscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    // The copy count is never below 1.
    chosen.nCopies = std::max(1, printer.copyCount());
    chosen.bGrayscale = printer.colorMode() == QPrinter::GrayScale;
    chosen.nDuplex = static_cast<int>(printer.duplex());
    request = chosen;
    return true;
}
