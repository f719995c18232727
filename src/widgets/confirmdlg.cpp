/*
 * Shows a modal dialog whose text, picture and buttons are chosen by a mode number looked up in
 * the fixed kModes table. The constructor builds every widget first. ApplyMode then decides which
 * widgets show and fills the text: the mode's string, plus the optional detail with its over-wide
 * lines broken. FitToText last sizes the label and places the buttons from that final text, so it
 * must run after ApplyMode. Enter and Escape are swallowed, so only a visible button ends the
 * dialog: Yes and OK end it with 1, Cancel with 0.
 */
#include "widgets/confirmdlg.h"

#include "widgets/keyfilter.h"
#include "widgets/artwork.h"
#include "widgets/resstring.h"
#include "platform/waiter.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <iterator>

namespace {

using Kind = CConfirmDlg::Kind;

// Each row holds the mode number, its kind, the string id of its text and whether Yes is
// relabelled. Question shows Yes and Cancel; every other kind shows OK alone; Information also
// swaps the picture and the title. A mode with no row, such as 1 or 7, gets no text, an OK button
// and the warning picture.
constexpr CConfirmDlg::ModeInfo kModes[] = {
    {0, Kind::Question, 185, false},
    {2, Kind::Question, 275, false},
    {3, Kind::Question, 276, false},
    {4, Kind::Information, 277, false},
    {5, Kind::Question, 278, false},
    {6, Kind::Question, 279, false},
    {8, Kind::Question, 284, true},
    {9, Kind::Notice, 288, false},
    {11, Kind::Notice, 289, false},
    {12, Kind::Notice, 311, false},
    {14, Kind::Notice, 290, false},
    {15, Kind::Notice, 292, false},
    {16, Kind::Notice, 292, false},
    {17, Kind::Notice, 292, false},
    {18, Kind::Question, 300, false},
    {19, Kind::Notice, 274, false},
    {20, Kind::Notice, 297, false},
    {22, Kind::Notice, 295, false},
    {23, Kind::Notice, 303, false},
    {24, Kind::Notice, 304, false},
    {25, Kind::Notice, 305, false},
    {26, Kind::Question, 306, true},
    {27, Kind::Notice, 307, false},
    {28, Kind::Question, 309, false},
    {29, Kind::Notice, 312, false},
    {30, Kind::Notice, 313, false},
    {31, Kind::Notice, 314, false},
    {32, Kind::Notice, 315, false},
    {33, Kind::Notice, 316, false},
    {34, Kind::Notice, 317, false},
    {35, Kind::Notice, 318, false},
    {37, Kind::Notice, 322, false},
    {38, Kind::Notice, 323, false},
    {39, Kind::Notice, 324, false},
};

// The window title used instead of the default one when the mode's kind is Information.
constexpr int kStringInformation = 287;

// The layout: the picture at the left, the text to its right, the buttons
// centred below. The dialog grows with its text, never below its usual size.
constexpr int TEXT_LEFT = 80;
constexpr int TEXT_TOP = 6;
constexpr int TEXT_RIGHT_MARGIN = 14;
// These are lower bounds: FitToText only ever widens or heightens the text area beyond them.
constexpr int MIN_TEXT_WIDTH = 346;
constexpr int MIN_TEXT_HEIGHT = 150;
constexpr int BUTTON_GAP = 10;
constexpr int BUTTON_WIDTH = 100;
constexpr int BUTTON_HEIGHT = 30;
constexpr int BOTTOM_MARGIN = 14;
// The caption Yes takes for rows whose bReconnect is set.
constexpr int kStringReconnect = 301;
// How long OnYes waits in mode 8 before ending the dialog.
constexpr int kReconnectPauseMs = 100;

// Buttons are neither default nor auto-default, so QDialog's own Enter handling presses none of
// them. The object name is "id" followed by nId. The rect passed is empty; FitToText gives the
// real geometry later.
QPushButton* MakeButton(QWidget* pParent, int nId, const QString& strCaption, const QRect& rect)
{
    auto* pButton = new QPushButton(strCaption, pParent);
    pButton->setObjectName(QStringLiteral("id%1").arg(nId));
    pButton->setAutoDefault(false);
    pButton->setDefault(false);
    pButton->setGeometry(rect);
    return pButton;
}

} // namespace

