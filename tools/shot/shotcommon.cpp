/*
 * Helpers the screenshot pages share for driving the real dialogs without a user. A prompter
 * swapped in around a single click answers the print dialog with a PDF file. A short nested event
 * loop lets the pages' timers run, and controls are found by their "id<number>" object names. A
 * zero-delay timer reaches into the connection dialog once it is open and modal.
 */
#include "shotcommon.h"

#include "addressbook/flexgrid.h"
#include "addressbook/selvxentrydlg.h"
#include "app/vx2200net.h"
#include "platform/prompter.h"
#include "shell/vx2200netdlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <filesystem>

namespace {

// Answers the print dialog with the PDF file; asks nothing else.
class CShotPrompter : public CPrompter {
public:
    explicit CShotPrompter(std::string strPdf) : m_strPdf(std::move(strPdf)) {}
    using CPrompter::Confirm;
    int Confirm(int) override { return 0; }
    int MessageBox(const std::string&, const std::string&, MessageIcon, MessageButtons) override { return IDOK; }
    // With no file name, no printer is chosen and false is returned.
    bool ChoosePrinter(PrintRequest& request) override
    {
        request.strOutputFile = m_strPdf;
        request.strPrinter.clear();
        return !m_strPdf.empty();
    }

private:
    std::string m_strPdf;
};

} // namespace

bool PrintWithButton(QAbstractButton* pButton, const std::string& strPdf)
{
    // The old PDF is removed first, so the exists check below is true only if this click wrote the
    // file.
    std::filesystem::remove(strPdf);
    CShotPrompter prompter(strPdf);
    // The prompter is global; the previous one is restored right after the click, so later dialogs
    // get the usual prompter.
    CPrompter* pOld = SetPrompter(&prompter);
    if (pButton)
        pButton->click();
    SetPrompter(pOld);
    return std::filesystem::exists(strPdf);
}

void RunFor(int nMilliseconds)
{
    // The loop is quit by a single-shot timer, so queued events and timers are handled for the
    // given time before this returns.
    QEventLoop loop;
    QTimer::singleShot(nMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void Click(QWidget* pPage, int nId)
{
    if (auto* pButton = pPage->findChild<QAbstractButton*>(QStringLiteral("id%1").arg(nId)))
        pButton->click();
}

bool Connect(CVX2200NETDlg& main)
{
    bool bChosen = false;
    // The zero-delay timer fires once OnConnection's modal dialog is running its event loop, which
    // is why it looks for the active modal widget.
    QTimer::singleShot(0, &main, [&] {
        auto* pDlg = qobject_cast<CSelVXEntryDlg*>(QApplication::activeModalWidget());
        if (!pDlg)
            return;
        pDlg->GetGrid()->SetRow(1);
        if (auto* pConnect = pDlg->findChild<QAbstractButton*>("id1311")) {
            bChosen = true;
            pConnect->click();
        }
        // Rejecting a dialog that is still open lets OnConnection return even when the button was
        // not found.
        if (pDlg->isVisible())
            pDlg->reject();
    });
    main.OnConnection();
    return bChosen && GetApp()->GetConnected() == 0;
}

int SaveShot(QWidget& window, const std::string& strOut)
{
    const QPixmap shot = window.grab();
    if (!shot.save(QString::fromStdString(strOut), "PNG")) {
        std::fprintf(stderr, "vx2200shot: %s could not be written\n", strOut.c_str());
        return 73;
    }
    return 0;
}
