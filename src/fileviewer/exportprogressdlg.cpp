/*
 * Drives a CEvidenceExport from a QTimer. The constructor starts the export, each tick runs Step
 * for a few pictures and moves the bar, and ShowEnd turns the dialog into a result message once
 * the export stops. The contact sheet is owned here and handed to the export by pointer; it is
 * declared first, so it is made before the export and destroyed after it. The one button cancels
 * while the export runs and closes the dialog afterwards.
 */
#include "fileviewer/exportprogressdlg.h"

#include "widgets/contactsheetpdf.h"
#include "widgets/resstring.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

QString Id(int nId)
{
    return QStringLiteral("id%1").arg(nId);
}

} // namespace

CExportProgressDlg::CExportProgressDlg(const CEvidenceExport::Request& request, QWidget* pParent)
    : QDialog(pParent), m_pSheet(std::make_unique<CContactSheetPdf>()),
      m_pExport(std::make_unique<CEvidenceExport>(request, m_pSheet.get())), m_strOut(request.strOut)
{
    setObjectName(Id(IDD));
    setModal(true);
    setWindowTitle(LangText("Export", "書き出し"));
    setFixedSize(520, 170);
    m_pText = new QLabel(LangText("Exporting the event...", "イベントを書き出しています..."), this);
    m_pText->setObjectName(Id(IDC_TEXT));
    m_pText->setGeometry(20, 12, 480, 64);
    m_pText->setWordWrap(true);
    m_pText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pBar = new QProgressBar(this);
    m_pBar->setObjectName(Id(IDC_PROGRESS));
    m_pBar->setGeometry(20, 82, 480, 24);
    m_pButton = new QPushButton(LangText("Cancel", "キャンセル"), this);
    m_pButton->setObjectName(Id(IDC_BUTTON));
    m_pButton->setAutoDefault(false);
    m_pButton->setGeometry(400, 122, 100, 32);
    connect(m_pButton, &QPushButton::clicked, this, &CExportProgressDlg::OnButton);
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(TIMER_PERIOD_MS);
    connect(m_pTimer, &QTimer::timeout, this, &CExportProgressDlg::OnTimer);
    // When Start fails, the timer never runs and the dialog opens already showing the end message.
    if (m_pExport->Start()) {
        m_pBar->setRange(0, static_cast<int>(m_pExport->TotalPictures()));
        m_pTimer->start();
    } else {
        ShowEnd();
    }
}

CExportProgressDlg::~CExportProgressDlg()
{
    // Stopping the timer first means no further Step runs during teardown.
    m_pTimer->stop();
    // An export still under way leaves nothing behind.
    m_pExport->Cancel();
}

QString CExportProgressDlg::GetText() const
{
    return m_pText->text();
}

void CExportProgressDlg::OnTimer()
{
    // Once Step reports no more work, ShowEnd reads the state to choose the message.
    const bool bMore = m_pExport->Step(PICTURES_PER_TICK);
    m_pBar->setValue(static_cast<int>(m_pExport->DonePictures()));
    if (!bMore)
        ShowEnd();
}

void CExportProgressDlg::ShowEnd()
{
    m_pTimer->stop();
    const QString strOut = QString::fromStdString(m_strOut);
    switch (m_pExport->GetState()) {
    case CEvidenceExport::State::Done:
        // The bar is filled outright, so it reads complete whatever the last tick reported.
        m_pBar->setValue(m_pBar->maximum());
        m_pText->setText(LangText("The bundle is in %1\nSigned with the key %2", "書き出し先: %1\n署名の鍵: %2")
                             .arg(strOut, QString::fromStdString(m_pExport->Fingerprint())));
        break;
    case CEvidenceExport::State::Cancelled:
        m_pText->setText(LangText("The export was cancelled; nothing was kept.",
                                  "書き出しを取り消しました。何も残っていません。"));
        break;
    default:
        m_pText->setText(LangText("The export failed; nothing was kept:\n%1", "書き出しに失敗しました。何も残っていません:\n%1")
                             .arg(QString::fromStdString(m_pExport->Error())));
        break;
    }
    m_pButton->setText(ResString(282)); // "OK"
}

void CExportProgressDlg::OnButton()
{
    if (m_pExport->GetState() == CEvidenceExport::State::Running) {
        m_pExport->Cancel();
        ShowEnd();
        return;
    }
    // Escape also comes here through reject(), so it cancels a running export instead of closing.
    // After the end, Done closes with Accepted and any other state with Rejected.
    done(m_pExport->GetState() == CEvidenceExport::State::Done ? Accepted : Rejected);
}
