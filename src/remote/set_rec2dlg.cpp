/*
 * Builds the Timer Recording table: a row of captions, then ten rows that each have a numbered
 * button and framed read-only cells whose control ids come from CellId. Refresh reads the clock
 * and every program into a local table. Only when all of the reads succeed does it replace
 * m_strCells, which ShowCells then copies into the labels. A row button opens CSetTimerDlg for
 * that program, and the table is refreshed only after the editor is accepted.
 */
#include "remote/set_rec2dlg.h"

#include "app/vx2200net.h"
#include "link/vx2200ctrl.h"
#include "remote/settimerdlg.h"
#include "settings/timerrowtext.h"
#include "widgets/resstring.h"
#include "widgets/waitcursor.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Control ids: rows 0..8 step through the formula, row 9 has ids of its own.
constexpr int kFirstSixStep[] = {1527, 1528, 1529, 1530, 1531};
// Rows 0..8 take their early cells from kFirstSixStep plus 6 per row; row 9 takes these ids
// instead.
constexpr int kRowNineSixStep[] = {1581, 1583, 1584, 1585, 1586};
constexpr int FIRST_FIVE_STEP = 1587;

// Layout: the left edge and width of each cell, and the table's rows.
struct Column {
    int x;
    int nWidth;
};
// One entry per cell, giving its left edge and width; the captions and the ":", "~" and "sec"
// labels are placed from these as well.
constexpr Column kColumns[CSet_Rec2Dlg::CELL_COUNT] = {
    {58, 128}, {204, 26}, {240, 26}, {284, 26}, {320, 26}, {366, 96}, {478, 56}, {556, 52}, {660, 70}, {800, 70},
};
constexpr int BUTTON_X = 12;
constexpr int BUTTON_WIDTH = 36;
constexpr int HEADER_Y = 12;
constexpr int FIRST_ROW_Y = 40;
constexpr int ROW_PITCH = 34;
constexpr int CELL_HEIGHT = 26;

int UiLanguage()
{
    const CVX2200NETApp* pApp = GetApp();
    // With no application object the page formats in English.
    return pApp ? pApp->GetLanguage() : static_cast<int>(Language::English);
}

} // namespace

// For example, cell index 0 of row 2 is 1527 + 12 = 1539, and CELL_QUALITY of row 2 is 1587 + 0 +
// 10 = 1597; an out-of-range row or cell gives 0.
int CSet_Rec2Dlg::CellId(int nRow, int nCell)
{
    if (nRow < 0 || nRow >= ROW_COUNT || nCell < 0 || nCell >= CELL_COUNT)
        return 0;
    if (nCell <= CELL_END_MINUTE)
        return nRow == ROW_COUNT - 1 ? kRowNineSixStep[nCell] : kFirstSixStep[nCell] + 6 * nRow;
    return FIRST_FIVE_STEP + (nCell - CELL_QUALITY) + 5 * nRow;
}

CSet_Rec2Dlg::CSet_Rec2Dlg(QWidget* pParent) : CMenuPage(IDD, pParent)
{
    BuildTable();
}

