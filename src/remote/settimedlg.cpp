/*
 * Builds the time page: a date picker and hour, minute and second edits with a Set Time button
 * that writes the recorder's clock, and two ordinary fields (TIME SYNC, SYNC TIME) that the Set
 * button writes through CSettingPage. ReadSettings reads the fields first, then the clock, and
 * only then marks the clock as read. OnSetTime refuses to act until that has happened, so the
 * blank placeholder date is never sent. Both buttons validate every edit first; the first bad one
 * gets a warning and the focus.
 */
#include "remote/settimedlg.h"

#include "link/vx2200ctrl.h"
#include "platform/prompter.h"
#include "platform/stringtable.h"
#include "remote/menusetting.h"
#include "widgets/resstring.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int CLOCK_ROW_Y = CMenuPage::ROW_TOP + 26;
constexpr int EDIT_WIDTH = 40;
constexpr int UNIT_WIDTH = 18;
const QDate FALLBACK_DATE(2000, 1, 1);
// NULL_DATE is also the picker's minimum, and the special value text shows the minimum as a blank,
// so the picker looks empty until a real date is set.
const QDate NULL_DATE(1900, 1, 1); // shown empty
const char* const MESSAGE_CAPTION = "VX2200NET";

QString Two(int n)
{
    // Pads to two digits with zeros: 7 becomes "07"; longer numbers are not cut.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool InRange(int n, int nMin, int nMax)
{
    return n >= nMin && n <= nMax;
}

} // namespace

const char* const CSetTimeDlg::NOT_READ_ENGLISH =
    "The date and time have not been read from the DVR yet, so nothing was sent.\n"
    "Show this page again while the DVR is connected, then set the time.";
const char* const CSetTimeDlg::NOT_READ_JAPANESE =
    "DVRから日時をまだ読み込んでいないため、何も送信しませんでした。\n"
    "DVRと接続した状態でこのページを開き直してから、時刻を設定してください。";

CSetTimeDlg::CSetTimeDlg(QWidget* pParent) : CSettingPage(IDD, pParent)
{
    BuildClockControls();
    AddField(SET_TS, IDC_TIME_SYNC, m_nTimeSync, 3);
    AddField(SET_TT, IDC_SYNC_TIME, m_nSyncTime, 4);
    connect(AddSettingButton(IDC_SET), &QPushButton::clicked, this, &CSetTimeDlg::OnSet);
}

void CSetTimeDlg::BuildClockControls()
{
    AddLabel(LangText("TIME SETTING", "時刻設定"), QRect(CAPTION_X, ROW_TOP, CAPTION_WIDTH, ROW_HEIGHT));
    m_pDate = new QDateEdit(this);
    m_pDate->setObjectName(QStringLiteral("id%1").arg(IDC_DATE));
    m_pDate->setCalendarPopup(true);
    const bool bJapanese = CStringTable::CurrentLanguage() == Language::Japanese;
    m_pDate->setLocale(bJapanese ? QLocale(QLocale::Japanese, QLocale::Japan) : QLocale(QLocale::English));
    m_pDate->setDisplayFormat(bJapanese ? QStringLiteral("yyyy'年'M'月'd'日' dddd")
                                        : QStringLiteral("dddd, MMMM dd, yyyy"));
    m_pDate->setDateRange(NULL_DATE, QDate(9999, 12, 31));
    m_pDate->setSpecialValueText(QStringLiteral(" "));
    m_pDate->setDate(NULL_DATE);
    m_pDate->setGeometry(CAPTION_X, CLOCK_ROW_Y + 4, 250, ROW_HEIGHT);

    int x = CAPTION_X + 266;
    const QString units[] = {LangText("h", "時"), LangText("m", "分"), LangText("s", "秒")};
    QLineEdit** const edits[] = {&m_pHour, &m_pMinute, &m_pSecond};
    const int ids[] = {IDC_HOUR, IDC_MINUTE, IDC_SECOND};
    // Each edit is followed by its unit label, and x moves 40 + 18 + 8 = 66 pixels per pair. The
    // edits start at CAPTION_X + 266, + 332 and + 398, and the button starts at CAPTION_X + 476.
    for (int i = 0; i < 3; ++i) {
        auto* pEdit = new QLineEdit(Two(0), this);
        pEdit->setObjectName(QStringLiteral("id%1").arg(ids[i]));
        pEdit->setAlignment(Qt::AlignCenter);
        pEdit->setGeometry(x, CLOCK_ROW_Y + 4, EDIT_WIDTH, ROW_HEIGHT);
        *edits[i] = pEdit;
        AddLabel(units[i], QRect(x + EDIT_WIDTH + 4, CLOCK_ROW_Y + 4, UNIT_WIDTH, ROW_HEIGHT));
        x += EDIT_WIDTH + UNIT_WIDTH + 8;
    }
    auto* pSetTime = AddButton(IDC_SET_TIME, LangText("Set Time", "時刻設定"),
                               QRect(x + 12, CLOCK_ROW_Y + 2, 110, ROW_HEIGHT + 4));
    connect(pSetTime, &QPushButton::clicked, this, &CSetTimeDlg::OnSetTime);
}

