// The Recorder Health window: the health sweep over the address book on
// worker threads (CFleetSweep), one row per recorder with its verdict in red,
// amber or green, its clock offset, status values, new failure records and
// newest picture, sortable by any column; a progress bar, Cancel and Sweep
// Again. A double-click on a row ends the window with that entry chosen; the
// selection dialog then connects to it as Connect does.
//
// The sweep never uses the program's link and the window never waits for it:
// a timer takes the finished rows every 100 ms. The connected recorder is
// swept on a connection of its own, its picture position put back.
#pragma once

#include <QDialog>

#include <memory>
#include <vector>

class CFleetSweep;
class QLabel;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
class QTimer;
struct CRecorderHealth;

class CHealthDlg : public QDialog {
    Q_OBJECT
public:
    enum Column {
        COL_VERDICT, COL_NAME, COL_ADDRESS, COL_CLOCK, COL_POWER, COL_PLAYBACK, COL_RECORDING, COL_DISK,
        COL_FAILURES, COL_PICTURE, COL_CAMERA, COL_AGE, COL_REASONS, COL_COUNT
    };
    static constexpr int TICK_MS = 100;

    explicit CHealthDlg(QWidget* pParent = nullptr);
    ~CHealthDlg() override;

    // Starts a sweep over the application's address book (the one running is
    // cancelled first).
    void StartSweep();
    void OnCancel();
    // Takes the rows finished since the last tick; public so tests step it.
    void OnTick();
    bool IsSweeping() const;
    // The address-book index of the row double-clicked, or -1.
    int GetChosenIndex() const { return m_nChosenIndex; }
    void ChooseRow(int nViewRow);

    QTableView* GetTable() const { return m_pTable; }
    QStandardItemModel* GetModel() const { return m_pModel; }

    void reject() override;

private:
    void Build();
    void FillRow(int nRow, const CRecorderHealth& health);
    void ShowProgress();
    void ShowSummary();

    QTableView* m_pTable = nullptr;
    QStandardItemModel* m_pModel = nullptr;
    QSortFilterProxyModel* m_pSorted = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QLabel* m_pStatus = nullptr;
    QPushButton* m_pCancel = nullptr;
    QPushButton* m_pAgain = nullptr;
    QPushButton* m_pClose = nullptr;
    QTimer* m_pTimer = nullptr;
    std::unique_ptr<CFleetSweep> m_pSweep;
    std::vector<int> m_verdictCounts;
    int m_nChosenIndex = -1;
};
