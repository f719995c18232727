// The save-to-PC dialog: its defaults, its modes, the checks of OK in their
// order, Browse, and that only OK with its checks confirms it.
#include "backupfixture.h"

#include "backup/vwrecsetdlg.h"
#include "sim/simfault.h"
#include "store/filedbase.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

// Finds the dialog's controls by object name, "id" followed by the control's number, so control 1
// is looked up as "id1". A control with no such name comes back null, and the helpers below
// dereference it without a check.
class VwRecSetDlgTest : public BackupTest {
protected:
    // T defaults to QWidget so that calls needing only isEnabled, isHidden or setFocus can leave
    // the type out.
    template <typename T = QWidget>
    static T* Control(const CVwRecSetDlg& dlg, int nId)
    {
        return dlg.findChild<T*>(QStringLiteral("id%1").arg(nId));
    }
    static QString Text(const CVwRecSetDlg& dlg, int nId) { return Control<QLineEdit>(dlg, nId)->text(); }
    static void SetText(CVwRecSetDlg& dlg, int nId, const QString& str) { Control<QLineEdit>(dlg, nId)->setText(str); }
    // Clicks through QAbstractButton, so the same helper serves radio and push buttons. A
    // simulated mouse click runs the dialog's own click handlers as a user's click would.
    static void Click(CVwRecSetDlg& dlg, int nId) { QTest::mouseClick(Control<QAbstractButton>(dlg, nId), Qt::LeftButton); }
    // A local folder of exactly nChars characters.
    std::string FolderOfLength(std::size_t nChars) const
    {
        // Pads the test folder's path with 'f' up to nChars, or cuts it down if it is longer. For
        // example, a 40-character path becomes that path followed by 20 'f's when nChars is 60.
        std::string str = m_dir.Path();
        str.resize(nChars, 'f');
        return str;
    }
};

} // namespace

// At recorder time 2004-01-23 00:02:00 the backup starts five minutes earlier,
// the day before; the name is the clock's 14 digits; "Image" of 1 picture
// into the data folder is chosen.
TEST_F(VwRecSetDlgTest, DefaultsComeFromTheRecordersClock)
{
    // Five minutes before 00:02:00 crosses midnight, so the start rolls back to 2004-01-22 23:57
    // while the end stays on the 23rd.
    m_sim.SetClock({2004, 1, 23, 0, 2, 0});
    CVwRecSetDlg dlg;
    // The name is year, month, day, hour, minute and second with no separators.
    EXPECT_EQ(Text(dlg, CVwRecSetDlg::IDC_EVENT_NAME), QString("20040123000200"));
    EXPECT_EQ(Control<QDateEdit>(dlg, CVwRecSetDlg::IDC_START_DATE)->date(), QDate(2004, 1, 22));
    EXPECT_EQ(Text(dlg, CVwRecSetDlg::IDC_START_HOUR), QString("23"));
    EXPECT_EQ(Text(dlg, CVwRecSetDlg::IDC_START_MIN), QString("57"));
    EXPECT_EQ(Control<QDateEdit>(dlg, CVwRecSetDlg::IDC_END_DATE)->date(), QDate(2004, 1, 23));
    // Hours and minutes are shown without a leading zero: "0" and "2", not "00" and "02".
    EXPECT_EQ(Text(dlg, CVwRecSetDlg::IDC_END_HOUR), QString("0"));
    EXPECT_EQ(Text(dlg, CVwRecSetDlg::IDC_END_MIN), QString("2"));
    EXPECT_EQ(Text(dlg, CVwRecSetDlg::IDC_COUNT), QString("1"));
    // Both folder fields hold the data folder one character shorter than the string GetDataDir
    // returns.
    const QString strData = QString::fromStdString(m_pApp->GetDataDir()).chopped(1);
    EXPECT_EQ(Text(dlg, CVwRecSetDlg::IDC_IMAGE_FOLDER), strData);
    EXPECT_EQ(Text(dlg, CVwRecSetDlg::IDC_BACKUP_FOLDER), strData);
    EXPECT_EQ(dlg.GetMode(), CVwRecSetDlg::MODE_IMAGE);
    EXPECT_TRUE(Control<QRadioButton>(dlg, CVwRecSetDlg::IDC_IMAGE)->isChecked());
    for (int nId : {CVwRecSetDlg::IDC_START_DATE, CVwRecSetDlg::IDC_END_DATE}) {
        // Both pickers share one range, so no date can be picked before 2004-01-01 or after
        // 2038-01-18.
        EXPECT_EQ(Control<QDateEdit>(dlg, nId)->minimumDate(), QDate(2004, 1, 1));
        EXPECT_EQ(Control<QDateEdit>(dlg, nId)->maximumDate(), QDate(2038, 1, 18));
    }
    // Building the dialog asks the user nothing.
    EXPECT_TRUE(m_prompter.Asks().empty());
}

