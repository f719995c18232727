/*
 * Shows the address book through a grid of GRID_ROWS rows under a header row, starting from the
 * entry at the application's list top. That list top is the only scroll state, and FillGrid,
 * SetupScrollBar and SetScrollPos all read it. Scroll bar actions and value changes become
 * OnVScroll requests that move the top; the grid is then refilled and the bar set back on it. Add,
 * Change and Delete use CChgVXEntryDlg, while Connect and a row chosen in the Recorder Health
 * window both go through ConnectEntry. The dialog's own accept and reject do nothing, so only
 * done() ends it.
 */
#include "addressbook/selvxentrydlg.h"

#include "addressbook/chgvxentrydlg.h"
#include "addressbook/flexgrid.h"
#include "addressbook/healthdlg.h"
#include "widgets/keyfilter.h"
#include "widgets/resstring.h"
#include "app/vx2200net.h"
#include "widgets/waitcursor.h"
#include "link/recorderprobe.h"
#include "link/vx2200ctrl.h"
#include "platform/prompter.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace {

// These are the message modes passed to the prompter's Confirm.
enum { MODE_DUPLICATE = 19, MODE_ENTRY_CONNECTED = 20, MODE_CANNOT_CONNECT = 22, MODE_BOOK_FULL = 35 };

// Holds a header caption in both languages and a column width in twips for CFlexGrid.
struct Column {
    const char* pszEnglish;
    const char* pszJapanese;
    int nTwips;
};

constexpr Column kColumns[3] = {
    {"Name", "名前", 2400},
    {"IP Address", "IPアドレス", 1500},
    {"Port", "ポート", 1000},
};

CVX2200NETApp& App()
{
    return *GetApp();
}

// Every button sits in one column at x 400. Both default flags are off, so no button becomes the
// default one.
QPushButton* MakeButton(QWidget* pParent, int nId, const QString& strCaption, int nTop)
{
    auto* pButton = new QPushButton(strCaption, pParent);
    pButton->setObjectName(QStringLiteral("id%1").arg(nId));
    pButton->setAutoDefault(false);
    pButton->setDefault(false);
    pButton->setGeometry(400, nTop, 100, 28);
    return pButton;
}

} // namespace

CSelVXEntryDlg::CSelVXEntryDlg(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("id131"));
    setModal(true);
    setWindowTitle(LangText("DVR Connection Selection", "DVR 接続選択"));
    // Build creates every control that the three setup steps after it use.
    Build();
    SetupScrollBar();
    SetupGrid();
    FillGrid();
}

void CSelVXEntryDlg::Build()
{
    setFixedSize(516, 300);
    auto* pHeading = new QLabel(LangText("DVR Entry List", "DVR 登録一覧"), this);
    pHeading->setGeometry(12, 8, 300, 20);

    // Makes one header row plus GRID_ROWS entry rows, with three columns.
    m_pGrid = new CFlexGrid(GRID_ROWS + 1, 3, this);
    m_pGrid->setObjectName(QStringLiteral("id1103"));
    m_pGrid->setGeometry(12, 32, 334, 11 * 22 + 4);

    m_pScroll = new QScrollBar(Qt::Vertical, this);
    m_pScroll->setObjectName(QStringLiteral("id1676"));
    m_pScroll->setGeometry(348, 32, 18, 11 * 22 + 4);
    // With tracking off, dragging the thumb does not change the value, so the grid moves only when
    // the thumb is released.
    m_pScroll->setTracking(false);
    // A page is one grid of rows, the same step OnVScroll uses for page up and page down.
    m_pScroll->setPageStep(GRID_ROWS);
    connect(m_pScroll, &QScrollBar::actionTriggered, this, &CSelVXEntryDlg::OnScrollAction);
    // Every other way the bar moves (the thumb released, the wheel, "Scroll
    // here" of its menu) ends in a new value: the grid follows it.
    connect(m_pScroll, &QScrollBar::valueChanged, this, &CSelVXEntryDlg::OnScrollValue);

    m_pAdd = MakeButton(this, 1000, LangText("Add", "追加"), 32);
    m_pChange = MakeButton(this, 1101, LangText("Change", "変更"), 68);
    m_pDelete = MakeButton(this, 1102, LangText("Delete", "削除"), 104);
    m_pConnect = MakeButton(this, 1311, LangText("Connect", "接続"), 160);
    m_pClose = MakeButton(this, 1316, LangText("Close", "閉じる"), 258);
    // Not one of the dialog's own controls: in the free place between
    // Connect and Close, so those keep their places.
    m_pHealth = MakeButton(this, 2270, ResString(2201), 209);
    connect(m_pAdd, &QPushButton::clicked, this, &CSelVXEntryDlg::OnAdd);
    connect(m_pChange, &QPushButton::clicked, this, &CSelVXEntryDlg::OnChange);
    connect(m_pDelete, &QPushButton::clicked, this, &CSelVXEntryDlg::OnDelete);
    connect(m_pConnect, &QPushButton::clicked, this, &CSelVXEntryDlg::OnConnect);
    connect(m_pClose, &QPushButton::clicked, this, &CSelVXEntryDlg::OnClose);
    connect(m_pHealth, &QPushButton::clicked, this, &CSelVXEntryDlg::OnHealth);

    // Sets the tab order. Every widget in it is watched by eventFilter, which steps focus on its
    // own keys.
    QWidget* order[] = {m_pGrid, m_pScroll, m_pAdd, m_pChange, m_pDelete, m_pConnect, m_pHealth, m_pClose};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    for (QWidget* pWidget : order)
        pWidget->installEventFilter(this);
}