// This is a linear search that returns the first row with that mode. The pointer refers to the
// static table and stays valid for the whole program.
const CConfirmDlg::ModeInfo* CConfirmDlg::FindMode(int nMode)
{
    const auto* p = std::find_if(std::begin(kModes), std::end(kModes),
                                 [nMode](const ModeInfo& m) { return m.nMode == nMode; });
    return p == std::end(kModes) ? nullptr : p;
}

CConfirmDlg::CConfirmDlg(int nMode, QWidget* pParent, const QString& strDetail)
    : QDialog(pParent), m_nMode(nMode), m_strDetail(strDetail)
{
    setObjectName(QStringLiteral("id179"));
    setModal(true);
    // Build, ApplyMode and FitToText must run in this order: ApplyMode uses the widgets Build
    // makes, and FitToText measures the text ApplyMode sets.
    Build();
    ApplyMode();
    FitToText();
}

void CConfirmDlg::Build()
{
    setWindowTitle(LangText("Warning", "警告"));

    // The warning and information pictures share one place, and ApplyMode shows exactly one of
    // them.
    m_pWarning = new QLabel(this);
    m_pWarning->setObjectName(QStringLiteral("id1672"));
    m_pWarning->setPixmap(CArtwork::WarningPicture());
    m_pWarning->setGeometry(18, 30, CArtwork::PICTURE_SIZE, CArtwork::PICTURE_SIZE);

    m_pInformation = new QLabel(this);
    m_pInformation->setObjectName(QStringLiteral("id1673"));
    m_pInformation->setPixmap(CArtwork::InformationPicture());
    m_pInformation->setGeometry(18, 30, CArtwork::PICTURE_SIZE, CArtwork::PICTURE_SIZE);

    m_pText = new QLabel(this);
    m_pText->setObjectName(QStringLiteral("id1510"));
    m_pText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Lines break where the text breaks them, nowhere else.
    m_pText->setWordWrap(false);
    // Plain text keeps the detail, for example a folder path, from being read as rich-text markup.
    m_pText->setTextFormat(Qt::PlainText);

    // Yes and OK share the caption; ApplyMode may relabel Yes for reconnect rows.
    const QString strOk = QStringLiteral("OK");
    m_pYes = MakeButton(this, 1511, strOk, QRect());
    m_pNo = MakeButton(this, 1159, LangText("Cancel", "キャンセル"), QRect());
    m_pOk = MakeButton(this, 1128, strOk, QRect());
    connect(m_pYes, &QPushButton::clicked, this, &CConfirmDlg::OnYes);
    connect(m_pNo, &QPushButton::clicked, this, &CConfirmDlg::OnNo);
    connect(m_pOk, &QPushButton::clicked, this, &CConfirmDlg::OnOk);
}

void CConfirmDlg::ApplyMode()
{
    const ModeInfo* pInfo = FindMode(m_nMode);
    // For a mode with no row, m_strText stays empty and the label shows only the detail, if any.
    m_strText = pInfo ? ResString(pInfo->nStringId) : QString();

    const bool bQuestion = pInfo && pInfo->kind == Kind::Question;
    // Either OK alone or Yes with Cancel is visible, never both sets.
    m_pOk->setVisible(!bQuestion);
    m_pYes->setVisible(bQuestion);
    m_pNo->setVisible(bQuestion);

    const bool bInformation = pInfo && pInfo->kind == Kind::Information;
    m_pInformation->setVisible(bInformation);
    m_pWarning->setVisible(!bInformation);
    if (bInformation)
        setWindowTitle(ResString(kStringInformation));
    if (pInfo && pInfo->bReconnect)
        m_pYes->setText(ResString(kStringReconnect));

    QString strShown = m_strText;
    if (!m_strDetail.isEmpty())
        strShown += QStringLiteral("\n\n") + BreakLongLines(m_strDetail, m_pText->fontMetrics(), MAX_TEXT_WIDTH);
    m_pText->setText(strShown);
    (bQuestion ? m_pYes : m_pOk)->setFocus();
}

