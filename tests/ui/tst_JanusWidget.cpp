// tests/ui/tst_JanusWidget.cpp
// Tests of the paged container's five faces, page titles, the icon list's sizing and its messages.
#include "tests/support/TestNames.h"
#include "ui/dialogs/DialogBase.h"
#include "ui/dialogs/IconListBox.h"
#include "ui/dialogs/JanusWidget.h"

#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks how the paged container behaves for each face it can be built with: whether it makes
// pages, which index it reports and what it prints on a refusal. A table of cases runs the same
// steps over the faces; the single tests then look closer at titles, tabs, the icon list's size
// and the dialog that passes its page calls on to a container.
struct FaceCase {
    int face;
    // What face() reports after construction; it differs from the requested face only where that
    // one is not known.
    int shownFace;
    bool pages;  // addPage gives a page
    // The exact error output of the two page calls together, empty where pages are made.
    const char* message;
};

class JanusFaceTest : public ::testing::TestWithParam<FaceCase> {};

TEST_P(JanusFaceTest, MakesPagesOnlyWhereTheFaceHasThem)
{
    const FaceCase& c = GetParam();
    JanusWidget janus(nullptr, "janus", c.face);
    EXPECT_TRUE(janus.isValid());
    EXPECT_EQ(janus.face(), c.shownFace);
    // Capturing starts after the constructor and ends after the two calls, so nothing printed
    // elsewhere gets into the comparison.
    testing::internal::CaptureStderr();
    QWidget* first = janus.addPage("One");
    QWidget* second = janus.addGridPage(2, Qt::Horizontal, "Two", "Second page");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    EXPECT_EQ(first != nullptr, c.pages);
    EXPECT_EQ(second != nullptr, c.pages);
    // The plain page exists for one face only, and it is not a page made by addPage().
    EXPECT_EQ(janus.plainPage() != nullptr, c.shownFace == JanusWidget::Plain);
    const bool listed = c.shownFace == JanusWidget::TreeList || c.shownFace == JanusWidget::IconList;
    // The first page shows at once; the tabbed face reports no index.
    EXPECT_EQ(janus.activePageIndex(), listed ? 0 : -1);
    if (c.pages) {
        EXPECT_EQ(first->objectName(), "page");
        EXPECT_TRUE(janus.showPage(1));
        // Only the two faces with a list follow the change with an index; the tabbed one shows the
        // page and still reports -1.
        EXPECT_EQ(janus.activePageIndex(), listed ? 1 : -1);
        // A widget that is no page changes nothing.
        QLabel stranger("stranger");
        // The return value differs by face: the tabbed one answers true even for a widget it does
        // not hold, the others false.
        EXPECT_EQ(janus.showPage(&stranger), c.shownFace == JanusWidget::Tabbed);
    } else {
        EXPECT_FALSE(janus.showPage(0));
    }
    // The label has the container as its parent from the start, so it is freed with it even where
    // the call is refused.
    EXPECT_EQ(janus.setSwallowedWidget(new QLabel("x", &janus)), c.shownFace == JanusWidget::Swallow);
}

// The unknown face 7 falls back to face 2 and so refuses pages with the same two messages.
constexpr FaceCase kFaceCases[] = {
    {0, 0, true, ""},
    {1, 1, true, ""},
    {2, 2, false, "addPage: Illegal shape\naddPage: Illegal shape\n"},
    {3, 3, false, "addPage: Illegal shape\naddPage: Illegal shape\n"},
    {4, 4, true, ""},
    {7, 2, false, "addPage: Illegal shape\naddPage: Illegal shape\n"},
};

INSTANTIATE_TEST_SUITE_P(Faces, JanusFaceTest, ::testing::ValuesIn(kFaceCases),
                         [](const ::testing::TestParamInfo<FaceCase>& info) {
                             return tirel::test::JoinName({"face", tirel::test::NameFromNumber(info.param.face)});
                         });