void CSetTimeDlg::ReadSettings()
{
    Reading reading;
    // A failed field read returns before the clock is read or marked, so the page keeps its
    // earlier values.
    if (!ReadFields(reading))
        return;
    const Clock clock = ReadClock();
    TakeReading(reading);
    m_timeDate = clock.date;
    m_nHour = clock.nHour;
    m_nMinute = clock.nMinute;
    m_nSecond = clock.nSecond;
    // This is set whenever the fields were read, even when ReadClock fell back to 1 January 2000.
    m_bClockRead = true;
    ShowClock();
}

// The recorder's clock; 1 January 2000, 00:00:00 when the read fails or the
// recorder reports no real date and time.
CSetTimeDlg::Clock CSetTimeDlg::ReadClock() const
{
    Clock fallback {FALLBACK_DATE, 0, 0, 0};
    CVX2200Ctrl* pCtrl = Ctrl();
    int nYear = 0, nMonth = 0, nDay = 0, nHour = 0, nMinute = 0, nSecond = 0;
    if (!pCtrl || pCtrl->GetDateTime(nYear, nMonth, nDay, nHour, nMinute, nSecond) != CVX2200Ctrl::STATUS_OK)
        return fallback;
    const QDate date(nYear, nMonth, nDay);
    // The bounds are the picker's own range, so a date it could not show falls back. A single bad
    // part of the time, such as hour 25, also replaces the whole reading with the fallback.
    if (!date.isValid() || date < m_pDate->minimumDate() || date > m_pDate->maximumDate()
        || !InRange(nHour, 0, 23) || !InRange(nMinute, 0, 59) || !InRange(nSecond, 0, 59))
        return fallback;
    return {date, nHour, nMinute, nSecond};
}

// Only what changed is set: formatting the long date is not cheap.
void CSetTimeDlg::ShowClock()
{
    // An invalid stored date is shown as the blank placeholder.
    const QDate date = m_timeDate.isValid() ? m_timeDate : NULL_DATE;
    if (m_pDate->date() != date)
        m_pDate->setDate(date);
    const std::pair<QLineEdit*, int> edits[] = {{m_pHour, m_nHour}, {m_pMinute, m_nMinute}, {m_pSecond, m_nSecond}};
    for (const auto& [pEdit, nValue] : edits) {
        if (const QString strText = Two(nValue); pEdit->text() != strText)
            pEdit->setText(strText);
    }
}

bool CSetTimeDlg::TakeNumber(QLineEdit* pEdit, int nMin, int nMax, int& nValue)
{
    bool bInteger = false;
    // Surrounding spaces are allowed, but empty text or text such as "7a" fails the conversion.
    const int n = pEdit->text().trimmed().toInt(&bInteger);
    QString strMessage;
    if (!bInteger)
        strMessage = ResString(IDS_NOT_INTEGER);
    else if (!InRange(n, nMin, nMax))
        strMessage = ResString(IDS_OUT_OF_RANGE).arg(nMin).arg(nMax);
    if (!strMessage.isEmpty()) {
        GetPrompter().MessageBox(strMessage.toStdString(), MESSAGE_CAPTION, MessageIcon::Warning,
                                 MessageButtons::Ok);
        // The focus and selection let the operator retype the bad value at once.
        pEdit->setFocus();
        pEdit->selectAll();
        return false;
    }
    nValue = n;
    return true;
}

bool CSetTimeDlg::TakeFields()
{
    TakeControls(); // TIME SYNC and SYNC TIME
    // The date is stored even when one of the number checks below then fails.
    m_timeDate = m_pDate->date();
    // The && stops at the first bad edit, so only one warning appears. Values already accepted
    // stay stored in their members.
    return TakeNumber(m_pHour, 0, 23, m_nHour) && TakeNumber(m_pMinute, 0, 59, m_nMinute)
           && TakeNumber(m_pSecond, 0, 59, m_nSecond);
}

void CSetTimeDlg::OnSetTime()
{
    // Until a reading has put a date in the picker it shows none, and there is
    // no date to send.
    if (!m_bClockRead) {
        GetPrompter().MessageBox(LangText(NOT_READ_ENGLISH, NOT_READ_JAPANESE).toStdString(), MESSAGE_CAPTION,
                                 MessageIcon::Warning, MessageButtons::Ok);
        return;
    }
    if (!TakeFields())
        return;
    if (CVX2200Ctrl* pCtrl = Ctrl())
        pCtrl->SetDateTime(m_timeDate.year(), m_timeDate.month(), m_timeDate.day(), m_nHour, m_nMinute, m_nSecond);
}

void CSetTimeDlg::OnSet()
{
    // Only the two sync fields are written, but TakeFields also checks the clock edits, so a bad
    // hour blocks Set as well.
    if (TakeFields())
        WriteFields({SET_TS, SET_TT});
}