TEST_F(VwRecSetDlgTest, ClockThatCannotBeReadGivesTheYear2000)
{
    // With the clock refused, the name falls back to 2000-01-01 00:00:00. Five minutes earlier is
    // 23:55 on the day before, and those hour and minute are kept.
    m_sim.SetFault("MVDT", SimFault::Refuse);
    CVwRecSetDlg dlg;
    EXPECT_EQ(Text(dlg, CVwRecSetDlg::IDC_EVENT_NAME), QString("20000101000000"));
    // The pickers cannot go before 2004-01-01.
    EXPECT_EQ(dlg.GetStartDate(), QDate(2004, 1, 1));
    // Both dates are raised to the pickers' minimum, while the start time of 23:55 stays as
    // computed.
    EXPECT_EQ(dlg.GetEndDate(), QDate(2004, 1, 1));
    EXPECT_EQ(Text(dlg, CVwRecSetDlg::IDC_START_HOUR), QString("23"));
    EXPECT_EQ(Text(dlg, CVwRecSetDlg::IDC_START_MIN), QString("55"));
}

TEST_F(VwRecSetDlgTest, ModesEnableTheirOwnControls)
{
    CVwRecSetDlg dlg;
    const int backupControls[] = {CVwRecSetDlg::IDC_START_DATE, CVwRecSetDlg::IDC_START_HOUR,
                                  CVwRecSetDlg::IDC_START_MIN,  CVwRecSetDlg::IDC_END_DATE,
                                  CVwRecSetDlg::IDC_END_HOUR,   CVwRecSetDlg::IDC_END_MIN,
                                  CVwRecSetDlg::IDC_BACKUP_FOLDER, CVwRecSetDlg::IDC_BACKUP_BROWSE};
    const int imageControls[] = {CVwRecSetDlg::IDC_COUNT, CVwRecSetDlg::IDC_COUNT_SPIN,
                                 CVwRecSetDlg::IDC_IMAGE_FOLDER, CVwRecSetDlg::IDC_IMAGE_BROWSE};
    // Backup is clicked first and Image second, so the dialog ends in Image mode, its default.
    // Each pass checks that the two groups of controls are enabled opposite to each other.
    for (const int nMode : {CVwRecSetDlg::MODE_BACKUP, CVwRecSetDlg::MODE_IMAGE}) {
        Click(dlg, nMode == CVwRecSetDlg::MODE_BACKUP ? CVwRecSetDlg::IDC_BACKUP : CVwRecSetDlg::IDC_IMAGE);
        EXPECT_EQ(dlg.GetMode(), nMode);
        const bool bBackup = nMode == CVwRecSetDlg::MODE_BACKUP;
        EXPECT_EQ(Control<QRadioButton>(dlg, CVwRecSetDlg::IDC_BACKUP)->isChecked(), bBackup);
        EXPECT_EQ(Control<QRadioButton>(dlg, CVwRecSetDlg::IDC_IMAGE)->isChecked(), !bBackup);
        for (int nId : backupControls)
            EXPECT_EQ(Control(dlg, nId)->isEnabled(), bBackup) << nId;
        for (int nId : imageControls)
            EXPECT_EQ(Control(dlg, nId)->isEnabled(), !bBackup) << nId;
    }
    // The single-picture controls and the standard buttons are never shown.
    for (int nId : {int {CVwRecSetDlg::IDC_ONE_IMAGE}, int {CVwRecSetDlg::IDC_FILE_NAME}, int {CVwRecSetDlg::IDC_FILE_BROWSE}, 1, 2}) {
        // Asserting non-null first makes an absent control fail the test here instead of being
        // dereferenced below.
        ASSERT_NE(Control(dlg, nId), nullptr) << nId;
        EXPECT_TRUE(Control(dlg, nId)->isHidden()) << nId;
        EXPECT_FALSE(Control(dlg, nId)->isEnabled()) << nId;
    }
}

