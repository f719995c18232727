/*
 * Fills the Recorder Health table while a CFleetSweep runs. StartSweep puts one placeholder row
 * per address-book entry into a QStandardItemModel, in book order, so a source row number equals
 * the entry index, then starts the sweep and the timer. Each OnTick takes the finished results,
 * and FillRow replaces that row's cells. Cells sort through a proxy by their SORT_ROLE keys, and
 * the entry index stored in ENTRY_ROLE maps a double-clicked sorted row back to the book. When the
 * sweep is done the timer stops, Cancel is disabled, Sweep Again is enabled and a summary is
 * shown.
 */
#include "addressbook/healthdlg.h"

#include "app/vx2200net.h"
#include "sweep/fleetsweep.h"
#include "widgets/resstring.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

#include <climits>

namespace {

// Sort keys have their own role, so numbers sort as numbers while the shown text stays free. A
// missing value gets LLONG_MIN, which sorts below any real value.
constexpr int SORT_ROLE = Qt::UserRole + 1;
// Holds the address-book index of the row. ChooseRow reads it from the verdict column.
constexpr int ENTRY_ROLE = Qt::UserRole + 2;

// Holds the header text id and the starting width in pixels for one column.
struct ColumnDef {
    int nTextId;
    int nWidth;
};

// There is one entry per Column, in enum order. The last width matters little, because the last
// section stretches to the table's edge.
constexpr ColumnDef kColumns[CHealthDlg::COL_COUNT] = {
    {2204, 60}, {2202, 104}, {2203, 120}, {2205, 86}, {2206, 46}, {2207, 62}, {2208, 68}, {2209, 40},
    {2210, 86}, {2211, 150}, {2212, 54}, {2213, 46}, {2214, 400},
};

struct VerdictLook {
    QColor background;
    QColor text;
};

// These are the sort keys of the verdicts, indexed by CRecorderHealth::Verdict. With the
// descending sort set in StartSweep, red rows come first, then amber and green, then cancelled
// rows (-1), then rows still waiting (LLONG_MIN).
constexpr int kVerdictSeverity[3] = {0, 1, 2}; // green, amber, red

// Any verdict other than RED or AMBER gets the green look.
VerdictLook LookOf(CRecorderHealth::Verdict verdict)
{
    switch (verdict) {
    case CRecorderHealth::RED: return {QColor(200, 40, 40), Qt::white};
    case CRecorderHealth::AMBER: return {QColor(240, 170, 20), Qt::black};
    default: return {QColor(50, 150, 60), Qt::white};
    }
}

// Auto-default is off, so a focused button never becomes the dialog's default button.
QPushButton* MakeButton(QWidget* pParent, int nId, int nTextId)
{
    auto* pButton = new QPushButton(ResString(nTextId), pParent);
    pButton->setObjectName(QStringLiteral("id%1").arg(nId));
    pButton->setAutoDefault(false);
    return pButton;
}

// Makes a read-only cell whose shown text and sort key are set separately. The key goes into
// SORT_ROLE.
QStandardItem* Cell(const QString& strText, const QVariant& sortKey)
{
    auto* pItem = new QStandardItem(strText);
    pItem->setData(sortKey, SORT_ROLE);
    pItem->setEditable(false);
    return pItem;
}

// An empty optional shows as "-" and gets the LLONG_MIN key. A present value sorts by its number,
// so 9 and 10 compare as numbers, not as text.
template <typename T>
QStandardItem* NumberCell(const std::optional<T>& value, const QString& strSuffix = QString())
{
    return value ? Cell(QString::number(*value) + strSuffix, QVariant::fromValue<qlonglong>(*value))
                 : Cell(QStringLiteral("-"), QVariant::fromValue<qlonglong>(LLONG_MIN));
}

// Passing the string's own length means every byte is read as UTF-8, including embedded zero
// bytes.
QString Utf8(const std::string& str)
{
    return QString::fromUtf8(str.data(), static_cast<qsizetype>(str.size()));
}

} // namespace