void CSet_Rec2Dlg::BuildTable()
{
    // Each caption centred over its cells, nWidth wide.
    struct Header {
        int nFirst;
        int nLast;
        int nWidth;
        const char* pszEnglish;
        const char* pszJapanese;
    };
    const Header headers[] = {
        {CELL_DATE, CELL_DATE, 128, "DATE", "日付"},
        {CELL_START_HOUR, CELL_END_MINUTE, 142, "TIME", "時刻"},
        {CELL_QUALITY, CELL_QUALITY, 120, "PICTURE QUALITY", "画質"},
        {CELL_AUDIO, CELL_AUDIO, 60, "AUDIO", "音声"},
        {CELL_INTERVAL, CELL_INTERVAL, 110, "REC INTERVAL", "録画間隔"},
        {CELL_PATTERN, CELL_PATTERN, 120, "REC PATTERN", "録画パターン"},
        {CELL_MOTION, CELL_MOTION, 160, "MOTION DETECT PTN", "動き検出パターン"},
    };
    for (const Header& h : headers) {
        // The caption's centre is the midpoint between the first cell's left edge and the last
        // cell's right edge; a single cell at x 58, 128 wide, centres at (58 + 58 + 128) / 2 =
        // 122. The 18-pixel shift pulls the interval caption right, over the "sec" label as well.
        const int nCentre = (kColumns[h.nFirst].x + kColumns[h.nLast].x + kColumns[h.nLast].nWidth) / 2
                            + (h.nFirst == CELL_INTERVAL ? 18 : 0); // the interval and its "sec"
        QLabel* pLabel = AddLabel(LangText(h.pszEnglish, h.pszJapanese),
                                  QRect(nCentre - h.nWidth / 2, HEADER_Y, h.nWidth, CELL_HEIGHT));
        pLabel->setAlignment(Qt::AlignCenter);
    }
    // Row r sits at y = 40 + 34r, so row 9 is at 346.
    for (int r = 0; r < ROW_COUNT; ++r) {
        const int y = FIRST_ROW_Y + r * ROW_PITCH;
        QPushButton* pButton = AddButton(ROW_BUTTON_IDS[static_cast<std::size_t>(r)], QString::number(r + 1),
                                         QRect(BUTTON_X, y, BUTTON_WIDTH, CELL_HEIGHT));
        // r is captured by value, so each button opens its own row's program.
        connect(pButton, &QPushButton::clicked, this, [this, r] { OnRowButton(r); });
        for (int c = 0; c < CELL_COUNT; ++c) {
            QLabel* pCell = AddLabel(QString(), QRect(kColumns[c].x, y, kColumns[c].nWidth, CELL_HEIGHT), CellId(r, c));
            pCell->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            pCell->setAlignment(Qt::AlignCenter);
            // The pointers are kept so that ShowCells can fill the labels without looking them up
            // again.
            m_pCells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = pCell;
        }
        // The recording window reads hh:mm~hh:mm; the interval is in seconds.
        const QRect colon1(kColumns[CELL_START_HOUR].x + 26, y, 10, CELL_HEIGHT);
        AddLabel(QStringLiteral(":"), colon1)->setAlignment(Qt::AlignCenter);
        AddLabel(QStringLiteral("~"), QRect(kColumns[CELL_START_MINUTE].x + 26, y, 18, CELL_HEIGHT))
            ->setAlignment(Qt::AlignCenter);
        AddLabel(QStringLiteral(":"), QRect(kColumns[CELL_END_HOUR].x + 26, y, 10, CELL_HEIGHT))
            ->setAlignment(Qt::AlignCenter);
        AddLabel(LangText("sec", "秒"), QRect(kColumns[CELL_INTERVAL].x + 56, y, 36, CELL_HEIGHT));
    }
}

const QString& CSet_Rec2Dlg::GetCell(int nRow, int nCell) const
{
    // Out-of-range requests get a reference to a static empty string, so the returned reference
    // always stays valid.
    static const QString s_strNone;
    if (nRow < 0 || nRow >= ROW_COUNT || nCell < 0 || nCell >= CELL_COUNT)
        return s_strNone;
    return m_strCells[static_cast<std::size_t>(nRow)][static_cast<std::size_t>(nCell)];
}

CSet_Rec2Dlg::Row CSet_Rec2Dlg::FormatRow(const TimerProgram& p, const CRecorderClock::Date& clock, int nLanguage)
{
    const CTimerRowText::Row cells =
        CTimerRowText::Cells(p, {clock.nYear, clock.nMonth, clock.nDay}, static_cast<Language>(nLanguage));
    Row row;
    for (std::size_t c = 0; c < row.size(); ++c)
        row[c] = QString::fromStdString(cells[c]);
    return row;
}

void CSet_Rec2Dlg::OnShowWindow(bool bShow)
{
    if (!bShow)
        return;
    CWaitCursor cursor;
    // Only a show refreshes the table; hiding the page leaves it as it was.
    Refresh();
}

void CSet_Rec2Dlg::Refresh()
{
    CVX2200Ctrl* pCtrl = Ctrl();
    if (!pCtrl)
        return;
    CRecorderClock::Date clock;
    // The result is ignored: a failed read leaves the clock at Date's defaults, and dated programs
    // take their years from that.
    CRecorderClock::Read(pCtrl, clock);
    const int nLanguage = UiLanguage();
    // The rows are gathered locally, so a failure partway through never leaves the table half old
    // and half new.
    std::array<Row, ROW_COUNT> rows;
    for (int r = 0; r < ROW_COUNT; ++r) {
        TimerProgram program;
        if (pCtrl->GetTimerProgram(r, program) != CVX2200Ctrl::STATUS_OK)
            return; // the table stays as it was
        rows[static_cast<std::size_t>(r)] = FormatRow(program, clock, nLanguage);
    }
    m_strCells = rows;
    ShowCells();
}

void CSet_Rec2Dlg::ShowCells()
{
    for (std::size_t r = 0; r < m_pCells.size(); ++r)
        for (std::size_t c = 0; c < m_pCells[r].size(); ++c)
            m_pCells[r][c]->setText(m_strCells[r][c]);
}

void CSet_Rec2Dlg::OnRowButton(int nRow)
{
    // The editor numbers programs from 1. It is modal, and the table is read again only when the
    // operator confirms with OK.
    CSetTimerDlg dlg(nRow + 1, this);
    if (dlg.exec() == QDialog::Accepted) {
        CWaitCursor cursor;
        Refresh();
    }
}