// Each OK refusal shows its notice and leaves the dialog open; the first check
// that fails is the one shown.
TEST_F(VwRecSetDlgTest, OkChecksInTheirOrder)
{
    CFileDBase& db = *m_pApp->GetFileDB();
    // The database is loaded before the event is added, so "Taken" is among the names the dialog
    // checks OK against.
    db.Load();
    ASSERT_TRUE(db.AddEvent("Taken", "/srv/Taken"));
    const QString strLocal = QString::fromStdString(m_dir / "pictures");
    using Edit = std::function<void(CVwRecSetDlg&)>;
    // Captures the control number and text by value, so each entry in the table owns its edit.
    auto set = [](int nId, QString str) -> Edit { return [=](CVwRecSetDlg& d) { SetText(d, nId, str); }; };
    auto backup = [](CVwRecSetDlg& d) { Click(d, CVwRecSetDlg::IDC_BACKUP); };
    // Each case applies its edits to a fresh dialog, then presses OK. The first case sets four
    // faults at once, and only the taken name is reported. The length cases place a 60-character
    // folder next to a name: 60 plus 16 plus 24 reaches 100 and is refused, while 60 plus 15 plus
    // 24 gives 99 and is accepted. Cases marked "in Backup mode" show that each mode reads only
    // its own fields.
    const struct {
        const char* pszCase;
        std::vector<Edit> edits;
        // The mode the prompter is asked to confirm with when OK refuses. Zero means no notice was
        // shown and the dialog accepted.
        int nMode; // 0: accepted
    } cases[] = {
        {"a taken name before all else",
         {set(CVwRecSetDlg::IDC_EVENT_NAME, "Taken"), set(CVwRecSetDlg::IDC_IMAGE_FOLDER, ""),
          set(CVwRecSetDlg::IDC_START_HOUR, ""), set(CVwRecSetDlg::IDC_COUNT, "0")},
         38},
        {"no folder", {set(CVwRecSetDlg::IDC_IMAGE_FOLDER, "")}, 34},
        {"60 + 16 + 24 = 100",
         {set(CVwRecSetDlg::IDC_IMAGE_FOLDER, QString::fromStdString(FolderOfLength(60))),
          set(CVwRecSetDlg::IDC_EVENT_NAME, QString(16, 'e'))},
         37},
        {"60 + 15 + 24 = 99",
         {set(CVwRecSetDlg::IDC_IMAGE_FOLDER, QString::fromStdString(FolderOfLength(60))),
          set(CVwRecSetDlg::IDC_EVENT_NAME, QString(15, 'e'))},
         0},
        {"relative folder", {set(CVwRecSetDlg::IDC_IMAGE_FOLDER, "pictures")}, 29},
        {"folder on no disk", {set(CVwRecSetDlg::IDC_IMAGE_FOLDER, "/proc/pictures")}, 30},
        {"backup folder checked in Backup mode", {backup, set(CVwRecSetDlg::IDC_BACKUP_FOLDER, "")}, 34},
        {"image folder not checked in Backup mode", {backup, set(CVwRecSetDlg::IDC_IMAGE_FOLDER, "")}, 0},
        {"empty hour", {set(CVwRecSetDlg::IDC_END_HOUR, "")}, 16},
        {"hour 24", {set(CVwRecSetDlg::IDC_START_HOUR, "24")}, 16},
        {"minute 60", {set(CVwRecSetDlg::IDC_END_MIN, "60")}, 16},
        {"no event name", {set(CVwRecSetDlg::IDC_EVENT_NAME, "")}, 25},
        {"only spaces", {set(CVwRecSetDlg::IDC_EVENT_NAME, "   ")}, 25},
        {"no count", {set(CVwRecSetDlg::IDC_COUNT, "")}, 39},
        {"count 0", {set(CVwRecSetDlg::IDC_COUNT, "0")}, 31},
        {"count 10001", {set(CVwRecSetDlg::IDC_COUNT, "10001")}, 31},
        {"count 10000", {set(CVwRecSetDlg::IDC_COUNT, "10000")}, 0},
        {"count not read in Backup mode", {backup, set(CVwRecSetDlg::IDC_COUNT, "0")}, 0},
        {"full stop in the name", {set(CVwRecSetDlg::IDC_EVENT_NAME, "Event.1")}, 24},
        {"the same without it", {set(CVwRecSetDlg::IDC_EVENT_NAME, "Event1")}, 0},
        {"a space in the name", {set(CVwRecSetDlg::IDC_EVENT_NAME, "Event 1")}, 24},
        {"a slash in the name", {set(CVwRecSetDlg::IDC_EVENT_NAME, "up/down")}, 24},
        {"start equal to end",
         {backup, set(CVwRecSetDlg::IDC_START_HOUR, "10"), set(CVwRecSetDlg::IDC_START_MIN, "30"),
          set(CVwRecSetDlg::IDC_END_HOUR, "10"), set(CVwRecSetDlg::IDC_END_MIN, "30")},
         16},
        {"start after end in Image mode too",
         {set(CVwRecSetDlg::IDC_START_HOUR, "11"), set(CVwRecSetDlg::IDC_END_HOUR, "10")}, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        // Cleared for each case, so ConfirmModes reports only that case's notice.
        m_prompter.Clear();
        CVwRecSetDlg dlg;
        // Both folders are set to one absolute local path, so any refusal comes from the case's
        // own edits.
        SetText(dlg, CVwRecSetDlg::IDC_IMAGE_FOLDER, strLocal);
        SetText(dlg, CVwRecSetDlg::IDC_BACKUP_FOLDER, strLocal);
        for (const Edit& edit : c.edits)
            edit(dlg);
        // OnOK is called directly. Its result is 1 once accepted and stays 0 while the dialog
        // remains open.
        dlg.OnOK();
        EXPECT_EQ(dlg.result(), c.nMode == 0 ? 1 : 0);
        // A refused case must show exactly one notice, with its expected mode. An accepted case
        // must show none.
        EXPECT_EQ(m_prompter.ConfirmModes(), c.nMode == 0 ? std::vector<int> {} : std::vector<int> {c.nMode});
    }
}

TEST_F(VwRecSetDlgTest, AcceptedValuesAreWhatTheViewerReads)
{
    CVwRecSetDlg dlg;
    SetText(dlg, CVwRecSetDlg::IDC_EVENT_NAME, "Gate");
    SetText(dlg, CVwRecSetDlg::IDC_IMAGE_FOLDER, QString::fromStdString(m_dir / "pictures/"));
    SetText(dlg, CVwRecSetDlg::IDC_COUNT, "25");
    // The end date keeps its default, so only the end hour and minute are checked below.
    Control<QDateEdit>(dlg, CVwRecSetDlg::IDC_START_DATE)->setDate(QDate(2004, 1, 22));
    SetText(dlg, CVwRecSetDlg::IDC_START_HOUR, "23");
    SetText(dlg, CVwRecSetDlg::IDC_START_MIN, "5");
    SetText(dlg, CVwRecSetDlg::IDC_END_HOUR, "0");
    SetText(dlg, CVwRecSetDlg::IDC_END_MIN, "7");
    dlg.OnOK();
    ASSERT_EQ(dlg.result(), 1);
    EXPECT_EQ(dlg.GetMode(), CVwRecSetDlg::MODE_IMAGE);
    EXPECT_EQ(dlg.GetEventName(), "Gate");
    EXPECT_EQ(dlg.GetImageFolder(), m_dir / "pictures"); // one trailing '/' removed
    EXPECT_EQ(dlg.GetImageCount(), 25);
    // Seconds come out as 0, since the dialog has no field for them.
    EXPECT_EQ(dlg.GetStartTime(), (CCivilTime {2004, 1, 22, 23, 5, 0}));
    EXPECT_EQ(dlg.GetEndTime().nHour, 0);
    EXPECT_EQ(dlg.GetEndTime().nMinute, 7);
}

// A database of 255 events can take no more: OK says so and saves nothing.
TEST_F(VwRecSetDlgTest, FullDatabaseIsRefusedBeforeAnythingIsSaved)
{
    CFileDBase& db = *m_pApp->GetFileDB();
    db.Load();
    // Fills the database up to MAX_EVENT through the database itself, so no dialog is involved in
    // the filling.
    for (int i = 0; i < CFileDBase::MAX_EVENT; ++i)
        ASSERT_TRUE(db.AddEvent("E" + std::to_string(i), "/srv/E" + std::to_string(i)));
    CVwRecSetDlg dlg;
    // A valid folder, so the full-database refusal is the notice that shows.
    SetText(dlg, CVwRecSetDlg::IDC_IMAGE_FOLDER, QString::fromStdString(m_dir / "pictures"));
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), 0);
    ASSERT_EQ(m_prompter.Asks().size(), 1u);
    // The refusal is a message box, not the confirm notice used by the checks in
    // OkChecksInTheirOrder.
    EXPECT_EQ(m_prompter.Asks()[0].kind, CScriptedPrompter::Asked::Kind::MessageBox);
    EXPECT_NE(m_prompter.Asks()[0].strText.find("full (255 events)"), std::string::npos);
}