TEST(JanusWidgetTest, PageTitleIsTheHeaderOrTheItemName)
{
    JanusWidget janus(nullptr, "janus", JanusWidget::TreeList);
    janus.addPage("General", "General settings");
    janus.addPage("Fonts");
    janus.addPage("Empty header", "");
    EXPECT_EQ(janus.pageTitle(0), "General settings");
    EXPECT_EQ(janus.pageTitle(1), "Fonts");
    // Only a null header falls back to the item name.
    EXPECT_EQ(janus.pageTitle(2), "");
    EXPECT_EQ(janus.titleLabel()->text(), "General settings");
    // Choosing an entry of the tree shows its page and header.
    janus.treeList()->setCurrentItem(janus.treeList()->topLevelItem(1));
    EXPECT_EQ(janus.activePageIndex(), 1);
    EXPECT_EQ(janus.titleLabel()->text(), "Fonts");
    // The title's text follows the page even while the label is hidden, which it is until
    // setPageTitleVisible(true).
    EXPECT_TRUE(janus.titleLabel()->isHidden());
    janus.setPageTitleVisible(true);
    EXPECT_FALSE(janus.titleLabel()->isHidden());
}

TEST(JanusWidgetTest, TabbedPagesBecomeTabsWithAMarginedFrame)
{
    JanusWidget janus(nullptr, "janus", JanusWidget::Tabbed);
    QWidget* page = janus.addPage("One");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(janus.tabWidget()->count(), 1);
    EXPECT_EQ(janus.tabWidget()->tabText(0), "One");
    // The frame lies inside the tab's own widget.
    EXPECT_EQ(page->parentWidget(), janus.tabWidget()->widget(0));
}

TEST(JanusWidgetTest, IconListWidensWhileItsScrollBarShows)
{
    JanusWidget janus(nullptr, "janus", JanusWidget::IconList);
    // Twelve entries cannot fit into the height of 120 set below, so the list has a reason to
    // scroll.
    for (int i = 0; i < 12; ++i)
        janus.addPage(QString("Page %1").arg(i));
    janus.resize(300, 120);
    janus.show();
    QTest::qWait(50);
    IconListBox* list = janus.iconList();
    QScrollBar* bar = list->verticalScrollBar();
    // The bar is shown and hidden by hand, and the list must change its width at once each time,
    // by exactly the bar's preferred width, so that the icons keep their room.
    bar->show();
    const int wide = list->width();
    bar->hide();
    const int narrow = list->width();
    EXPECT_EQ(wide - narrow, bar->sizeHint().width());
}

TEST(JanusWidgetTest, ShowAllGivesTheIconListRoomForEveryItem)
{
    JanusWidget janus(nullptr, "janus", JanusWidget::IconList);
    janus.addPage("One");
    janus.addPage("Two");
    janus.setIconListAllVisible(true);
    const QSize hint = janus.minimumSizeHint();
    IconListBox* list = janus.iconList();
    // Two entries with room for more than 32 pixels each: the minimum must exceed 64. With every
    // entry visible no scroll bar is needed, so its policy is off.
    EXPECT_GT(list->minimumHeight(), 2 * 32);
    EXPECT_GE(hint.width(), list->minimumWidth() + 6);
    EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST(JanusWidgetTest, PagedDialogForwardsToItsContainer)
{
    DialogBase dialog(JanusWidget::IconList, "Pages", 36, 4);
    ASSERT_NE(dialog.janusWidget(), nullptr);
    EXPECT_EQ(dialog.janusWidget()->objectName(), "janus");
    QWidget* first = dialog.addVBoxPage("One");
    QWidget* second = dialog.addHBoxPage("Two");
    EXPECT_NE(first, nullptr);
    // The page is given as a widget here, not as an index; the second one added has index 1.
    EXPECT_TRUE(dialog.showPage(second));
    EXPECT_EQ(dialog.activePageIndex(), 1);
}

}  // namespace