// Sets up three verdict counters. Build must run before StartSweep, because StartSweep uses the
// table, model, buttons and timer that Build creates.
CHealthDlg::CHealthDlg(QWidget* pParent) : QDialog(pParent), m_verdictCounts(3)
{
    setObjectName(QStringLiteral("id2280"));
    setWindowTitle(ResString(2200));
    setModal(true);
    Build();
    StartSweep();
}

CHealthDlg::~CHealthDlg()
{
    m_pTimer->stop();
    // Cancelling ends every waiting exchange within a wait slice; the workers
    // are joined here.
    m_pSweep.reset();
}

void CHealthDlg::Build()
{
    resize(1180, 520);
    m_pModel = new QStandardItemModel(0, COL_COUNT, this);
    for (int c = 0; c < COL_COUNT; ++c)
        m_pModel->setHorizontalHeaderItem(c, new QStandardItem(ResString(kColumns[c].nTextId)));
    m_pSorted = new QSortFilterProxyModel(this);
    m_pSorted->setSourceModel(m_pModel);
    // The proxy orders rows by SORT_ROLE, never by the display text.
    m_pSorted->setSortRole(SORT_ROLE);

    m_pTable = new QTableView(this);
    m_pTable->setObjectName(QStringLiteral("id2271"));
    m_pTable->setModel(m_pSorted);
    m_pTable->setSortingEnabled(true);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->verticalHeader()->hide();
    m_pTable->verticalHeader()->setDefaultSectionSize(22);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < COL_COUNT; ++c)
        m_pTable->setColumnWidth(c, kColumns[c].nWidth);
    m_pTable->setGeometry(12, 12, 1156, 420);
    // The double-clicked row is a row of the sorted view. ChooseRow maps it back through the
    // proxy.
    connect(m_pTable, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { ChooseRow(index.row()); });

    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(QStringLiteral("id2272"));
    m_pProgress->setGeometry(12, 442, 400, 22);

    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName(QStringLiteral("id2275"));
    m_pStatus->setGeometry(424, 442, 744, 22);

    auto* pHint = new QLabel(ResString(2226), this);
    pHint->setObjectName(QStringLiteral("id2277"));
    pHint->setGeometry(12, 478, 600, 28);

    m_pCancel = MakeButton(this, 2273, 2218);
    m_pAgain = MakeButton(this, 2276, 2220);
    m_pClose = MakeButton(this, 2274, 2219);
    m_pCancel->setGeometry(852, 478, 100, 28);
    m_pAgain->setGeometry(960, 478, 100, 28);
    m_pClose->setGeometry(1068, 478, 100, 28);
    connect(m_pCancel, &QPushButton::clicked, this, &CHealthDlg::OnCancel);
    connect(m_pAgain, &QPushButton::clicked, this, &CHealthDlg::StartSweep);
    // Close goes through the reject override, which cancels the sweep first.
    connect(m_pClose, &QPushButton::clicked, this, &CHealthDlg::reject);

    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(TICK_MS);
    connect(m_pTimer, &QTimer::timeout, this, &CHealthDlg::OnTick);
}