TEST_F(VwRecSetDlgTest, EnterNeverConfirmsEscCancels)
{
    CVwRecSetDlg dlg;
    SetText(dlg, CVwRecSetDlg::IDC_IMAGE_FOLDER, QString::fromStdString(m_dir / "pictures"));
    // The dialog is shown so that key presses reach the focused control.
    dlg.show();
    // Return and Enter are tried on two fields and on the OK button itself. None of them accepts,
    // so only a click on OK confirms.
    for (int nId : {CVwRecSetDlg::IDC_EVENT_NAME, CVwRecSetDlg::IDC_COUNT, CVwRecSetDlg::IDC_OK}) {
        Control(dlg, nId)->setFocus();
        QTest::keyClick(Control(dlg, nId), Qt::Key_Return);
        QTest::keyClick(Control(dlg, nId), Qt::Key_Enter);
        EXPECT_TRUE(dlg.isVisible()) << nId;
        EXPECT_EQ(dlg.result(), 0) << nId;
    }
    // Escape rejects and hides the dialog, leaving result 0 and asking nothing.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_TRUE(m_prompter.Asks().empty());
}

// Browse asks the folder picker with the field's title; a chosen folder
// replaces the field, a cancelled picker leaves it as it was.
TEST_F(VwRecSetDlgTest, BrowseReplacesTheFolderOnlyWhenOneIsChosen)
{
    CVwRecSetDlg dlg;
    const QString strBefore = Text(dlg, CVwRecSetDlg::IDC_IMAGE_FOLDER);
    // A nullopt answer plays a cancelled folder picker.
    m_prompter.AnswerFolder(std::nullopt);
    Click(dlg, CVwRecSetDlg::IDC_IMAGE_BROWSE);
    EXPECT_EQ(Text(dlg, CVwRecSetDlg::IDC_IMAGE_FOLDER), strBefore);
    m_prompter.AnswerFolder(m_dir / "chosen");
    Click(dlg, CVwRecSetDlg::IDC_IMAGE_BROWSE);
    EXPECT_EQ(Text(dlg, CVwRecSetDlg::IDC_IMAGE_FOLDER), QString::fromStdString(m_dir / "chosen"));
    // Backup mode is selected first because the backup Browse button is enabled only in that mode.
    Click(dlg, CVwRecSetDlg::IDC_BACKUP);
    m_prompter.AnswerFolder(m_dir / "backups");
    Click(dlg, CVwRecSetDlg::IDC_BACKUP_BROWSE);
    EXPECT_EQ(Text(dlg, CVwRecSetDlg::IDC_BACKUP_FOLDER), QString::fromStdString(m_dir / "backups"));
    EXPECT_TRUE(dlg.isEnabled());
    const auto& asks = m_prompter.Asks();
    ASSERT_EQ(asks.size(), 3u);
    EXPECT_EQ(asks[0].strText, "EVENT FOLDER");
    EXPECT_EQ(asks[0].strStart, strBefore.toStdString());
    // The cancelled first Browse left the field unchanged, so the second picker also starts from
    // the original folder.
    EXPECT_EQ(asks[1].strStart, strBefore.toStdString());
    EXPECT_EQ(asks[2].strText, "BACKUP RECORDING FOLDER");
}

