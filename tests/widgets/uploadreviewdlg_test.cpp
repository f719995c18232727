/*
 * Checks the upload review dialog: a review of three pages goes in, the tree of pages is found by
 * its control number, and ticking or unticking a page changes both how its new values are drawn
 * and what Result() hands back.
 */
#include "widgets/uploadreviewdlg.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The first two pages carry one "NAME: OLD -> NEW" line each and the third none; all three start
// with their third field true.
CPrompter::UploadReview TwoPages()
{
    CPrompter::UploadReview review;
    review.pages.push_back({"Recording", {"PICTURE QUALITY: LEVEL 1 -> LEVEL 3"}, true});
    review.pages.push_back({"Display", {"PICTURE QUALITY: HIDE -> DISP"}, true});
    review.pages.push_back({"Time Setup", {}, true});
    return review;
}

} // namespace

// The operator's ticks come back in the result, and an unticked page's new
// values no longer stand out as changes.
TEST(UploadReviewDlg, UntickedPageIsLeftOutAndShownAsStaying)
{
    CUploadReviewDlg dlg(TwoPages());
    // Controls are named "id" followed by their control number, so the tree is found by that name.
    auto* pTree = dlg.findChild<QTreeWidget*>(QStringLiteral("id%1").arg(CUploadReviewDlg::IDC_PAGES));
    ASSERT_NE(pTree, nullptr);
    ASSERT_EQ(pTree->topLevelItemCount(), 3);
    QTreeWidgetItem* pDisplay = pTree->topLevelItem(1);
    ASSERT_EQ(pDisplay->childCount(), 1);
    // A change line splits at " -> ": the old part stays in column 0, and the new value goes to
    // column 1, drawn bold while its page is ticked.
    EXPECT_EQ(pDisplay->child(0)->text(0), QStringLiteral("PICTURE QUALITY: HIDE"));
    EXPECT_EQ(pDisplay->child(0)->text(1), QStringLiteral("DISP"));
    EXPECT_TRUE(pDisplay->child(0)->font(1).bold());
    EXPECT_FALSE(pDisplay->child(0)->font(1).strikeOut());

    // Unticking strikes out only that page's new values; the first page's line keeps its plain
    // bold look.
    pDisplay->setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(pDisplay->child(0)->font(1).strikeOut());
    EXPECT_FALSE(pTree->topLevelItem(0)->child(0)->font(1).strikeOut());

    const CPrompter::UploadReview result = dlg.Result();
    ASSERT_EQ(result.pages.size(), 3u);
    EXPECT_TRUE(result.pages[0].bUpload);
    EXPECT_FALSE(result.pages[1].bUpload);
    EXPECT_TRUE(result.pages[2].bUpload);

    // Ticking again restores both the upload flag and the unstruck font.
    pDisplay->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(dlg.Result().pages[1].bUpload);
    EXPECT_FALSE(pDisplay->child(0)->font(1).strikeOut());
}
