// Export on the PC File Viewer page: the dialog, the folder question, the
// progress, and a bundle that checks; a cancelled export leaves nothing.
#include "fileviewfixture.h"

#include "export/bundleverifier.h"
#include "fileviewer/exportdlg.h"
#include "fileviewer/exportprogressdlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Drives Export on the file viewer page over an event with two cameras, answering the modal
// dialogs from a timer.
class ExportPageTest : public FileViewTest {
protected:
    void SetUp() override
    {
        // Camera 02 gets six pictures from 10:00:00 and camera 04 gets four, so each camera's
        // export can be counted.
        m_maker.Add(m_strCam, 2, {2004, 3, 9, 10, 0, 0}, 6);
        m_maker.Add(m_strCam, 4, {2004, 3, 9, 10, 0, 0}, 4);
        Register("Cam", m_strCam);
        Open();
        Tick();
        fs::create_directories(m_strHandOver);
    }

    // Answers the modal dialogs Export opens, as they come: the export
    // dialog with fnFill, then the progress dialog once it has ended (or at
    // once, cancelling, with bCancel).
    void Answer(std::function<void(CExportDlg&)> fnFill, bool bCancel)
    {
        // A modal dialog blocks the call that opens it, so a timer parented to the page polls
        // every 5 ms for whichever dialog is showing.
        auto* pTimer = new QTimer(&Page());
        pTimer->setInterval(5);
        QObject::connect(pTimer, &QTimer::timeout, [pTimer, fnFill, bCancel, this] {
            QWidget* pModal = QApplication::activeModalWidget();
            if (auto* pDlg = qobject_cast<CExportDlg*>(pModal)) {
                fnFill(*pDlg);
                // Accepting the filled dialog starts the export and opens the progress dialog.
                pDlg->OnOK();
            } else if (auto* pProgress = qobject_cast<CExportProgressDlg*>(pModal)) {
                // The dialog is left alone while it runs, unless the test cancels.
                if (bCancel || pProgress->GetState() != CEvidenceExport::State::Running) {
                    // When cancelling, the first press cancels and the second, after the text is
                    // read, closes the dialog.
                    if (bCancel)
                        pProgress->OnButton();
                    m_strEnd = pProgress->GetText();
                    pProgress->OnButton();
                    // Stopped so no later modal dialog gets answered by this timer.
                    pTimer->stop();
                }
            }
        });
        pTimer->start();
    }

    // Lists what lies directly in the hand-over folder, in directory order.
    std::vector<std::string> Bundles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_strHandOver))
            names.push_back(entry.path().filename().string());
        return names;
    }

    const std::string m_strCam = EventFolder("Cam");
    const std::string m_strHandOver = m_dir / "handover";
    QString m_strEnd;
};

} // namespace