void CSelVXEntryDlg::SetupGrid()
{
    m_pGrid->hide();
    m_pGrid->Clear();
    m_pGrid->SetRow(1);
    // Column widths are given in twips. Row 0 gets the captions in the current language.
    for (int c = 0; c < 3; ++c) {
        m_pGrid->SetColAlignment(c, CFlexGrid::flexAlignCenterCenter);
        m_pGrid->SetColWidth(c, kColumns[c].nTwips);
        m_pGrid->item(0, c)->setText(LangText(kColumns[c].pszEnglish, kColumns[c].pszJapanese));
    }
    m_pGrid->show();
}

void CSelVXEntryDlg::FillGrid()
{
    CVX2200NETApp& app = App();
    const int nCount = app.GetEntryCount();
    // When the book has more than GRID_ROWS entries, the top is pulled back so that no blank rows
    // show past the book. For example, with 25 entries and top 20 only 5 rows would show, so the
    // top becomes 15.
    if (nCount <= GRID_ROWS)
        app.SetListTop(0);
    else if (nCount - app.GetListTop() < GRID_ROWS)
        app.SetListTop(nCount - GRID_ROWS);
    // A top below 0 never comes from the dialog; keep the rows on the book anyway.
    app.SetListTop(std::max(0, app.GetListTop()));

    const int nTop = app.GetListTop();
    // Grid row r shows entry top + r - 1, because row 0 is the header. Rows past the book are
    // blanked.
    for (int r = 1; r <= GRID_ROWS; ++r) {
        const int i = nTop + r - 1;
        const bool bEntry = i < nCount;
        m_pGrid->SetRow(r);
        m_pGrid->SetCol(0);
        m_pGrid->SetText(bEntry ? QString::fromStdString(app.GetEntryName(i)) : QString());
        m_pGrid->SetCol(1);
        m_pGrid->SetText(bEntry ? QString::fromStdString(app.GetEntryIP(i)) : QString());
        m_pGrid->SetCol(2);
        m_pGrid->SetText(bEntry ? QString::number(app.GetEntryPort(i)) : QString());
    }
    // The current row goes back to the first entry row with all three columns selected, so
    // GetChosenIndex then gives the top entry.
    m_pGrid->SetRow(1);
    m_pGrid->SetCol(0);
    m_pGrid->SetColSel(2);
}

void CSelVXEntryDlg::SetupScrollBar()
{
    const int nCount = App().GetEntryCount();
    // The guard keeps any valueChanged that setRange sends from reaching OnScrollValue.
    m_bSettingScroll = true;
    if (nCount > GRID_ROWS) {
        // The range covers every possible top: 25 entries give 0..15.
        m_pScroll->setRange(0, nCount - GRID_ROWS);
        m_pScroll->show();
    } else {
        m_pScroll->setRange(0, 0);
        m_pScroll->hide();
    }
    m_bSettingScroll = false;
    SetScrollPos();
}

void CSelVXEntryDlg::SetScrollPos()
{
    // Both slider position and value are set, because with tracking off they can differ. The guard
    // stops the signals this sends from scrolling the list again.
    const int nMax = std::max(0, App().GetEntryCount() - GRID_ROWS);
    m_bSettingScroll = true;
    m_pScroll->setSliderPosition(std::clamp(App().GetListTop(), 0, nMax));
    m_pScroll->setValue(std::clamp(App().GetListTop(), 0, nMax));
    m_bSettingScroll = false;
}

void CSelVXEntryDlg::OnScrollAction(int nAction)
{
    if (m_bSettingScroll)
        return;
    switch (nAction) {
    // Each bar action becomes a scroll of the list top. SetScrollPos then puts the bar on the top
    // that resulted.
    case QAbstractSlider::SliderSingleStepSub: OnVScroll(SB_LINEUP); break;
    case QAbstractSlider::SliderSingleStepAdd: OnVScroll(SB_LINEDOWN); break;
    case QAbstractSlider::SliderPageStepSub: OnVScroll(SB_PAGEUP); break;
    case QAbstractSlider::SliderPageStepAdd: OnVScroll(SB_PAGEDOWN); break;
    case QAbstractSlider::SliderToMinimum: OnVScroll(SB_TOP); break;
    case QAbstractSlider::SliderToMaximum: OnVScroll(SB_BOTTOM); break;
    case QAbstractSlider::SliderMove: return; // nothing shows until the thumb is released
    default: break;
    }
    SetScrollPos();
}

