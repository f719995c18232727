// The PC File Viewer page: exporting the selected event as a bundle anyone
// can check (the pictures, a video per camera, a contact sheet, a manifest
// and its signature).
#include "fileviewer/fileviewdlg.h"

#include "app/vx2200net.h"
#include "export/evidenceexport.h"
#include "fileviewer/exportdlg.h"
#include "fileviewer/exportprogressdlg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QStandardPaths>

void CFileViewDlg::ExportEvent()
{
    const std::string strName = SelectedEvent();
    if (strName.empty() || m_strEventFolderSlash.empty())
        return;
    const std::string strFolder = m_strEventFolderSlash.substr(0, m_strEventFolderSlash.size() - 1);
    const QString strShown = QString::fromStdString(CEventFolder::DisplayName(strName));
    // The range starts where the page's selectors stand.
    const QDateTime start(m_pDate->date(),
                          QTime(m_pHour->currentText().toInt(), m_pMinute->currentText().toInt(),
                                m_pSecond->currentText().toInt()));
    const std::string strHome = QStandardPaths::writableLocation(QStandardPaths::HomeLocation).toStdString();
    CExportDlg dlg(strShown, m_walk.LevelNames(strFolder, 0), start, strHome, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const CVX2200NETApp* pApp = GetApp();
    CEvidenceExport::Request request;
    request.strEventName = strName;
    request.strEventFolder = strFolder;
    request.nCamera = dlg.Camera();
    request.strFrom = dlg.From();
    request.strTo = dlg.To();
    request.strOut = dlg.Folder() + "/" + CEvidenceExport::BundleName(strShown.toStdString());
    request.strKeyPath = (pApp ? pApp->GetDataDir() : std::string()) + CEvidenceExport::PRIVATE_KEY_NAME;
    request.strProgram = CVX2200NETApp::ProgramName();
    request.strUser = CEvidenceExport::CurrentUser();
    CExportProgressDlg progress(request, this);
    progress.exec();
}
