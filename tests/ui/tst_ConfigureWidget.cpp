// tests/ui/tst_ConfigureWidget.cpp
// Tests of the page protocol of ConfigureWidget and the titled option groups' fonts and widths.
#include "ui/dialogs/ConfigureWidget.h"
#include "ui/dialogs/GridButtonGroup.h"
#include "ui/dialogs/HorizontalButtonGroup.h"
#include "ui/dialogs/VerticalButtonGroup.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Stands in for a real settings page: it stores nothing and records only how often the base class
// asks for a read and with which argument.
class CountingPage : public ConfigureWidget {
public:
    void readSettings(bool defaults) override
    {
        ++reads;
        lastDefaults = defaults;
    }
    int reads = 0;
    // Starts as true, the opposite of what the test expects, so a later false proves that the show
    // passed it.
    bool lastDefaults = true;
};

TEST(ConfigureWidgetTest, ReadsOnceUntilReset)
{
    CountingPage page;
    EXPECT_EQ(page.reads, 0);
    page.show();
    // Hiding and showing again without a reset must not read a second time, so the count stays at
    // 1.
    page.hide();
    page.show();
    EXPECT_EQ(page.reads, 1);
    EXPECT_FALSE(page.lastDefaults);
    // The reset alone reads nothing. The page is still visible here, so it has to be hidden and
    // shown again before the count can go from 1 to 2.
    page.resetLoaded();
    page.hide();
    page.show();
    EXPECT_EQ(page.reads, 2);
}

TEST(ConfigureWidgetTest, PageShownWithItsParentReadsToo)
{
    QWidget parent;
    auto* page = new CountingPage;
    // The parent takes ownership, which is why the page is made with new and never deleted here.
    // It gets no show() of its own: the read has to come from being shown along with the parent.
    page->setParent(&parent);
    parent.show();
    EXPECT_EQ(page->reads, 1);
}

TEST(ConfigureWidgetTest, BaseHelpSaysThereIsNone)
{
    ConfigureWidget page;
    QString caption;
    QString text;
    // Queued before showHelp() because that call blocks in the message box's own event loop. The
    // timer fires inside that loop, when the box is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        // Ends the box's loop so that showHelp() returns. The caption and text are copied before
        // this, while the box is certain to exist.
        box->accept();
    });
    page.showHelp();
    EXPECT_EQ(caption, "Help");
    EXPECT_EQ(text, "Help for this item is not implemented yet");
}

TEST(ButtonGroupTest, LongTitleSetsTheMinimumWidth)
{
    // The title is far wider than the single option "x", so the minimum width can only come from
    // the title.
    VerticalButtonGroup group("A title much longer than any of the options it holds");
    group.layout()->addWidget(new QCheckBox("x", &group));
    group.show();
    const QFontMetrics metrics(group.font());
    // Measured in the group's own font after show(): the title's width plus six spaces.
    EXPECT_EQ(group.minimumWidth(),
              metrics.horizontalAdvance(group.title()) + 6 * metrics.horizontalAdvance(QLatin1Char(' ')));
}

TEST(ButtonGroupTest, FontChangeKeepsTitleBoldAndOptionsPlain)
{
    HorizontalButtonGroup group("Title");
    auto* option = new QRadioButton("Option", &group);
    group.layout()->addWidget(option);
    // A font that is not bold, so bold on the group afterwards shows that the group put it back
    // itself, while the option takes over the size of 13 without the weight.
    QFont font("DejaVu Sans", 13);
    group.setFont(font);
    EXPECT_TRUE(group.font().bold());
    EXPECT_FALSE(option->font().bold());
    EXPECT_EQ(option->font().pointSize(), 13);
    group.show();
    EXPECT_TRUE(group.font().bold());
    EXPECT_FALSE(option->font().bold());
}

TEST(ButtonGroupTest, OptionsGoIntoTheInnerLayout)
{
    // Two rows by three columns; the cell (1, 2) used below is the last one, as both indexes count
    // from 0.
    GridButtonGroup grid("Grid", nullptr, "grid", 2, 3);
    auto* box = new QCheckBox("cell", &grid);
    grid.layout()->addWidget(box, 1, 2);
    // The group's own layout() is the inner grid. The outer layout is reached further down only by
    // naming QWidget::layout() explicitly.
    EXPECT_EQ(grid.layout()->itemAtPosition(1, 2)->widget(), box);
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.columns(), 3);
    // The outer layout's margin is the dialog spacing.
    EXPECT_EQ(grid.QWidget::layout()->contentsMargins().left(), 6);
}

}  // namespace