void CSelVXEntryDlg::OnScrollValue(int nValue)
{
    // A value equal to the list top means the bar has caught up with the list, so it is ignored.
    if (m_bSettingScroll || nValue == App().GetListTop())
        return;
    OnVScroll(SB_THUMBPOSITION, nValue);
}

void CSelVXEntryDlg::OnVScroll(ScrollRequest request, int nPos)
{
    CVX2200NETApp& app = App();
    const int nCount = app.GetEntryCount();
    const int nTop = app.GetListTop();
    switch (request) {
    case SB_LINEUP:
        app.ScrollList(1, 0);
        break;
    case SB_LINEDOWN:
        app.ScrollList(1, 1);
        break;
    case SB_PAGEUP:
        // When there is at most one page of entries, page up goes straight to the top.
        if (nTop <= GRID_ROWS && nCount <= GRID_ROWS)
            app.SetListTop(0);
        else
            app.ScrollList(GRID_ROWS, 0);
        break;
    case SB_PAGEDOWN:
        // If more than two pages lie below the top, page down moves a full page. Otherwise the
        // step lands exactly on the last page: 25 entries with top 13 give a step of 25 - 13 - 10
        // = 2, to top 15.
        if (nCount - nTop > 2 * GRID_ROWS)
            app.ScrollList(GRID_ROWS, 1);
        else
            app.ScrollList(nCount > GRID_ROWS ? nCount - nTop - GRID_ROWS : 0, 1);
        break;
    case SB_THUMBPOSITION:
        app.SetListTop(nPos);
        break;
    // Dragging the thumb refreshes nothing. OnScrollAction never sends this request.
    case SB_THUMBTRACK:
        return;
    case SB_TOP:
        app.SetListTop(0);
        break;
    case SB_BOTTOM:
        app.SetListTop(nCount > GRID_ROWS ? nCount - GRID_ROWS : 0);
        break;
    }
    // FillGrid clamps the new top to the book, and then the bar follows it.
    FillGrid();
    SetScrollPos();
}

int CSelVXEntryDlg::GetChosenIndex() const
{
    // Grid row 1 holds the entry at the list top. On a blank row past the book the index is the
    // entry count or more, which OnDelete refuses.
    return App().GetListTop() + m_pGrid->GetRow() - 1;
}

bool CSelVXEntryDlg::IsConnectedEntry(int nIndex) const
{
    // -1 means no entry is connected.
    return App().GetConnected() != -1 && App().GetConnected() == nIndex;
}

void CSelVXEntryDlg::FillEditor(CChgVXEntryDlg& dlg, int nIndex) const
{
    const CVX2200NETApp& app = App();
    dlg.m_strName = QString::fromStdString(app.GetEntryName(nIndex));
    dlg.SetIPText(QString::fromStdString(app.GetEntryIP(nIndex)));
    // The editor gets the port both as a number and as text.
    dlg.m_nPort = app.GetEntryPort(nIndex);
    dlg.m_strPort = QString::number(dlg.m_nPort);
}

void CSelVXEntryDlg::OnAdd()
{
    CVX2200NETApp& app = App();
    // A full book is refused before the editor opens.
    if (app.GetEntryCount() >= CVX2200NETApp::MAX_ENTRY) {
        GetPrompter().Confirm(MODE_BOOK_FULL);
        return;
    }
    CChgVXEntryDlg dlg(CChgVXEntryDlg::MODE_NEW, this);
    if (dlg.exec() != 1)
        return;
    const std::string strName = dlg.m_strName.toStdString();
    const std::string strIP = dlg.GetIPText().toStdString();
    // A name, IP and port that duplicate an entry are refused, and nothing is added.
    if (!app.IsEntryUnique(strName, strIP, dlg.m_nPort, -1)) {
        GetPrompter().Confirm(MODE_DUPLICATE);
        return;
    }
    if (!app.AddEntry(strName, strIP, dlg.m_nPort))
        return;
    const int nCount = app.GetEntryCount();
    // The list jumps to its last page. The grid is refilled, and the scroll bar is rebuilt because
    // the count changed.
    app.SetListTop(nCount <= GRID_ROWS ? 0 : nCount - GRID_ROWS);
    FillGrid();
    SetupScrollBar();
}

