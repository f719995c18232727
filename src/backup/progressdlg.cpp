/*
 * Runs one backup from a modal dialog. The constructor builds the controls and, for MODE_BACKUP
 * with a picture object, creates a CBackupRun, gives it the database and a provenance record, and
 * starts it. It then starts a precise 20-ms timer. Each tick steps the run once, and ShowState
 * copies the run's progress and text into the bar and the label. The button stops and concludes
 * the run and closes the dialog with 1. Because accept and reject do nothing, the button is the
 * only way out. Without a run, every read falls back to the ended state and the failure text.
 */
#include "backup/progressdlg.h"

#include "widgets/keyfilter.h"
#include "app/vx2200net.h"
#include "store/backuprun.h"
#include "widgets/resstring.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

// Builds the object name from the resource number, so controls can be found by their numeric ids:
// Id(1505) gives "id1505".
QString Id(int nId)
{
    return QStringLiteral("id%1").arg(nId);
}

// The connected recorder, both clocks now, the range asked for.
CProvenance BackupProvenance(CVX2200NETApp& app, const CCivilTime& start, const CCivilTime& end)
{
    CProvenance provenance;
    // When nothing is connected, GetConnected gives -1. The entry getters then return an empty
    // name, an empty address and port 0, so the record is still filled.
    const int nEntry = app.GetConnected();
    provenance.strRecorderName = app.GetEntryName(nEntry);
    provenance.strRecorderAddress = app.GetEntryIP(nEntry);
    provenance.nRecorderPort = app.GetEntryPort(nEntry);
    provenance.ReadClocks(app.GetCtrl());
    provenance.strMode = "backup";
    provenance.strFrom = start.Format();
    provenance.strTo = end.Format();
    provenance.strProgram = CVX2200NETApp::ProgramName();
    return provenance;
}

} // namespace

// A range below 1 is raised to 1, so the bar never gets a zero or negative maximum and ShowState's
// scaling has a positive target.
CProgressDlg::CProgressDlg(int nMode, int nRange, const CCivilTime& start, const CCivilTime& end,
                           const std::string& strBackupFolder, const std::string& strEventName, QWidget* pParent)
    : QDialog(pParent), m_nMode(nMode), m_nRange(std::max(nRange, 1))
{
    setObjectName(QStringLiteral("id181"));
    setModal(true);
    setWindowTitle(ResString(STRING_CAPTION));
    BuildControls();
    CVX2200NETApp* pApp = GetApp();
    CVXImage* pImage = pApp ? pApp->GetImage() : nullptr;
    // A run is made only for MODE_BACKUP with a picture object. Otherwise m_pRun stays empty and
    // FailedToStart reports true.
    if (m_nMode == MODE_BACKUP && pImage) {
        m_pRun = std::make_unique<CBackupRun>(*pImage, strBackupFolder, strEventName, start, end);
        // The event is entered before the first picture is stored, with the
        // record of where its pictures come from.
        m_pRun->SetDatabase(pApp->GetFileDB());
        m_pRun->SetProvenance(BackupProvenance(*pApp, start, end));
        m_pRun->Start();
    }
    // A failed start shows the failure text and the OK state at once, without waiting for the
    // first tick.
    if (FailedToStart()) {
        m_pText->setText(ResString(CBackupRun::STRING_FAILED));
        ShowState();
    }
    m_pTimer = new QTimer(this);
    m_pTimer->setTimerType(Qt::PreciseTimer);
    m_pTimer->setInterval(TIMER_PERIOD_MS);
    connect(m_pTimer, &QTimer::timeout, this, &CProgressDlg::OnTimer);
    m_pTimer->start();
}

CProgressDlg::~CProgressDlg()
{
    // Stopped in the body, before m_pRun is destroyed. The timer object itself is a child of the
    // dialog and is deleted by the QDialog base afterwards.
    m_pTimer->stop();
}

void CProgressDlg::BuildControls()
{
    setFixedSize(420, 150);
    m_pText = new QLabel(this);
    m_pText->setObjectName(Id(IDC_TEXT));
    m_pText->setGeometry(20, 14, 380, 24);
    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(Id(IDC_PROGRESS));
    m_pProgress->setRange(0, m_nRange);
    m_pProgress->setValue(0);
    m_pProgress->setGeometry(20, 46, 380, 24);
    m_pWait = new QLabel(LangText("Please Wait..", "しばらくお待ちください.."), this);
    m_pWait->setObjectName(Id(IDC_WAIT));
    m_pWait->setGeometry(20, 96, 250, 24);
    m_pButton = new QPushButton(LangText("Cancel", "キャンセル"), this);
    m_pButton->setObjectName(Id(IDC_BUTTON));
    m_pButton->setAutoDefault(false);
    m_pButton->setGeometry(300, 96, 100, 30);
    connect(m_pButton, &QPushButton::clicked, this, &CProgressDlg::OnButton);
    // The standard buttons exist for their ids only.
    for (int nId : {1, 2}) {
        auto* pHidden = new QPushButton(this);
        pHidden->setObjectName(Id(nId));
        pHidden->setAutoDefault(false);
        pHidden->setEnabled(false);
        pHidden->hide();
    }
}

bool CProgressDlg::FailedToStart() const
{
    return !m_pRun || m_pRun->FailedToStart();
}

void CProgressDlg::OnTimer()
{
    if (m_pRun)
        m_pRun->Step();
    ShowState();
}

// The bar, the text (shown from the first tick on) and, once the run is over,
// no "Please Wait.." and an OK button.
void CProgressDlg::ShowState()
{
    const int nProgress = m_pRun ? m_pRun->Progress() : CBackupRun::PROGRESS_ENDED;
    // Multiplying before dividing keeps integer precision. With nRange 100, a progress of half of
    // CBackupRun::RANGE puts the bar at 50.
    m_pProgress->setValue(nProgress * m_nRange / CBackupRun::RANGE);
    const int nTextId = m_pRun ? m_pRun->TextId() : CBackupRun::STRING_FAILED;
    QString strText = ResString(nTextId);
    // The %1 in the ended-early text becomes the number of pictures saved.
    if (nTextId == CBackupRun::STRING_ENDED_EARLY)
        strText = strText.arg(m_pRun->SavedCount());
    strText = strText.left(MAX_TEXT);
    // The label is set only when the text changes, so it is not rewritten fifty times a second.
    if (m_pText->text() != strText)
        m_pText->setText(strText);
    if (!m_pRun || m_pRun->IsOver()) {
        m_pWait->hide();
        m_pButton->setText(ResString(STRING_OK));
    }
}

void CProgressDlg::OnButton()
{
    if (m_pRun) {
        m_pRun->Stop();
        // A run that saved nothing leaves no event behind.
        m_pRun->Conclude();
    }
    m_pTimer->stop();
    // Calls done(1) directly, because accept() is overridden to do nothing.
    done(1);
}

void CProgressDlg::keyPressEvent(QKeyEvent* pEvent)
{
    if (CKeyFilter::IsAcceptOrCancelKey(*pEvent)) {
        pEvent->accept(); // Enter and Escape do nothing here
        return;
    }
    QDialog::keyPressEvent(pEvent);
}
