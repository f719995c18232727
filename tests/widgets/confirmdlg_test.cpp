/*
 * Tests CConfirmDlg, a modal dialog chosen by mode number. Each mode picks its text from
 * CStringTable in the current language and decides whether it asks (two buttons) or tells (one
 * button), and which picture and title it shows; an optional detail stands below the text.
 * Language is global state, so tests that change it set it back to English. The last tests drive
 * CQtPrompter, whose Confirm shows this dialog.
 */
#include "widgets/confirmdlg.h"
#include "widgets/qtprompter.h"
#include "widgets/waitcursor.h"
#include "fixtures/waitrecorder.h"
#include "platform/stringtable.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QPushButton* Button(CConfirmDlg& dlg, int nId)
{
    // Widgets carry object names made of "id" and their number, such as "id1511"; findChild gives
    // null if none matches.
    return dlg.findChild<QPushButton*>(QStringLiteral("id%1").arg(nId));
}

QLabel* Label(CConfirmDlg& dlg, int nId)
{
    return dlg.findChild<QLabel*>(QStringLiteral("id%1").arg(nId));
}

// Runs the dialog modally; fnInside acts on it once it is up.
int RunDialog(CConfirmDlg& dlg, const std::function<void()>& fnInside)
{
    // The zero-delay timer fires once exec has started its event loop, so fnInside acts on the
    // open dialog and must close it or exec never returns.
    QTimer::singleShot(0, &dlg, fnInside);
    return dlg.exec();
}

} // namespace

TEST(ConfirmDlg, EveryModeShowsItsTextKindPictureAndButtons)
{
    CStringTable::SetLanguage(Language::English);
    // Per mode: expected text, whether buttons 1511 and 1159 (question) or 1128 (notice) show,
    // whether picture 1673 (information) or 1672 shows, and, where given, the label of button
    // 1511.
    struct Case {
        int nMode;
        const char* pszText;
        bool bQuestion;
        bool bInformation;
        const char* pszYes;
    } cases[] = {
        {0, "\n\nTo change Menu Settings, current recording will be stopped \n and DVR turned off. OK?", true, false, "OK"},
        {4, "\n\n\nSettings complete.\n", false, true, nullptr},
        {8, "Network disconnected. \nReconnect it?\n\nPressing [Cancel] terminates the application program.\n\n", true, false, "Reconnect"},
        {12, "\n\nInvalid Port Value", false, false, nullptr},
        {16, "\n\nThere is an error in search option.", false, false, nullptr},
        {24, "\n\nInvalid Event Name..... \n\nSpace Character Not Allowed For Event Name....", false, false, nullptr},
        {26, "Network disconnected. again \nReconnect it?\n\nPressing [Cancel] terminates the application program.\n\n", true, false, "Reconnect"},
        {28, "\n\nThis will delete the selected event.\n\nDo you want to proceed?", true, false, "OK"},
        {39, "\n\nPlease Specify Recording Image Count.", false, false, nullptr},
    };
    for (const Case& c : cases) {
        CConfirmDlg dlg(c.nMode);
        dlg.show();
        SCOPED_TRACE(c.nMode);
        EXPECT_EQ(dlg.GetText(), QString::fromUtf8(c.pszText));
        EXPECT_EQ(Label(dlg, 1510)->text(), QString::fromUtf8(c.pszText));
        EXPECT_EQ(Button(dlg, 1511)->isVisible(), c.bQuestion);
        EXPECT_EQ(Button(dlg, 1159)->isVisible(), c.bQuestion);
        EXPECT_EQ(Button(dlg, 1128)->isVisible(), !c.bQuestion);
        EXPECT_EQ(Label(dlg, 1673)->isVisible(), c.bInformation);
        EXPECT_EQ(Label(dlg, 1672)->isVisible(), !c.bInformation);
        EXPECT_EQ(dlg.windowTitle(), c.bInformation ? QString("INFORMATION") : QString("Warning"));
        if (c.pszYes) {
            EXPECT_EQ(Button(dlg, 1511)->text(), QString(c.pszYes));
        }
        EXPECT_EQ(Button(dlg, 1159)->text(), QString("Cancel"));
    }
    // Every assigned mode has a text; the unassigned ones have none.
    for (int nMode = 0; nMode <= 39; ++nMode) {
        // Of modes 0 to 39, only these six have no text.
        const bool bUnassigned = nMode == 1 || nMode == 7 || nMode == 10 || nMode == 13 || nMode == 21 || nMode == 36;
        CConfirmDlg dlg(nMode);
        EXPECT_EQ(dlg.GetText().isEmpty(), bUnassigned) << nMode;
    }
}