void CHealthDlg::StartSweep()
{
    // Drops the previous sweep before its rows are removed, so none of its results are taken into
    // the new rows.
    m_pSweep.reset();
    const CVX2200NETApp& app = *GetApp();
    std::vector<CSweepEntry> entries;
    // Sorting is off while rows are appended, so the view does not re-sort after each one. When it
    // is turned back on, the table sorts once by verdict, highest severity first.
    m_pTable->setSortingEnabled(false);
    m_pModel->removeRows(0, m_pModel->rowCount());
    for (int i = 0; i < app.GetEntryCount(); ++i) {
        entries.push_back({i, app.GetEntryName(i), app.GetEntryIP(i), app.GetEntryPort(i)});
        QList<QStandardItem*> row;
        // Every cell starts blank with the LLONG_MIN key, so unswept rows sort last on every
        // numeric column.
        for (int c = 0; c < COL_COUNT; ++c)
            row.append(Cell(QString(), QVariant::fromValue<qlonglong>(LLONG_MIN)));
        row[COL_NAME]->setText(Utf8(entries.back().strName));
        // Name and address sort by their text, not by the placeholder key.
        row[COL_NAME]->setData(row[COL_NAME]->text(), SORT_ROLE);
        row[COL_ADDRESS]->setText(QStringLiteral("%1:%2").arg(Utf8(entries.back().strIP)).arg(entries.back().nPort));
        row[COL_ADDRESS]->setData(row[COL_ADDRESS]->text(), SORT_ROLE);
        row[COL_VERDICT]->setText(ResString(2225));
        // Only the verdict cell carries the entry index until FillRow copies it onto the other
        // cells.
        row[COL_VERDICT]->setData(i, ENTRY_ROLE);
        m_pModel->appendRow(row);
    }
    m_pTable->setSortingEnabled(true);
    m_pTable->sortByColumn(COL_VERDICT, Qt::DescendingOrder);
    std::fill(m_verdictCounts.begin(), m_verdictCounts.end(), 0);

    CFleetSweep::Options options;
    options.check.strDataDir = app.GetDataDir();
    // The recorder the program is connected to keeps its picture position.
    options.nKeepPositionIndex = app.GetConnected();
    m_pSweep = std::make_unique<CFleetSweep>(std::move(entries), options);
    m_pSweep->Start();
    // A range of 0..0 would turn the bar into a busy indicator, so an empty book still gets 0..1.
    m_pProgress->setRange(0, std::max(1, m_pSweep->Total()));
    m_pProgress->setValue(0);
    m_pCancel->setEnabled(true);
    m_pAgain->setEnabled(false);
    ShowProgress();
    // With no entries the status shows its own text and the bar is full. The timer still starts,
    // so the tick that finds the sweep done can enable Sweep Again. ShowSummary is skipped then,
    // which leaves this text in place.
    if (m_pSweep->Total() == 0) {
        m_pStatus->setText(ResString(2224));
        m_pProgress->setValue(1);
    }
    m_pTimer->start();
}

void CHealthDlg::OnCancel()
{
    if (m_pSweep)
        m_pSweep->Cancel();
    // Cancel is disabled at once. The buttons change back only when a tick finds the sweep done.
    m_pCancel->setEnabled(false);
}

bool CHealthDlg::IsSweeping() const
{
    return m_pSweep && !m_pSweep->IsDone();
}

void CHealthDlg::OnTick()
{
    if (!m_pSweep)
        return;
    // Done is read before the finished rows are taken. So when it is true, the take below collects
    // every remaining result before the timer stops.
    const bool bDone = m_pSweep->IsDone();
    for (const CRecorderHealth& health : m_pSweep->TakeFinished()) {
        // Source rows were appended in book order, so the entry index is the source row number.
        const int nRow = health.entry.nIndex;
        if (nRow >= 0 && nRow < m_pModel->rowCount())
            FillRow(nRow, health);
        // A cancelled result fills its row but counts toward no verdict.
        if (!health.bCancelled)
            ++m_verdictCounts[static_cast<std::size_t>(health.verdict)];
    }
    if (!bDone) {
        ShowProgress();
        return;
    }
    m_pTimer->stop();
    m_pCancel->setEnabled(false);
    m_pAgain->setEnabled(true);
    if (m_pSweep->Total() > 0)
        ShowSummary();
}