TEST_F(ExportPageTest, ExportMakesABundleThatChecks)
{
    EXPECT_TRUE(Button(CFileViewDlg::IDC_EXPORT)->isEnabled());
    EXPECT_EQ(Button(CFileViewDlg::IDC_EXPORT)->text(), QString("Export"));
    // The scripted prompter answers OnBrowse's folder question with the hand-over folder.
    m_prompter.AnswerFolder(m_strHandOver);
    Answer([](CExportDlg& dlg) {
        dlg.OnBrowse(); // the prompter's folder question
        dlg.findChild<QComboBox*>("id1711")->setCurrentText("02");
        dlg.findChild<QCheckBox*>("id1712")->setChecked(true);
        dlg.findChild<QDateTimeEdit*>("id1713")->setDateTime(QDateTime(QDate(2004, 3, 9), QTime(10, 0, 2)));
    }, false);
    // Returns only after both modal dialogs have been answered and closed.
    QTest::mouseClick(Button(CFileViewDlg::IDC_EXPORT), Qt::LeftButton);
    ASSERT_EQ(m_prompter.Asks().size(), 1u);
    EXPECT_EQ(m_prompter.Asks()[0].kind, CScriptedPrompter::Asked::Kind::Folder);
    const std::vector<std::string> bundles = Bundles();
    ASSERT_EQ(bundles.size(), 1u);
    // A prefix check: rfind from position 0 finds the prefix only at the start.
    EXPECT_EQ(bundles[0].rfind("Cam-evidence-", 0), 0u) << bundles[0];
    const std::string strBundle = m_strHandOver + "/" + bundles[0];
    EXPECT_TRUE(m_strEnd.startsWith(QString::fromStdString("The bundle is in " + strBundle))) << m_strEnd.toStdString();
    const CBundleVerifier::Result result = CBundleVerifier::Verify(strBundle);
    EXPECT_TRUE(result.Holds());
    // Camera 02 from 10:00:02: four pictures, its video, the sheet, event.json.
    EXPECT_EQ(result.nChecked, 4u + 3u);
    EXPECT_FALSE(fs::exists(strBundle + "/camera-04.mkv"));
    // The signing key was made in the program's data folder.
    EXPECT_TRUE(fs::exists(ProgDir() + "Data/evidence-signing-key.pem"));
}

// Cancel part way: what was written goes, and the dialog says so.
TEST_F(ExportPageTest, CancelledExportLeavesNothing)
{
    CEvidenceExport::Request request;
    request.strEventName = "Cam";
    request.strEventFolder = m_strCam;
    request.strOut = m_strHandOver + "/bundle";
    request.strKeyPath = ProgDir() + "Data/evidence-signing-key.pem";
    CExportProgressDlg progress(request, &Page());
    // The test stops the timer and calls OnTimer itself, so it chooses when the export is
    // cancelled.
    progress.GetTimer()->stop();
    progress.OnTimer(); // eight of the ten pictures
    EXPECT_EQ(progress.GetState(), CEvidenceExport::State::Running);
    EXPECT_FALSE(fs::is_empty(m_strHandOver)); // the hidden folder under way
    // Pressed while running, the button cancels, and the partly written folder is removed.
    progress.OnButton();
    EXPECT_EQ(progress.GetState(), CEvidenceExport::State::Cancelled);
    EXPECT_NE(progress.GetText().indexOf("cancelled"), -1) << progress.GetText().toStdString();
    EXPECT_TRUE(Bundles().empty());
}

TEST_F(ExportPageTest, TheDialogRefusesNoFolderAndAnEndBeforeTheStart)
{
    // An empty folder is refused before anything else.
    CExportDlg dlg("Cam", {"02", "04"}, QDateTime(QDate(2004, 3, 9), QTime(10, 0, 0)), std::string(), &Page());
    dlg.OnOK();
    EXPECT_FALSE(dlg.Error().isEmpty());
    dlg.findChild<QLineEdit*>("id1716")->setText(QString::fromStdString(m_strHandOver));
    dlg.findChild<QCheckBox*>("id1712")->setChecked(true);
    dlg.findChild<QCheckBox*>("id1714")->setChecked(true);
    // An end of 09:00 before the 10:00 start is refused.
    dlg.findChild<QDateTimeEdit*>("id1715")->setDateTime(QDateTime(QDate(2004, 3, 9), QTime(9, 0, 0)));
    dlg.OnOK();
    EXPECT_FALSE(dlg.Error().isEmpty());
    // The start reads back as year, month, day, hours, minutes and seconds run together.
    EXPECT_EQ(dlg.From(), "20040309100000");
    EXPECT_EQ(dlg.Camera(), 0);
    // An end an hour after the start passes, and the dialog is accepted.
    dlg.findChild<QDateTimeEdit*>("id1715")->setDateTime(QDateTime(QDate(2004, 3, 9), QTime(11, 0, 0)));
    dlg.OnOK();
    EXPECT_TRUE(dlg.Error().isEmpty());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}