// The text breaks only where its own line breaks stand: the dialog is as wide
// as its longest line ("...will be stopped " keeps "stopped" on its line), as
// tall as its lines, and its buttons stand below the text.
TEST(ConfirmDlg, LinesBreakOnlyWhereTheTextBreaksThemAndFitTheDialog)
{
    for (Language language : {Language::English, Language::Japanese}) {
        CStringTable::SetLanguage(language);
        for (int nMode = 0; nMode <= 39; ++nMode) {
            // FindMode skips numbers without a mode.
            if (!CConfirmDlg::FindMode(nMode))
                continue;
            SCOPED_TRACE(testing::Message() << "mode " << nMode << (language == Language::Japanese ? " ja" : " en"));
            CConfirmDlg dlg(nMode);
            dlg.show();
            QLabel* pText = Label(dlg, 1510);
            // Word wrap is off, so lines break only at the text's own newlines, and each line must
            // still fit the label's width.
            EXPECT_FALSE(pText->wordWrap());
            EXPECT_EQ(pText->text(), dlg.GetText());
            const QFontMetrics fm = pText->fontMetrics();
            const QStringList lines = pText->text().split('\n');
            for (const QString& strLine : lines)
                EXPECT_LE(fm.horizontalAdvance(strLine), pText->contentsRect().width()) << strLine.toStdString();
            // The label holds one line spacing per line, empty leading lines included.
            EXPECT_GE(pText->height(), lines.size() * fm.lineSpacing());
            EXPECT_TRUE(dlg.rect().contains(pText->geometry()));
            for (int nId : {1511, 1159, 1128}) {
                QPushButton* pButton = Button(dlg, nId);
                if (!pButton->isVisible())
                    continue;
                EXPECT_TRUE(dlg.rect().contains(pButton->geometry())) << nId;
                // Every visible button lies inside the dialog and wholly below the text.
                EXPECT_GT(pButton->y(), pText->geometry().bottom()) << nId;
            }
        }
    }
    CStringTable::SetLanguage(Language::English);
}

// A detail stands below the mode's text; a folder path longer than the dialog
// may be wide is broken after its '/'s, every character kept.
TEST(ConfirmDlg, DetailStandsBelowTheTextAndLongPathsBreakAtSlashes)
{
    CStringTable::SetLanguage(Language::English);
    QString strPath = QStringLiteral("/home/operator");
    for (int i = 0; i < 12; ++i)
        strPath += QStringLiteral("/recordings_of_the_car_park_camera_%1").arg(i);
    const QString strDetail = QStringLiteral("Event Name : Night\nPath : ") + strPath;
    // The detail is the third argument and is kept apart from the mode text.
    CConfirmDlg dlg(28, nullptr, strDetail);
    dlg.show();
    EXPECT_EQ(dlg.GetText(), QString("\n\nThis will delete the selected event.\n\nDo you want to proceed?"));
    EXPECT_EQ(dlg.GetDetail(), strDetail);
    QLabel* pText = Label(dlg, 1510);
    const QString strShown = pText->text();
    // The shown text is the mode text, an empty line, then the detail.
    ASSERT_TRUE(strShown.startsWith(dlg.GetText() + QStringLiteral("\n\nEvent Name : Night\nPath : /home/")));
    const QStringList pathLines = strShown.mid(strShown.indexOf(QStringLiteral("Path : "))).split('\n');
    EXPECT_GT(pathLines.size(), 1);
    // Joining the lines gives back the original path, so breaking only inserts newlines and drops
    // no character.
    EXPECT_EQ(pathLines.join(QString()), QStringLiteral("Path : ") + strPath);
    const QFontMetrics fm = pText->fontMetrics();
    for (const QString& strLine : pathLines) {
        EXPECT_LE(fm.horizontalAdvance(strLine), CConfirmDlg::MAX_TEXT_WIDTH);
        EXPECT_LE(fm.horizontalAdvance(strLine), pText->contentsRect().width());
        if (&strLine != &pathLines.back()) {
            // Every line but the last ends at a '/', and each fits MAX_TEXT_WIDTH.
            EXPECT_TRUE(strLine.endsWith('/')) << strLine.toStdString();
        }
    }
    EXPECT_LE(dlg.width(), CConfirmDlg::MAX_TEXT_WIDTH + 100);
    EXPECT_GT(Button(dlg, 1511)->y(), pText->geometry().bottom());

    // A name with no '/' to break at is broken where it must be.
    const QString strLong(200, QLatin1Char('W'));
    // A 200-character run with no '/' is cut wherever a line would pass 300 pixels.
    const QString strBroken = CConfirmDlg::BreakLongLines(strLong, fm, 300);
    EXPECT_EQ(QString(strBroken).remove('\n'), strLong);
    for (const QString& strLine : strBroken.split('\n'))
        EXPECT_LE(fm.horizontalAdvance(strLine), 300);
}