void CHealthDlg::FillRow(int nRow, const CRecorderHealth& h)
{
    // Sorting is off while the row's cells are replaced and is restored afterwards. The view then
    // re-sorts once the whole row is in place, rather than after each cell.
    const bool bSorting = m_pTable->isSortingEnabled();
    m_pTable->setSortingEnabled(false);
    // Each new cell copies the entry index from the verdict cell. The verdict column is set first,
    // so the later cells read the index from the new verdict cell.
    const auto set = [&](int c, QStandardItem* pItem) {
        pItem->setData(m_pModel->item(nRow, COL_VERDICT)->data(ENTRY_ROLE), ENTRY_ROLE);
        m_pModel->setItem(nRow, c, pItem);
    };
    // Gives status value i, or "-" when the result has no status.
    const auto statusCell = [&](std::size_t i) {
        return NumberCell(h.status ? std::optional<int>((*h.status)[i]) : std::nullopt);
    };
    const QString strVerdict = h.bCancelled ? ResString(2254) : ResString(CRecorderHealth::VerdictTextId(h.verdict));
    // A cancelled row gets key -1, which sorts above waiting rows (LLONG_MIN) and below any
    // verdict.
    QStandardItem* pVerdict = Cell(strVerdict, h.bCancelled ? -1 : kVerdictSeverity[h.verdict]);
    if (!h.bCancelled) {
        const VerdictLook look = LookOf(h.verdict);
        pVerdict->setBackground(look.background);
        pVerdict->setForeground(look.text);
    }
    set(COL_VERDICT, pVerdict);
    set(COL_CLOCK, NumberCell(h.clockOffset, QStringLiteral(" s")));
    set(COL_POWER, statusCell(0));
    set(COL_PLAYBACK, statusCell(1));
    set(COL_RECORDING, statusCell(2));
    set(COL_DISK, statusCell(3));
    set(COL_FAILURES, NumberCell(h.newFailures));
    const QString strPicture = h.newestPicture ? QString::fromStdString(h.newestPicture->Format()) : QStringLiteral("-");
    set(COL_PICTURE, Cell(strPicture, strPicture));
    set(COL_CAMERA, NumberCell(h.newestCamera));
    set(COL_AGE, NumberCell(h.pictureAge, QStringLiteral(" s")));
    QStringList reasons;
    const Language lang = CStringTable::CurrentLanguage();
    for (const CHealthReason& r : h.reasons)
        reasons << Utf8(r.Text(lang));
    const QString strReasons = reasons.join(QStringLiteral("; "));
    set(COL_REASONS, Cell(strReasons, strReasons));
    m_pModel->item(nRow, COL_REASONS)->setToolTip(reasons.join(QLatin1Char('\n')));
    m_pTable->setSortingEnabled(bSorting);
}

void CHealthDlg::ShowProgress()
{
    m_pProgress->setValue(m_pSweep->Finished());
    // The resource text's %1 and %2 get the finished and total counts, for example 3 and 12.
    m_pStatus->setText(ResString(2221).replace(QStringLiteral("%1"), QString::number(m_pSweep->Finished()))
                           .replace(QStringLiteral("%2"), QString::number(m_pSweep->Total())));
}

void CHealthDlg::ShowSummary()
{
    m_pProgress->setValue(m_pSweep->Finished());
    if (m_pSweep->IsCancelled()) {
        // On cancel, only results counted in OnTick are reported as swept. With 3 verdicts counted
        // out of 12 entries, the text gets 3 and 12.
        const int nSwept = m_verdictCounts[0] + m_verdictCounts[1] + m_verdictCounts[2];
        m_pStatus->setText(QString::fromStdString(CStringTable::Format(
            2223, {std::to_string(nSwept), std::to_string(m_pSweep->Total())})));
        return;
    }
    m_pStatus->setText(QString::fromStdString(CStringTable::Format(
        2222, {std::to_string(m_pSweep->Total()), std::to_string(m_verdictCounts[CRecorderHealth::RED]),
               std::to_string(m_verdictCounts[CRecorderHealth::AMBER]),
               std::to_string(m_verdictCounts[CRecorderHealth::GREEN])})));
}

void CHealthDlg::ChooseRow(int nViewRow)
{
    const QModelIndex index = m_pSorted->index(nViewRow, COL_VERDICT);
    if (!index.isValid())
        return;
    // The index comes from ENTRY_ROLE, not from the view row, because sorting has reordered the
    // rows.
    m_nChosenIndex = index.data(ENTRY_ROLE).toInt();
    if (m_pSweep)
        m_pSweep->Cancel();
    done(QDialog::Accepted);
}

void CHealthDlg::reject()
{
    // Close and Escape both end here, so the sweep is cancelled before the dialog closes.
    if (m_pSweep)
        m_pSweep->Cancel();
    QDialog::reject();
}
