/*
 * Builds the upload review dialog from an UploadReview: a summary line, a two-column tree with one
 * tickable top-level item per page and one child per changed setting, and Upload and Cancel
 * buttons. Ticking or unticking a page restyles its children's new values at once. Result copies
 * the ticks back into the review kept from construction, page by page in the order the tree was
 * filled.
 */
#include "widgets/uploadreviewdlg.h"

#include "widgets/resstring.h"

#include <QBrush>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

QString Id(int nId)
{
    // Gives object names such as id1731, so each control can be found by its numeric id.
    return QStringLiteral("id%1").arg(nId);
}

// "SETTING: FROM -> TO" with the new value standing out.
QTreeWidgetItem* DifferenceItem(const std::string& strLine)
{
    auto* pItem = new QTreeWidgetItem(QStringList {QString::fromStdString(strLine)});
    // The last " -> " splits the line, so an arrow inside the old value stays in column 0. For
    // example, "Rate: 5 -> 10" gives "Rate: 5" and "10". A line without an arrow is kept whole in
    // column 0.
    const std::size_t nArrow = strLine.rfind(" -> ");
    if (nArrow != std::string::npos) {
        pItem->setText(0, QString::fromStdString(strLine.substr(0, nArrow)));
        pItem->setText(1, QString::fromStdString(strLine.substr(nArrow + 4)));
        pItem->setToolTip(1, pItem->text(1));
    }
    return pItem;
}

// A ticked page's new values in bold red; an unticked page's struck through in
// grey, since they stay as they are on the recorder.
void ShowPageTicked(QTreeWidgetItem* pPage)
{
    const bool bTicked = pPage->checkState(0) == Qt::Checked;
    for (int i = 0; i < pPage->childCount(); ++i) {
        QTreeWidgetItem* pItem = pPage->child(i);
        // Starts from the item's current font, so only bold and strike-out change on each toggle.
        QFont font = pItem->font(1);
        font.setBold(bTicked);
        font.setStrikeOut(!bTicked);
        pItem->setFont(1, font);
        pItem->setForeground(1, bTicked ? QBrush(QColor(0xB0, 0x10, 0x10)) : QBrush(Qt::gray));
    }
}

} // namespace

CUploadReviewDlg::CUploadReviewDlg(const CPrompter::UploadReview& review, QWidget* pParent)
    : QDialog(pParent), m_review(review)
{
    setObjectName(Id(IDD));
    setModal(true);
    setWindowTitle(LangText("Upload Settings to DVR", "設定をDVRへ送信"));
    resize(720, 480);
    auto* pSummary = new QLabel(this);
    pSummary->setObjectName(Id(IDC_SUMMARY));
    pSummary->setGeometry(16, 10, 688, 40);
    pSummary->setWordWrap(true);
    pSummary->setText(review.bNoDifference
                          ? LangText("The file holds the settings the recorder has now: uploading changes nothing.",
                                     "ファイルの設定はDVRの現在の設定と同じです。送信しても何も変わりません。")
                          : LangText("Uploading changes these settings of the recorder (new values in red). "
                                     "Untick a page to leave its settings as they are.",
                                     "送信すると次の設定が変わります(新しい値は赤)。チェックを外したページの設定は変わりません。"));
    m_pPages = new QTreeWidget(this);
    m_pPages->setObjectName(Id(IDC_PAGES));
    m_pPages->setGeometry(16, 56, 688, 360);
    m_pPages->setColumnCount(2);
    m_pPages->setHeaderLabels({LangText("Setting and value now", "設定と現在の値"), LangText("After the upload", "送信後")});
    // The new values take what the names leave: a timer program's line is long.
    m_pPages->header()->setStretchLastSection(true);
    m_pPages->header()->resizeSection(0, 290);
    for (const CPrompter::UploadReview::Page& page : review.pages) {
        auto* pPage = new QTreeWidgetItem(m_pPages, QStringList {QString::fromStdString(page.strCaption)});
        pPage->setCheckState(0, page.bUpload ? Qt::Checked : Qt::Unchecked);
        // A page without differences shows "no change" in its second column and gets no children.
        if (page.lines.empty())
            pPage->setText(1, LangText("no change", "変更なし"));
        for (const std::string& strLine : page.lines)
            pPage->addChild(DifferenceItem(strLine));
        pPage->setExpanded(true);
        ShowPageTicked(pPage);
    }
    // itemChanged also fires for the restyling ShowPageTicked does on child items, so only a
    // change in a top-level item's column 0 is acted on.
    connect(m_pPages, &QTreeWidget::itemChanged, this, [](QTreeWidgetItem* pItem, int nColumn) {
        if (nColumn == 0 && pItem->parent() == nullptr)
            ShowPageTicked(pItem);
    });
    auto* pUpload = new QPushButton(review.bNoDifference ? LangText("Upload anyway", "それでも送信") : LangText("Upload", "送信"), this);
    pUpload->setObjectName(Id(IDC_UPLOAD));
    pUpload->setGeometry(488, 428, 104, 34);
    auto* pCancel = new QPushButton(LangText("Cancel", "キャンセル"), this);
    pCancel->setObjectName(Id(IDC_CANCEL));
    pCancel->setGeometry(600, 428, 104, 34);
    // Neither button becomes the default, so pressing Enter does not press Upload.
    for (QPushButton* pButton : {pUpload, pCancel})
        pButton->setAutoDefault(false);
    connect(pUpload, &QPushButton::clicked, this, &QDialog::accept);
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CPrompter::UploadReview CUploadReviewDlg::Result() const
{
    CPrompter::UploadReview review = m_review;
    // Both bounds are checked; tree rows and review pages match one to one because the constructor
    // added one top-level item per page, in order.
    for (int i = 0; i < m_pPages->topLevelItemCount() && static_cast<std::size_t>(i) < review.pages.size(); ++i)
        review.pages[static_cast<std::size_t>(i)].bUpload = m_pPages->topLevelItem(i)->checkState(0) == Qt::Checked;
    return review;
}