// A folder field shows its folder from the start, at opening and after Browse:
// the leading '/' of a folder longer than the field stays in view, so the
// folder never looks relative.
TEST_F(VwRecSetDlgTest, FolderFieldsShowTheStartOfTheirFolder)
{
    const std::string strLong = m_dir / "operator/recordings/of/the/car/park/and/the/loading/bay/cameras";
    // A value of 0 checks the fields right after opening. The other two values check them after a
    // Browse of the image folder and of the backup folder.
    for (int nBrowse : {0, static_cast<int>(CVwRecSetDlg::IDC_IMAGE_BROWSE), static_cast<int>(CVwRecSetDlg::IDC_BACKUP_BROWSE)}) {
        CVwRecSetDlg dlg;
        // Shown, so that the fields have real widths and cursor rectangles.
        dlg.show();
        if (nBrowse != 0) {
            if (nBrowse == CVwRecSetDlg::IDC_BACKUP_BROWSE)
                Click(dlg, CVwRecSetDlg::IDC_BACKUP);
            m_prompter.AnswerFolder(strLong);
            Click(dlg, nBrowse);
        }
        for (int nId : {CVwRecSetDlg::IDC_IMAGE_FOLDER, CVwRecSetDlg::IDC_BACKUP_FOLDER}) {
            SCOPED_TRACE(testing::Message() << "browse " << nBrowse << ", field " << nId);
            auto* pEdit = Control<QLineEdit>(dlg, nId);
            ASSERT_TRUE(pEdit->text().startsWith('/'));
            // Cursor position 0 keeps the text scrolled to its start.
            EXPECT_EQ(pEdit->cursorPosition(), 0);
            // The cursor, and with it the first character, at the field's left.
            const QRect cursor = pEdit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            // The cursor rectangle lying within the left quarter of the field shows that the first
            // character, the '/', is in view.
            EXPECT_LT(cursor.left(), pEdit->width() / 4);
        }
        if (nBrowse != 0) {
            const int nField = nBrowse == CVwRecSetDlg::IDC_IMAGE_BROWSE ? CVwRecSetDlg::IDC_IMAGE_FOLDER
                                                                          : CVwRecSetDlg::IDC_BACKUP_FOLDER;
            auto* pEdit = Control<QLineEdit>(dlg, nField);
            ASSERT_EQ(pEdit->text(), QString::fromStdString(strLong));
            // The text is wider than its field, so any cursor position other than 0 could scroll
            // the leading '/' out of view.
            EXPECT_GT(pEdit->fontMetrics().horizontalAdvance(pEdit->text()), pEdit->width()); // longer than the field
        }
    }
}