// The text area takes the size the text needs (at least the usual one), the
// buttons stand centred below it, and the dialog holds both.
void CConfirmDlg::FitToText()
{
    // With word wrap off, the hint's width is that of the widest line.
    const QSize needed = m_pText->sizeHint();
    // The label's own measure leaves out trailing spaces, which still count
    // where a line is centred.
    int nLongest = 0;
    for (const QString& strLine : m_pText->text().split(QLatin1Char('\n')))
        nLongest = std::max(nLongest, m_pText->fontMetrics().horizontalAdvance(strLine));
    // The extra 2 pixels are slack beyond the margins. For example, a widest line of 500 px with
    // margin 0 gives 502, above 346, so the dialog is 80 + 502 + 14 = 596 wide.
    const int nTextWidth = std::max({MIN_TEXT_WIDTH, needed.width(), nLongest + 2 * m_pText->margin() + 2});
    const int nTextHeight = std::max(MIN_TEXT_HEIGHT, needed.height());
    m_pText->setGeometry(TEXT_LEFT, TEXT_TOP, nTextWidth, nTextHeight);
    const int nWidth = TEXT_LEFT + nTextWidth + TEXT_RIGHT_MARGIN;
    const int nButtonTop = TEXT_TOP + nTextHeight + BUTTON_GAP;
    // For example, at the minimum size the width is 80 + 346 + 14 = 440 and the centre is 220. Yes
    // spans 110–210, Cancel 230–330 and OK 170–270, all with their top at 6 + 150 + 10 = 166. The
    // dialog is 166 + 30 + 14 = 210 high.
    const int nCentre = nWidth / 2;
    m_pYes->setGeometry(nCentre - BUTTON_WIDTH - BUTTON_GAP, nButtonTop, BUTTON_WIDTH, BUTTON_HEIGHT);
    m_pNo->setGeometry(nCentre + BUTTON_GAP, nButtonTop, BUTTON_WIDTH, BUTTON_HEIGHT);
    m_pOk->setGeometry(nCentre - BUTTON_WIDTH / 2, nButtonTop, BUTTON_WIDTH, BUTTON_HEIGHT);
    setFixedSize(nWidth, nButtonTop + BUTTON_HEIGHT + BOTTOM_MARGIN);
}

// Each line is cut repeatedly until what remains fits. For example, at 10 px a character and a
// limit of 60, "/ab/cdefgh" (100 px) has a fitting head of "/ab/cd". The last '/' in that head is
// at index 3, so the cut comes after it, giving "/ab/" and then "cdefgh", which fits.
QString CConfirmDlg::BreakLongLines(const QString& strText, const QFontMetrics& fm, int nMaxWidth)
{
    QStringList out;
    for (QString strLine : strText.split(QLatin1Char('\n'))) {
        // A lone character that is still too wide is left as it is, so the loop ends without
        // emitting an empty line.
        while (fm.horizontalAdvance(strLine) > nMaxWidth && strLine.size() > 1) {
            // The longest head that fits, at least one character.
            qsizetype nFit = 1;
            // The head grows one character at a time, measuring each longer prefix, and stops at
            // the first that overflows.
            while (nFit < strLine.size() && fm.horizontalAdvance(strLine.left(nFit + 1)) <= nMaxWidth)
                ++nFit;
            // The search runs backwards from the head's last character. A slash at index 0 is not
            // used, so the cut falls at nFit instead.
            const qsizetype nSlash = strLine.lastIndexOf(QLatin1Char('/'), nFit - 1);
            const qsizetype nCut = nSlash > 0 ? nSlash + 1 : nFit;
            out << strLine.left(nCut);
            strLine = strLine.mid(nCut);
        }
        out << strLine;
    }
    // The text's own line breaks are kept, and the added breaks sit between them.
    return out.join(QLatin1Char('\n'));
}

void CConfirmDlg::keyPressEvent(QKeyEvent* pEvent)
{
    // Every other key gets QDialog's normal handling.
    if (CKeyFilter::IsAcceptOrCancelKey(*pEvent)) {
        pEvent->accept(); // Enter and Escape do nothing here
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

void CConfirmDlg::OnYes()
{
    // Only mode 8 waits kReconnectPauseMs (100 ms) before ending with 1.
    if (m_nMode == 8)
        WaitMilliseconds(kReconnectPauseMs);
    done(1);
}

void CConfirmDlg::OnNo()
{
    done(0);
}

void CConfirmDlg::OnOk()
{
    // OK and Yes end with the same result, so the caller reads 1 for either.
    done(1);
}
