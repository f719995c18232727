// The DVR Remote page: the front panel as polled, of a recorder that records and
// plays; with --menu N, menu-setting mode (its question answered with yes) with
// setting page N as read from the simulator, and Display Log pressed on the
// log page. With --dialog review, Upload's review of a file of other values
// (nothing is uploaded).
#include "shotcommon.h"

#include "app/vx2200net.h"
#include "link/settingsimage.h"
#include "link/vx2200ctrl.h"
#include "platform/fileutil.h"
#include "platform/prompter.h"
#include "remote/controldlg.h"
#include "remote/controltabctrl.h"
#include "remote/menupage.h"
#include "shell/menutabctrl.h"
#include "shell/vx2200netdlg.h"
#include "sim/recordersim.h"
#include "widgets/uploadreviewdlg.h"

#include <QPixmap>

#include <cstdio>

namespace {

// Answers every question with yes: entering menu-setting mode asks one.
class CYesPrompter : public CPrompter {
public:
    using CPrompter::Confirm;
    int Confirm(int) override { return 1; }
    int MessageBox(const std::string&, const std::string&, MessageIcon, MessageButtons buttons) override
    {
        return buttons == MessageButtons::YesNo ? IDYES : IDOK;
    }
};

constexpr int IDC_DISPLAY_LOG = 1479;

// Upload's review: the file chosen is one of other values; the review shown
// is grabbed and cancelled, so nothing is uploaded.
class CReviewShotPrompter : public CYesPrompter {
public:
    explicit CReviewShotPrompter(std::string strFile) : m_strFile(std::move(strFile)) {}
    std::optional<std::string> ChooseFile(const FileRequest&) override { return m_strFile; }
    bool ReviewUpload(UploadReview& review) override
    {
        CUploadReviewDlg dlg(review);
        dlg.show();
        RunFor(300);
        m_shot = dlg.grab();
        return false;
    }
    const QPixmap& Shot() const { return m_shot; }

private:
    std::string m_strFile;
    QPixmap m_shot;
};

// A settings file that differs from the recorder's on three pages, and the
// review of uploading it.
int ShootReview(CControlDlg& page, CVX2200NETApp& app, const std::string& strOut)
{
    CSettingsImage image;
    if (app.GetCtrl()->ReadAllSettings(image) != CVX2200Ctrl::STATUS_OK)
        return 1;
    image.SetValue(7, (image.GetValue(7) + 1) % 5);  // PICTURE QUALITY
    image.SetValue(9, (image.GetValue(9) + 2) % 15); // REC INTERVAL
    image.SetValue(20, 1 - image.GetValue(20));      // BUZZER
    image.Program(4).nField = {4, 2, 0, 0, 0x0A, 9, 0, 17, 30, 2, 1, 1, 0, 0};
    const std::string strFile = app.GetDataDir() + "older.vxs";
    if (!WriteFileAtomically(strFile, image.Encode()))
        return 73;
    CReviewShotPrompter prompter(strFile);
    CPrompter* pPrevious = SetPrompter(&prompter);
    page.OnUpload();
    SetPrompter(pPrevious);
    if (prompter.Shot().isNull() || !prompter.Shot().save(QString::fromStdString(strOut), "PNG")) {
        std::fprintf(stderr, "vx2200shot: the review could not be shot into %s\n", strOut.c_str());
        return 73;
    }
    return 0;
}

} // namespace

int ShootRemote(const ShotOptions& options, CRecorderSim& sim)
{
    CVX2200NETApp& app = *GetApp();
    CVX2200NETDlg main;
    app.SetMainWnd(&main);
    main.show();
    if (!Connect(main)) {
        std::fprintf(stderr, "vx2200shot: could not connect to the simulator\n");
        app.SetMainWnd(nullptr);
        return 1;
    }
    main.GetTabCtrl()->SelectTab(CMenuTabCtrl::PAGE_REMOTE);
    auto* pPage = qobject_cast<CControlDlg*>(main.GetTabCtrl()->GetPage(CMenuTabCtrl::PAGE_REMOTE));
    sim.SetStatus({1, 2, 1, 0});
    RunFor(options.nSeconds * 1000);
    if (pPage && options.nMenu >= 0) {
        CYesPrompter prompter;
        CPrompter* pPrevious = SetPrompter(&prompter);
        pPage->OnMenuSetting();
        pPage->GetTabCtrl()->SelectPage(options.nMenu);
        if (options.nMenu == CControlTabCtrl::PAGE_LOG)
            Click(pPage->GetTabCtrl()->GetPage(CControlTabCtrl::PAGE_LOG), IDC_DISPLAY_LOG);
        SetPrompter(pPrevious);
        RunFor(300);
    }
    const int nResult = pPage && options.strDialog == "review" ? ShootReview(*pPage, app, options.strOut)
                                                                : SaveShot(main, options.strOut);
    app.DisconnectLink();
    app.SetMainWnd(nullptr);
    return nResult;
}