void CSelVXEntryDlg::OnChange()
{
    CVX2200NETApp& app = App();
    const int nIndex = GetChosenIndex();
    app.SetEditEntry(nIndex);
    // The connected entry cannot be edited; the prompt shows instead.
    if (IsConnectedEntry(nIndex)) {
        GetPrompter().Confirm(MODE_ENTRY_CONNECTED);
        return;
    }
    app.DisconnectLink();
    // A row with no IP, such as a blank row, opens no editor.
    if (app.GetEntryIP(nIndex).empty())
        return;
    CChgVXEntryDlg dlg(CChgVXEntryDlg::MODE_CHANGE, this);
    FillEditor(dlg, nIndex);
    if (dlg.exec() != 1)
        return;
    // ChangeEntry returning false brings up the duplicate prompt.
    if (app.ChangeEntry(nIndex, dlg.m_strName.toStdString(), dlg.GetIPText().toStdString(), dlg.m_nPort))
        FillGrid();
    else
        GetPrompter().Confirm(MODE_DUPLICATE);
}

void CSelVXEntryDlg::OnDelete()
{
    CVX2200NETApp& app = App();
    const int nIndex = GetChosenIndex();
    // The connected entry cannot be deleted, and a blank row past the book does nothing.
    if (IsConnectedEntry(nIndex)) {
        GetPrompter().Confirm(MODE_ENTRY_CONNECTED);
        return;
    }
    if (nIndex >= app.GetEntryCount())
        return;
    CChgVXEntryDlg dlg(CChgVXEntryDlg::MODE_DELETE, this);
    FillEditor(dlg, nIndex);
    if (dlg.exec() != 1)
        return;
    if (!app.DeleteEntry(nIndex))
        return;
    // After a deletion the list moves up one row. FillGrid then clamps the top to the smaller
    // book.
    app.ScrollList(1, 0);
    FillGrid();
    SetupScrollBar();
}

bool CSelVXEntryDlg::ConnectEntry(int nIndex)
{
    CVX2200NETApp& app = App();
    CVX2200Ctrl* pCtrl = app.GetCtrl();
    // Without a controller nothing is probed and no notice is shown.
    if (!pCtrl)
        return false;
    {
        // Busy while the recorder is probed; the notice below shows without it.
        CWaitCursor wait;
        if (pCtrl->IsConnected())
            pCtrl->Disconnect();
        const std::string strIP = app.GetEntryIP(nIndex);
        const int nPort = app.GetEntryPort(nIndex);
        // An empty IP is never probed and counts as a failed probe.
        const bool bProbed = !strIP.empty() && CRecorderProbe::ProbeRecorder(*pCtrl, strIP, nPort);
        if (bProbed) {
            // The probe's connection is closed again; the working one follows.
            if (pCtrl->Connect(strIP, nPort) != 0)
                return false;
            app.SetConnected(nIndex);
            app.CommitChoice(1);
            // done(1) is the only way the dialog ends with a new connection.
            done(1);
            return true;
        }
        // A failed probe closes any connection before the notice shows.
        pCtrl->Disconnect();
    }
    GetPrompter().Confirm(MODE_CANNOT_CONNECT);
    // An empty row keeps the connected entry, so the previous recorder is given
    // back when the dialog closes.
    if (app.SetConnected(nIndex))
        app.CommitChoice(0);
    return false;
}

void CSelVXEntryDlg::OnConnect()
{
    ConnectEntry(GetChosenIndex());
}

void CSelVXEntryDlg::OnHealth()
{
    CHealthDlg dlg(this);
    // Only a row double-clicked in the health window leads to a connection, and it goes through
    // the same path as Connect.
    if (dlg.exec() == QDialog::Accepted && dlg.GetChosenIndex() >= 0)
        ConnectEntry(dlg.GetChosenIndex());
}

void CSelVXEntryDlg::OnClose()
{
    // Close ends the dialog with done(0), because reject() is overridden to do nothing.
    done(0);
}

bool CSelVXEntryDlg::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Only key presses are handled here; every other event goes on to the base filter.
    if (pEvent->type() != QEvent::KeyPress)
        return QDialog::eventFilter(pWatched, pEvent);
    const QKeyEvent& key = *static_cast<QKeyEvent*>(pEvent);
    const int nStep = CKeyFilter::FocusStep(key);
    if (nStep > 0) {
        focusNextChild();
        return true;
    }
    if (nStep < 0) {
        // Stepping back from Add wraps to Close. On Change the key is used up and focus stays
        // where it is.
        if (pWatched == m_pAdd)
            m_pClose->setFocus();
        else if (pWatched != m_pChange)
            focusPreviousChild();
        return true;
    }
    if (CKeyFilter::IsAcceptOrCancelKey(key))
        return true; // the dialog's own accept and cancel do nothing
    return QDialog::eventFilter(pWatched, pEvent);
}
