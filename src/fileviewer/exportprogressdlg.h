// The progress of an evidence export from the PC File Viewer: the bar over
// the pictures, run from the dialog's timer a few pictures a tick, and a
// button that cancels (what was written goes) and, once the bundle is made,
// closes. It then says where the bundle is and which key signed it.
//
// Control ids: 1721 bar, 1722 text, 1723 button.
#pragma once

#include "export/evidenceexport.h"

#include <QDialog>

#include <memory>

class CContactSheetPdf;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class CExportProgressDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 1720, IDC_PROGRESS = 1721, IDC_TEXT = 1722, IDC_BUTTON = 1723 };
    static constexpr int TIMER_PERIOD_MS = 10;
    static constexpr std::size_t PICTURES_PER_TICK = 8;

    CExportProgressDlg(const CEvidenceExport::Request& request, QWidget* pParent = nullptr);
    ~CExportProgressDlg() override;

    void OnTimer();
    // Cancels a running export, or closes once it has ended.
    void OnButton();

    CEvidenceExport::State GetState() const { return m_pExport->GetState(); }
    QString GetText() const;
    QTimer* GetTimer() const { return m_pTimer; }

    void reject() override { OnButton(); }

private:
    void ShowEnd();

    std::unique_ptr<CContactSheetPdf> m_pSheet;
    std::unique_ptr<CEvidenceExport> m_pExport;
    std::string m_strOut;
    QProgressBar* m_pBar = nullptr;
    QLabel* m_pText = nullptr;
    QPushButton* m_pButton = nullptr;
    QTimer* m_pTimer = nullptr;
};