TEST(ConfirmDlg, ButtonsGiveTheirResultsAndReconnectPauses)
{
    // waits lists the pauses CWaitRecorder records: only Reconnect (1511) in mode 8 pauses, for
    // 100; mode 26 gives the same result without one. Cancel gives 0, the single button 1128 gives
    // 1.
    struct Case {
        int nMode;
        int nButton;
        int nResult;
        std::vector<int> waits;
    } cases[] = {
        {8, 1511, 1, {100}},
        {26, 1511, 1, {}},
        {8, 1159, 0, {}},
        {28, 1159, 0, {}},
        {22, 1128, 1, {}},
    };
    for (const Case& c : cases) {
        CWaitRecorder waits;
        CConfirmDlg dlg(c.nMode);
        const int nResult = RunDialog(dlg, [&] { QTest::mouseClick(Button(dlg, c.nButton), Qt::LeftButton); });
        EXPECT_EQ(nResult, c.nResult) << c.nMode;
        EXPECT_EQ(waits.Waits(), c.waits) << c.nMode;
    }
}

TEST(ConfirmDlg, EnterEscapeAndTheCloseBoxLeaveItOpen)
{
    for (int nMode : {8, 22}) {
        CConfirmDlg dlg(nMode);
        bool bStillOpen = false;
        // Return, Enter, Escape and a close request are all ignored: the dialog is still visible
        // afterwards, and only the button click ends exec.
        const int nResult = RunDialog(dlg, [&] {
            QWidget* pFocus = dlg.focusWidget() ? dlg.focusWidget() : &dlg;
            QTest::keyClick(pFocus, Qt::Key_Return);
            QTest::keyClick(pFocus, Qt::Key_Enter);
            QTest::keyClick(pFocus, Qt::Key_Escape);
            dlg.close();
            bStillOpen = dlg.isVisible();
            QTest::mouseClick(Button(dlg, nMode == 8 ? 1159 : 1128), Qt::LeftButton);
        });
        EXPECT_TRUE(bStillOpen) << nMode;
        // Mode 8 is ended with Cancel, giving 0; mode 22 with its single button, giving 1.
        EXPECT_EQ(nResult, nMode == 8 ? 0 : 1);
    }
}

TEST(ConfirmDlg, JapaneseCaptions)
{
    CStringTable::SetLanguage(Language::Japanese);
    CConfirmDlg dlg(8);
    // The Japanese text and button label come from string table entries 284 and 301.
    EXPECT_EQ(dlg.GetText(), QString::fromUtf8(CStringTable::Load(284).data()));
    EXPECT_NE(dlg.windowTitle(), QString("Warning"));
    EXPECT_EQ(Button(dlg, 1511)->text(), QString::fromUtf8(CStringTable::Load(301).data()));
    CStringTable::SetLanguage(Language::English);
}

// The real prompter shows its dialogs without the busy cursor of the call that
// asks, and gives the cursor back afterwards.
TEST(QtPrompter, QuestionsShowWithoutTheBusyCursor)
{
    CQtPrompter prompter;
    CWaitCursor wait;
    bool bBusyInside = true;
    QTimer::singleShot(0, [&] {
        // Read while the dialog is up: no override cursor should be set then.
        bBusyInside = QApplication::overrideCursor() != nullptr;
        auto* pDlg = qobject_cast<CConfirmDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        QTest::mouseClick(Button(*pDlg, 1128), Qt::LeftButton);
    });
    EXPECT_EQ(prompter.Confirm(22), 1);
    EXPECT_FALSE(bBusyInside);
    // After Confirm returns, the wait cursor set by CWaitCursor is back.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

// The real prompter's question with a detail shows it in the dialog.
TEST(QtPrompter, ConfirmWithADetailShowsItBelowTheText)
{
    CStringTable::SetLanguage(Language::English);
    CQtPrompter prompter;
    QString strShown;
    QTimer::singleShot(0, [&] {
        auto* pDlg = qobject_cast<CConfirmDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        strShown = Label(*pDlg, 1510)->text();
        QTest::mouseClick(Button(*pDlg, 1159), Qt::LeftButton);
    });
    // Confirm with a detail returns Cancel's 0; the label showed the mode text, an empty line,
    // then the detail.
    EXPECT_EQ(prompter.Confirm(28, "Event Name : Night\nPath : /data/Night"), 0);
    EXPECT_EQ(strShown, QString("\n\nThis will delete the selected event.\n\nDo you want to proceed?"
                                "\n\nEvent Name : Night\nPath : /data/Night"));
}
