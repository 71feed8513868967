// tests/layout/tst_MarginCollapse.cpp
// Vertical margins of boxes built by hand: combining two margins, siblings, lines between blocks, collapsing twice, deep chains.
#include "layout/boxes/block/BlockBox.h"
#include "layout/boxes/inline/LineBox.h"
#include "layout/properties/LayoutProperties.h"
#include "tests/layout/PoolFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CombineCase {
    const char* name;
    int a;
    int b;
    int expected;
};

class CombineMarginsTable : public testing::TestWithParam<CombineCase> {};

TEST_P(CombineMarginsTable, GivesTheCollapsedValue)
{
    const CombineCase& c = GetParam();
    EXPECT_EQ(CombineMargins(c.a, c.b), c.expected);
    EXPECT_EQ(CombineMargins(c.b, c.a), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Margins, CombineMarginsTable,
                         testing::Values(CombineCase {"positive_20_30", 20, 30, 30},
                                         CombineCase {"negative_10_20", -10, -20, -20},
                                         CombineCase {"mixed_20_minus_5", 20, -5, 15},
                                         CombineCase {"mixed_minus_30_10", -30, 10, -20},
                                         CombineCase {"zero_and_negative", 0, -7, -7}, CombineCase {"zeros", 0, 0, 0}),
                         [](const testing::TestParamInfo<CombineCase>& info) { return std::string(info.param.name); });

// Boxes as the layout makes them: margins and padding inside, the given height holding them.
class MarginBoxes : public PoolFixture {
protected:
    ~MarginBoxes() override
    {
        if (m_root) {
            LayoutBox::ReleaseSubtreeProperties(m_root);
            delete m_root;
        }
    }

    // The root and the document element's box below it (whose margins stay inside the root),
    // then a container with padding that the cases go into.
    LayoutBox* Container()
    {
        BoxGeometry g;
        g.width = 100;
        m_root = new BlockBox(nullptr, nullptr, true, &g, nullptr, false, true);
        LayoutBox* element = Block(m_root, 0, 0, 0, 0);
        return Block(element, 0, 0, 1, 0);
    }

    // A block with the given margins, top padding and content height (0: auto height).
    static BlockBox* Block(LayoutBox* parent, int top, int bottom, int paddingTop, int content)
    {
        LayoutProperties* p = LayoutProperties::New();
        p->marginTop = static_cast<int16_t>(top);
        p->marginBottom = static_cast<int16_t>(bottom);
        p->paddingTop = static_cast<int16_t>(paddingTop);
        BoxGeometry g;
        g.width = 100;
        if (content) {
            g.height = top + bottom + paddingTop + content;
            g.fixedHeight = 1;
        }
        auto* box = new BlockBox(nullptr, parent, true, &g, p, false, true);
        LayoutProperties::Release(p);
        return box;
    }

    LayoutBox* m_root = nullptr;
};

struct SiblingCase {
    const char* name;
    int bottom;  // of the first box
    int top;     // of the second, which has a top padding and so collapses when placed
    int gap;
};

class SiblingMargins : public MarginBoxes, public testing::WithParamInterface<SiblingCase> {};

TEST_P(SiblingMargins, MeetOnceBetweenTheBoxes)
{
    const SiblingCase& c = GetParam();
    LayoutBox* container = Container();
    BlockBox* first = Block(container, 0, c.bottom, 0, 20);
    first->Close();
    BlockBox* second = Block(container, c.top, 0, 1, 20);
    EXPECT_EQ(first->GetHeight(), 20);
    EXPECT_EQ(second->GetY() - (first->GetY() + first->GetHeight()), c.gap);
    // The second box stands at its border edge: its height no longer holds the margin.
    EXPECT_EQ(second->GetHeight(), 21);
}

INSTANTIATE_TEST_SUITE_P(Pairs, SiblingMargins,
                         testing::Values(SiblingCase {"larger_wins_40_10", 40, 10, 40},
                                         SiblingCase {"larger_wins_10_40", 10, 40, 40},
                                         SiblingCase {"both_negative", -10, -20, -20},
                                         SiblingCase {"mixed_signs", 20, -5, 15},
                                         SiblingCase {"mixed_signs_reversed", -5, 20, 15}),
                         [](const testing::TestParamInfo<SiblingCase>& info) { return std::string(info.param.name); });

TEST_F(MarginBoxes, ALineBetweenBlocksStopsTheirMargins)
{
    LayoutBox* container = Container();
    BlockBox* above = Block(container, 0, 20, 0, 10);
    above->Close();
    BoxGeometry lg;
    lg.width = 100;
    lg.height = 19;
    auto* line = new LineBox(container, &lg);
    line->SetFlag(LayoutBox::FlagClosed, true);
    // The line stands below the whole bottom margin of the block before it.
    EXPECT_EQ(line->GetY(), above->GetY() + 10 + 20);
    BlockBox* below = Block(container, 30, 0, 1, 10);
    // The margin after the line does not meet the one before it.
    EXPECT_EQ(below->GetY(), line->GetY() + 19 + 30);
}

TEST_F(MarginBoxes, CollapsingTwiceChangesNothingTheSecondTime)
{
    LayoutBox* container = Container();
    BlockBox* first = Block(container, 0, 25, 0, 10);
    first->Close();
    BlockBox* second = Block(container, 15, 0, 1, 10);
    const int y = second->GetY();
    const int height = first->GetHeight();
    EXPECT_EQ(second->CollapseTopMargin(true, 0, 0), 0);
    EXPECT_EQ(first->CollapseBottomMargin(first, 0, 0), 0);
    EXPECT_EQ(second->GetY(), y);
    EXPECT_EQ(first->GetHeight(), height);
    EXPECT_EQ(second->GetLayoutProperties()->marginTop, 0);
    EXPECT_EQ(first->GetLayoutProperties()->marginBottom, 0);
}

TEST_F(MarginBoxes, AThousandNestedFirstChildrenCollapseWithoutRecursion)
{
    LayoutBox* container = Container();
    std::vector<BlockBox*> chain;
    LayoutBox* parent = container;
    for (int i = 0; i < 1000; ++i) {
        BlockBox* box = Block(parent, i % 7, i % 5, 0, 0);
        chain.push_back(box);
        parent = box;
    }
    // The innermost box has padding: placing it lets every margin above pass through.
    BlockBox* inner = Block(parent, 3, 4, 1, 10);
    EXPECT_EQ(inner->GetY(), 0);
    EXPECT_EQ(chain.front()->GetY(), 1 + 6);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->Close();
    // The next box collapses every bottom margin of the chain into one (the largest, 4).
    BlockBox* after = Block(container, 0, 0, 1, 5);
    EXPECT_EQ(chain.front()->GetHeight(), 11);
    EXPECT_EQ(after->GetY(), chain.front()->GetY() + 11 + 4);
}

}  // namespace
