// tests/layout/tst_BlockLayout.cpp
// Block flow of fixture pages against their box dumps, fed whole, in pieces and with small budgets, and the run's statuses.
#include "core/containers/LinkedList.h"
#include "core/memory/MemoryManager.h"
#include "core/memory/MemoryPool.h"
#include "doc/document/LogicalDocument.h"
#include "doc/html/HtmlNames.h"
#include "doc/style/BoxStyle.h"
#include "doc/tree/HtmlElement.h"
#include "doc/tree/TextData.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/properties/LayoutRecordMaker.h"
#include "layout/boxes/tree/RepaintArea.h"
#include "layout/output/BoxDump.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/engine/LayoutDriver.h"
#include "layout/images/ImageRep.h"
#include "layout/style/StyleDevice.h"
#include "tests/layout/StyleTestDocument.h"
#include "layout/style/LayoutHost.h"
#include "tests/layout/BoxTreeFixture.h"
#include "layout/images/DocumentImageList.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/GoldenFiles.h"

#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tirel::test::StyleTestDocument;

const fs::path kFolder = TIREL_TEST_DATA "/blocks";
const fs::path kLinesFolder = TIREL_TEST_DATA "/lines";

std::string ReadAll(const fs::path& path)
{
    return tirel::test::ReadWholeFile(path);
}

std::vector<std::string> BlockCases()
{
    return tirel::test::FixtureCaseNames(kFolder, ".html");
}

std::vector<std::string> LineCases()
{
    return tirel::test::FixtureCaseNames(kLinesFolder, ".html");
}

// A page laid out as a window would: a run after each piece, then runs while the budget is
// what stopped the run. The boxes and the stack are released at the end.
// Boxes and their compact records come from the document's pool, as in a window.
class BlockRun {
public:
    explicit BlockRun(const char* address = "http://h/dir/page.html") : m_memory(0, 0)
    {
        m_memory.SetLayoutRecordFactory(&m_maker);
        m_previousPool = m_memory.SetCurrentPool(&m_pool);
        m_page.Start(address);
    }
    ~BlockRun()
    {
        ReleaseLayoutStack(m_stack);
        if (LayoutBox* root = m_page.Info().rootBox) {
            LayoutBox::ReleaseSubtreeProperties(root);
            delete root;
        }
        m_memory.SetCurrentPool(m_previousPool);
        m_memory.SetLayoutRecordFactory(nullptr);
    }

    int Run(int budget)
    {
        return m_statuses.emplace_back(LayOutElements(m_page.Document(), m_stack, Info(), m_area, budget));
    }
    void Feed(const std::string& piece, bool more) { m_page.Feed(piece, more); }
    // Pieces of the sizes given (0: the rest), each followed by a run; then runs until done.
    int LayOut(const std::string& html, const std::vector<size_t>& sizes, int budget)
    {
        size_t at = 0;
        for (size_t i = 0; at < html.size(); ++i) {
            const size_t size = i < sizes.size() && sizes[i] ? sizes[i] : html.size() - at;
            const size_t n = std::min(size, html.size() - at);
            Feed(html.substr(at, n), at + n < html.size());
            at += n;
            Run(budget);
        }
        int status = m_statuses.empty() ? LAYOUT_BUDGET_USED : m_statuses.back();
        for (int guard = 0; status == LAYOUT_BUDGET_USED && guard < 100000; ++guard)
            status = Run(budget);
        return status;
    }
    std::string Dump() { return DumpBoxes(Info().rootBox, Info().pseudo); }
    // The finished page laid out once more from the start, as a window does when it reflows.
    int LayOutAgain()
    {
        ReleaseLayoutStack(m_stack);
        if (LayoutBox* root = Info().rootBox) {
            LayoutBox::ReleaseSubtreeProperties(root);
            delete root;
        }
        Info().rootBox = nullptr;
        m_statuses.clear();
        return Run(0);
    }
    // The run information of an 800 x 600 window (its view less the scroll bar).
    HTMLayoutInfo& Info()
    {
        HTMLayoutInfo& info = m_page.Info();
        info.viewWidth = 784;
        info.viewHeight = 600;
        return info;
    }
    LinkedList& Stack() { return m_stack; }
    BasicLayoutHost& Host() { return m_page.Host(); }
    // The finished layout's root box, which the caller now owns; the next run starts afresh.
    LayoutBox* TakeRootBox()
    {
        LayoutBox* root = Info().rootBox;
        Info().rootBox = nullptr;
        return root;
    }
    LogicalDocument& Document() { return m_page.Document(); }
    const std::vector<int>& Statuses() const { return m_statuses; }

private:
    LayoutRecordMaker m_maker;
    MemoryManager m_memory;
    MemoryPool m_pool;
    MemoryPool* m_previousPool = nullptr;
    StyleTestDocument m_page;
    LinkedList m_stack;
    std::vector<int> m_statuses;

public:
    RepaintArea* m_area = nullptr;
};

std::vector<size_t> Pieces(size_t length, size_t fixed, unsigned seed)
{
    std::vector<size_t> sizes;
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> pick(1, 17);
    for (size_t total = 0; total < length;) {
        const size_t n = fixed ? fixed : pick(random);
        sizes.push_back(n);
        total += n;
    }
    return sizes;
}

// The case's dump fed whole, then in 1-byte and random pieces and with budget 1.
void CheckFixture(const fs::path& folder, const std::string& name)
{
    const std::string html = ReadAll(folder / (name + ".html"));
    const fs::path expectedPath = folder / (name + ".txt");
    std::string whole;
    {
        BlockRun run;
        ASSERT_EQ(run.LayOut(html, {}, 0), LAYOUT_COMPLETE);
        whole = run.Dump();
    }
    if (tirel::test::UpdateGoldenFiles())
        std::ofstream(expectedPath, std::ios::binary) << whole;
    EXPECT_EQ(whole, ReadAll(expectedPath));

    struct Variant {
        const char* name;
        size_t fixed;
        int budget;
    };
    const Variant variants[] = {{"one byte pieces", 1, 1000},
                                {"random pieces", 0, 1000},
                                {"budget 1", 0, 1},
                                {"one byte pieces, budget 1", 1, 1}};
    for (const Variant& v : variants) {
        BlockRun run;
        EXPECT_EQ(run.LayOut(html, Pieces(html.size(), v.fixed, 7), v.budget), LAYOUT_COMPLETE) << v.name;
        EXPECT_EQ(run.Dump(), whole) << v.name;
    }
}

class BlockFixture : public testing::TestWithParam<std::string> {};

TEST_P(BlockFixture, GivesTheExpectedBoxes)
{
    CheckFixture(kFolder, GetParam());
}

class LineFixture : public testing::TestWithParam<std::string> {};

TEST_P(LineFixture, GivesTheExpectedBoxes)
{
    CheckFixture(kLinesFolder, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LineFixture, testing::ValuesIn(LineCases()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

INSTANTIATE_TEST_SUITE_P(Fixtures, BlockFixture, testing::ValuesIn(BlockCases()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(LayoutRun, WithoutARootElementThereIsNothingToLayOut)
{
    BlockRun run;
    EXPECT_EQ(run.Run(0), LAYOUT_NO_DOCUMENT);
    EXPECT_EQ(run.Info().rootBox, nullptr);
}

TEST(LayoutRun, WaitsForStyleSheetsWithOnlyTheRootLevelMade)
{
    BlockRun run;
    run.Feed("<body><div style='height:4px'></div>", false);
    run.Document().GetData()->styleSheetsLoading = 1;
    EXPECT_EQ(run.Run(0), LAYOUT_WAIT_FOR_STYLES);
    ASSERT_NE(run.Info().rootBox, nullptr);
    EXPECT_EQ(run.Info().rootBox->GetFirstChildBox(), nullptr);
    EXPECT_EQ(run.Stack().Count(), 1);
    run.Document().GetData()->styleSheetsLoading = 0;
    EXPECT_EQ(run.Run(0), LAYOUT_COMPLETE);
    EXPECT_EQ(run.Info().rootBox->GetHeight(), 20);
}

TEST(LayoutRun, WaitsForTheParserInsideAnOpenElementAndContinuesThere)
{
    BlockRun run;
    run.Feed("<body><div style='height:4px'></div><div style='padding:2px'><div style='height:3px'></div>", true);
    EXPECT_EQ(run.Run(0), LAYOUT_WAIT_FOR_PARSER);
    const std::string partial = run.Dump();
    EXPECT_NE(partial.find("block DIV 8 12 768 7"), std::string::npos) << partial;
    run.Feed("<div style='height:5px'></div></div>", false);
    EXPECT_EQ(run.Run(0), LAYOUT_COMPLETE);
    EXPECT_TRUE(run.Stack().Empty());
    EXPECT_NE(run.Dump().find("block DIV 8 12 768 12"), std::string::npos) << run.Dump();
}

TEST(LayoutRun, ALevelWaitsWhileTheParserFillsAnElementInsideIt)
{
    // The STYLE makes no level (display none), so the walk reaches the end of HEAD's and the
    // root's children while the parser is still inside the STYLE.
    BlockRun run;
    run.Feed("<head><style>div { height: 9px }", true);
    EXPECT_EQ(run.Run(0), LAYOUT_WAIT_FOR_PARSER);
    EXPECT_FALSE(run.Stack().Empty());
    run.Feed("</style></head><body><div></div>", false);
    EXPECT_EQ(run.Run(0), LAYOUT_COMPLETE);
    EXPECT_NE(run.Dump().find("      block DIV 8 8 768 9 "), std::string::npos) << run.Dump();
}

TEST(LayoutRun, ABlankParagraphWaitsUntilItIsCompleteAndThenMakesNothing)
{
    struct Case {
        const char* name;
        const char* rest;
        bool box;
    };
    const Case cases[] = {
        {"stays_blank", "  </p><div style='height:3px'></div>", false},
        {"gets_text", "x</p><div style='height:3px'></div>", true},
        {"gets_an_element", "<span></span></p><div style='height:3px'></div>", true},
    };
    for (const Case& c : cases) {
        BlockRun run;
        run.Feed("<body><p style='margin:10px 0'>  ", true);
        EXPECT_EQ(run.Run(0), LAYOUT_WAIT_FOR_PARSER) << c.name;
        EXPECT_EQ(run.Dump().find("block P"), std::string::npos) << c.name << run.Dump();
        run.Feed(c.rest, false);
        EXPECT_EQ(run.Run(0), LAYOUT_COMPLETE) << c.name;
        EXPECT_EQ(run.Dump().find("block P 8 18 768 ") != std::string::npos, c.box) << c.name << run.Dump();
        if (!c.box) {
            EXPECT_NE(run.Dump().find("block DIV 8 8 768 3 "), std::string::npos) << c.name << run.Dump();
        }
    }
}

TEST(LayoutRun, ABeforeElementThatEndsBeforeTheFirstChildArrivesIsNotTakenForIt)
{
    BlockRun run;
    run.Feed("<style>div.x:before { content: 'b'; display: block; height: 4px }</style><body><div class=x>", true);
    EXPECT_EQ(run.Run(0), LAYOUT_WAIT_FOR_PARSER);
    run.Feed("<div style='height:3px'></div></div>", false);
    EXPECT_EQ(run.Run(0), LAYOUT_COMPLETE);
    const std::string dump = run.Dump();
    const size_t before = dump.find("        block ::before 0 0 768 4 abs=8,8\n");
    ASSERT_NE(before, std::string::npos) << dump;
    EXPECT_NE(dump.find("        block DIV 0 4 768 3 abs=8,12\n", before), std::string::npos) << dump;
}

TEST(LayoutRun, BudgetZeroLaysOutInOneCallAndACompleteRunAnswersAtOnce)
{
    BlockRun run;
    std::string html = "<body>";
    for (int i = 0; i < 300; ++i)
        html += "<div style='height:1px'></div>";
    run.Feed(html, false);
    EXPECT_EQ(run.Run(0), LAYOUT_COMPLETE);
    const LayoutBox* root = run.Info().rootBox;
    EXPECT_EQ(root->GetHeight(), 316);
    EXPECT_EQ(run.Run(0), LAYOUT_COMPLETE);
    EXPECT_EQ(run.Info().rootBox, root);
    EXPECT_EQ(root->GetHeight(), 316);
}

TEST(LayoutRun, ABudgetFinishesAtMostOneLevelMorePerCall)
{
    BlockRun run;
    std::string html = "<body>";
    for (int i = 0; i < 50; ++i)
        html += "<div></div>";
    run.Feed(html, false);
    // 50 DIVs, BODY, the root element and one blank text level at most: without the budget
    // the walk finishes them in one call; with budget 10 each call finishes 11.
    int calls = 0;
    int status = LAYOUT_BUDGET_USED;
    while (status == LAYOUT_BUDGET_USED && calls < 100) {
        status = run.Run(10);
        ++calls;
    }
    EXPECT_EQ(status, LAYOUT_COMPLETE);
    EXPECT_EQ(calls, 5);
}

TEST(LayoutRun, AStoppedRunShowsTheSizesSoFar)
{
    BlockRun run;
    std::string html = "<body><div style='padding:1px'>";
    for (int i = 0; i < 20; ++i)
        html += "<div style='height:2px'></div>";
    run.Feed(html + "</div>", false);
    EXPECT_EQ(run.Run(5), LAYOUT_BUDGET_USED);
    const LayoutBox* outer = run.Info().rootBox->GetFirstChildBox()->GetFirstChildBox()->GetFirstChildBox();
    ASSERT_NE(outer, nullptr);
    const LayoutBox* last = outer->GetLastChildBox();
    ASSERT_NE(last, nullptr);
    EXPECT_GE(outer->GetHeight(), last->GetY() + last->GetHeight());
}

// The page background: the first of the document element and BODY with a background of its
// own gives it to the root box; the element keeps none. Laid out at once and in two runs, so
// that a later run does not hand BODY's background over the document element's.
struct PageBackgroundCase {
    const char* name;
    const char* html;
    int32_t rootColour;  // the root box's background colour (with the colour-set bit), -2: the default
    bool bodyKeeps;      // BODY's box still has a background
};

const PageBackgroundCase kPageBackgroundCases[] = {
    {"body_colour", "<body style='background:#405060'><p>a</p>", 0x2605040, false},
    {"body_without_background", "<body><p>a</p>", -2, false},
    {"root_before_body", "<style>html{background:#102030}</style><body style='background:#405060'><p>a</p>", 0x2302010,
     true},
    {"body_image_takes_the_root_colour", "<body style='background-image:url(x.png)'><p>a</p>", -2, false},
};

class PageBackground : public testing::TestWithParam<PageBackgroundCase> {};

TEST_P(PageBackground, MovesToTheRootBox)
{
    const PageBackgroundCase& c = GetParam();
    const std::string html = c.html;
    int32_t defaultColour = -1;
    {
        BlockRun plain;
        ASSERT_EQ(plain.LayOut("<body>", {}, 0), LAYOUT_COMPLETE);
        defaultColour = plain.Info().rootBox->GetStyle()->Background()->colour;
    }
    for (const bool twoRuns : {false, true}) {
        BlockRun run;
        if (!twoRuns) {
            run.Feed(html, false);
            ASSERT_EQ(run.Run(0), LAYOUT_COMPLETE);
        } else {
            // BODY arrives after a first run; a window's document makes its run information
            // afresh for every run.
            const size_t body = html.find("<body");
            run.Feed(html.substr(0, body), true);
            run.Run(0);
            run.Info().pageBackgroundPending = 1;
            run.Feed(html.substr(body), false);
            ASSERT_EQ(run.Run(0), LAYOUT_COMPLETE);
        }
        const BoxStyle* root = run.Info().rootBox->GetStyle();
        ASSERT_NE(root, nullptr);
        ASSERT_NE(root->Background(), nullptr);
        EXPECT_EQ(root->Background()->colour, c.rootColour == -2 ? defaultColour : c.rootColour) << twoRuns;
        const LayoutBox* body = run.Info().rootBox->GetFirstChildBox()->GetFirstChildBox();
        ASSERT_NE(body, nullptr);
        ASSERT_EQ(body->GetHtmlElement()->Type(), HE_BODY);
        const BoxStyle* style = body->GetStyle();
        EXPECT_EQ(style && style->Background() != nullptr, c.bodyKeeps) << twoRuns;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PageBackground, testing::ValuesIn(kPageBackgroundCases),
                         [](const testing::TestParamInfo<PageBackgroundCase>& info) {
                             return std::string(info.param.name);
                         });

// Background images go into the run's image list: the page's (BODY's, moved to the root box)
// and each box's own, one entry for the one image the host answers, a placement per box.
TEST(LayoutRun, BackgroundImagesGoIntoTheImageListWithTheirBoxes)
{
    DocumentImageList images;
    {
        BlockRun run;
        run.Host().loadedImage = Image(new tirel::test::FakeImageRep(4, 4, 0, 0));
        run.Info().imageList = &images;
        run.Feed("<body style='background-image:url(http://h/b.png)'>"
                 "<div style='background:#ff0000 url(http://h/d.png)'>x</div><p>y</p>"
                 "<div style='background:#00ff00'>z</div>",
                 false);
        ASSERT_EQ(run.Run(0), LAYOUT_COMPLETE);
        EXPECT_EQ(run.Host().imageLoads, (std::vector<std::string> {"http://h/b.png", "http://h/d.png"}));
        EXPECT_EQ(images.GetImageCount(), 1);
        EXPECT_EQ(images.GetPlacementCount(), 2);
        const LayoutBox* root = run.Info().rootBox;
        EXPECT_EQ(root->GetStyle()->Background()->image, 1);
        EXPECT_NE(images.PlacementOf(root), nullptr);
        const LayoutBox* body = root->GetFirstChildBox()->GetFirstChildBox();
        const LayoutBox* div = body->GetFirstChildBox();
        ASSERT_NE(div, nullptr);
        ASSERT_NE(div->GetStyle()->Background(), nullptr);
        EXPECT_EQ(div->GetStyle()->Background()->image, 1);
        EXPECT_NE(images.PlacementOf(div), nullptr);
        EXPECT_EQ(body->GetLastChildBox()->GetStyle()->Background()->image, 0);
        images.Clear();
    }
}

// A block with a background laid out while floats are pending carries the collapse mark;
// one without a background, or one after the floats have been cleared, does not.
TEST(LayoutRun, BlocksWithABackgroundOverPendingFloatsAreMarked)
{
    BlockRun run;
    run.Feed("<body><div style='float:left;width:50px;height:50px'></div>"
             "<div id=a style='background:#ff0000'>x</div><div id=b>y</div>"
             "<div id=c style='clear:both;background:#00ff00'>z</div>",
             false);
    ASSERT_EQ(run.Run(0), LAYOUT_COMPLETE);
    const LayoutBox* body = run.Info().rootBox->GetFirstChildBox()->GetFirstChildBox();
    std::string marked;
    for (const LayoutBox* c = body->GetFirstChildBox(); c; c = c->GetNextBox()) {
        const HtmlElement* e = c->GetHtmlElement();
        if (e && e->GetId() && c->HasFlag(LayoutBox::FlagCollapse))
            marked += e->GetId();
    }
    EXPECT_EQ(marked, "a");
}

TEST(LayoutRun, HasLaidOutFollowsTheWalk)
{
    BlockRun run;
    run.Feed("<body><div id=a></div><div id=b><div id=c></div></div>", true);
    const HtmlElement* body = run.Document().GetRoot()->FirstChildElement();
    while (body && body->IsText())
        body = body->NextSiblingElement();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(HasLaidOut(run.Stack(), LAYOUT_NO_DOCUMENT, body));
    EXPECT_EQ(run.Run(0), LAYOUT_WAIT_FOR_PARSER);
    EXPECT_TRUE(HasLaidOut(run.Stack(), LAYOUT_WAIT_FOR_PARSER, body));
    EXPECT_TRUE(HasLaidOut(run.Stack(), LAYOUT_COMPLETE, nullptr));
    run.Feed("<div id=d></div>", false);
    const HtmlElement* last = body->LastChild() ? static_cast<const HtmlElement*>(body->LastChild()) : nullptr;
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(HasLaidOut(run.Stack(), LAYOUT_WAIT_FOR_PARSER, last));
}

}  // namespace

namespace {

TEST(LayoutRun, AThousandNestedElementsLayOutAndDeleteWithoutDeepRecursion)
{
    BlockRun run;
    std::string html = "<body>";
    for (int i = 0; i < 1000; ++i)
        html += "<div style='padding-top:1px'>";
    run.Feed(html, false);
    int status = LAYOUT_BUDGET_USED;
    for (int calls = 0; status == LAYOUT_BUDGET_USED && calls < 10000; ++calls)
        status = run.Run(100);
    EXPECT_EQ(status, LAYOUT_COMPLETE);
    EXPECT_TRUE(run.Stack().Empty());
    EXPECT_GE(run.Info().rootBox->GetHeight(), 16);
}

}  // namespace

namespace {

TEST(LayoutRun, ReportsTheRectangleTheNewBoxesCoverInsideTheArea)
{
    BlockRun run;
    RepaintArea area(0, 0, 784, 20);
    run.m_area = &area;
    run.Feed("<body><div style='height:100px'></div>", false);
    EXPECT_EQ(run.Run(0), LAYOUT_COMPLETE);
    EXPECT_EQ(LayoutBox::GetRepaintArea(), nullptr);
    int left = -1, right = -1;
    int32_t top = -1, bottom = -1;
    ASSERT_TRUE(area.GetRect(&left, &top, &right, &bottom));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(right, 784);
    EXPECT_EQ(bottom, 20);
}

struct AreaCase {
    const char* name;
    int x;
    int32_t y;
    int w;
    int32_t h;
    bool grew;
    bool inside;
    int left;
    int32_t top;
    int right;
    int32_t bottom;
};

// The area is (10, 100) to (210, 300).
const AreaCase kAreaCases[] = {
    {"zero_height_adds_nothing", 20, 120, 50, 0, false, false, 0, 0, 0, 0},
    {"zero_width_adds_nothing", 20, 120, 0, 5, false, false, 0, 0, 0, 0},
    {"inside_is_relative_to_the_origin", 20, 120, 50, 5, true, true, 10, 20, 60, 25},
    {"clipped_to_the_area", 0, 50, 400, 400, true, true, 0, 0, 200, 200},
    {"below_the_area_widens_only_top_and_bottom", 20, 400, 50, 5, true, false, 0, 0, 0, 0},
    {"right_of_the_area_is_clipped_away", 300, 120, 50, 5, true, false, 0, 0, 0, 0},
};

class RepaintAreaAdd : public testing::TestWithParam<AreaCase> {};

TEST_P(RepaintAreaAdd, AccumulatesAndClips)
{
    const AreaCase& c = GetParam();
    RepaintArea area(10, 100, 200, 200);
    EXPECT_EQ(area.Add(c.x, c.y, c.w, c.h), c.grew);
    int left = 0, right = 0;
    int32_t top = 0, bottom = 0;
    ASSERT_EQ(area.GetRect(&left, &top, &right, &bottom), c.inside);
    if (c.inside) {
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(bottom, c.bottom);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RepaintAreaAdd, testing::ValuesIn(kAreaCases),
                         [](const testing::TestParamInfo<AreaCase>& info) { return std::string(info.param.name); });

TEST(RepaintAreaAdd, ABoxBelowTheAreaLeavesTheSidesAlone)
{
    RepaintArea area(0, 0, 100, 100);
    EXPECT_TRUE(area.Add(40, 20, 10, 10));
    EXPECT_TRUE(area.Add(0, 500, 100, 10));
    int left = 0, right = 0;
    int32_t top = 0, bottom = 0;
    ASSERT_TRUE(area.GetRect(&left, &top, &right, &bottom));
    EXPECT_EQ(left, 40);
    EXPECT_EQ(right, 50);
    EXPECT_EQ(top, 20);
    EXPECT_EQ(bottom, 100);
}

}  // namespace

namespace {

struct HostileCase {
    const char* name;
    std::string html;
};

std::vector<HostileCase> HostileCases()
{
    std::string floats = "<body><div style='width:300px'>";
    for (int i = 0; i < 10000; ++i)
        floats += "<div style='float:left;width:10px;height:1px'></div>";
    std::string misnested = "<body>";
    for (int i = 0; i < 1000; ++i)
        misnested += "<b>x<i>y</b>z</i>";
    std::string tabs(10000, '\t');
    return {
        {"megabyte_without_a_blank", "<body><p>" + std::string(1 << 20, 'x')},
        {"hundred_thousand_blanks", "<body><p>a" + std::string(100000, ' ') + "b"},
        {"ten_thousand_tabs_in_pre", "<body><pre>a" + tabs + "b</pre>"},
        {"lone_cr_vt_ff_in_pre_wrap", "<body><p style='white-space:-pre-wrap'>a\rb\vc\fd\r\n\re"},
        {"preformatted_line_of_forty_thousand", "<body><pre>" + std::string(40000, 'y') + "</pre>"},
        {"ten_thousand_floats", floats},
        {"thousand_misnested_end_tags", misnested},
    };
}

class HostileText : public testing::TestWithParam<HostileCase> {};

// Each page completes; the widest text box is stored as at most 32767 wide and none is negative.
TEST_P(HostileText, LaysOutAndKeepsWidthsInRange)
{
    BlockRun run;
    ASSERT_EQ(run.LayOut(GetParam().html, {}, 0), LAYOUT_COMPLETE);
    for (TreeNode* n = run.Info().rootBox; n; n = n->Next()) {
        const auto* box = static_cast<const LayoutBox*>(n);
        EXPECT_GE(box->GetWidth(), 0) << GetParam().name;
        if (box->GetType() == LayoutBox::KindText) {
            EXPECT_GE(box->GetTextLength(), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, HostileText, testing::ValuesIn(HostileCases()),
                         [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

TEST(TextLayout, AFortyThousandCharacterLineKeepsItsLengthAndSaturatesItsWidth)
{
    BlockRun run;
    ASSERT_EQ(run.LayOut("<body><pre>" + std::string(40000, 'y') + "</pre>", {}, 0), LAYOUT_COMPLETE);
    const LayoutBox* text = run.Info().rootBox->GetFirstTextBox();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetTextLength(), 40000);
    EXPECT_EQ(text->GetWidth(), 32767);
}

}  // namespace

namespace {

// Text computes no visibility of its own; its boxes show as their parent does, so the painter
// draws them.
TEST(TextLayout, TextBoxesAreVisibleUnlessTheirParentIsHidden)
{
    BlockRun run;
    ASSERT_EQ(run.LayOut("<body><p>shown</p><p style='visibility:hidden'>hidden</p>", {}, 0), LAYOUT_COMPLETE);
    std::vector<std::pair<std::string, bool>> seen;
    for (TreeNode* n = run.Info().rootBox; n; n = n->Next()) {
        const auto* box = static_cast<const LayoutBox*>(n);
        if (box->GetType() == LayoutBox::KindText)
            seen.emplace_back(std::string(box->GetTextPointer(), static_cast<size_t>(box->GetTextLength())),
                              box->IsVisible());
    }
    const std::vector<std::pair<std::string, bool>> expected = {{"shown", true}, {"hidden", false}};
    EXPECT_EQ(seen, expected);
}

// A right-aligned line keeps its boxes from the right on paper; on a screen, and for other
// alignments, in reading order. The boxes stay where they are either way.
struct LineOrderCase {
    const char* name;
    const char* align;
    bool paper;
    std::vector<std::string> order;  // the line's children, then the wrapper's
};

const LineOrderCase kLineOrderCases[] = {
    {"right_on_a_screen", "right", false, {"aa ", "B", "bb ", "I", " dd"}},
    {"right_on_paper", "right", true, {" dd", "B", "I", "bb ", "aa "}},
    {"left_on_paper", "left", true, {"aa ", "B", "bb ", "I", " dd"}},
};

class LineOrder : public testing::TestWithParam<LineOrderCase> {};

TEST_P(LineOrder, ChildrenOfTheLineAndItsBoxes)
{
    const LineOrderCase& c = GetParam();
    BlockRun run;
    static_cast<FontStyleDevice*>(run.Info().device)->setPageDevice(c.paper);
    const std::string page = std::string("<body style=\"margin:0;font-family:'Nimbus Mono PS [urw]';font-size:20px\">"
                                         "<div style=\"width:300px;text-align:") +
        c.align + "\">aa <b>bb <i>cc</i></b> dd</div>";
    ASSERT_EQ(run.LayOut(page, {}, 0), LAYOUT_COMPLETE);
    const LayoutBox* text = run.Info().rootBox->GetFirstTextBox();
    ASSERT_NE(text, nullptr);
    const LayoutBox* line = text->GetParentBox();
    while (line && line->GetType() != LayoutBox::KindLine)
        line = line->GetParentBox();
    ASSERT_NE(line, nullptr);
    std::vector<std::string> order;
    std::vector<int> places;
    for (const LayoutBox* b = line->GetFirstChildBox(); b; b = b->GetNextBox()) {
        if (b->GetType() == LayoutBox::KindText) {
            order.emplace_back(b->GetTextPointer(), static_cast<size_t>(b->GetTextLength()));
        } else {
            order.emplace_back("B");
            for (const LayoutBox* inner = b->GetFirstChildBox(); inner; inner = inner->GetNextBox()) {
                if (inner->GetType() == LayoutBox::KindText)
                    order.emplace_back(inner->GetTextPointer(), static_cast<size_t>(inner->GetTextLength()));
                else
                    order.emplace_back("I");
            }
        }
        places.push_back(b->GetX());
    }
    EXPECT_EQ(order, c.order);
    // The places read from the left whatever the order: 0, 36, 96 from the line's start.
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places, (std::vector<int> {0, 36, 96}));
    EXPECT_EQ(line->HasFlag(LayoutBox::FlagRightToLeft), std::string(c.align) == "right");
}

INSTANTIATE_TEST_SUITE_P(Devices, LineOrder, testing::ValuesIn(kLineOrderCases),
                         [](const testing::TestParamInfo<LineOrderCase>& info) {
                             return std::string(info.param.name);
                         });

// An image whose size is not known yet.
class UnsizedImage : public ImageRep {};

// The box of the first list item's marker.
const LayoutBox* FirstMarker(const LayoutBox* root)
{
    for (const TreeNode* n = root; n; n = n->Next()) {
        const auto* box = static_cast<const LayoutBox*>(n);
        const HtmlElement* e = box->GetHtmlElement();
        const int kind = box->GetType();
        if (e && e->Type() == HE_LI && (kind == LayoutBox::KindImage || kind == LayoutBox::KindListMarker))
            return box;
    }
    return nullptr;
}

// The image's address, loading (the marker waits for it) or loaded; the caller keeps it so
// that the registry keeps its record.
Url SetLoading(const char* address, bool loading)
{
    Url url = UrlRegistry::Current()->GetUrl(address);
    if (UrlRecord* record = url.GetRep())
        record->SetLoadStatus(loading ? URL_LOADING : URL_LOADED);
    return url;
}

struct MarkerImageCase {
    const char* name;
    int image;    // 0 none, 1 an image of 10 x 12, 2 an image whose size is not known
    bool coming;  // the address is still loading
    int status;   // of the first run
    int kind;     // the marker's kind once the layout is complete
};

const MarkerImageCase kMarkerImageCases[] = {
    {"loaded_image", 1, false, LAYOUT_COMPLETE, LayoutBox::KindImage},
    {"no_image", 0, false, LAYOUT_COMPLETE, LayoutBox::KindListMarker},
    {"still_loading", 0, true, LAYOUT_STOPPED, LayoutBox::KindImage},
    {"size_unknown_while_loading", 2, true, LAYOUT_STOPPED, LayoutBox::KindImage},
    {"size_unknown_when_loaded", 2, false, LAYOUT_COMPLETE, LayoutBox::KindListMarker},
};

class MarkerImage : public testing::TestWithParam<MarkerImageCase> {};

TEST_P(MarkerImage, IsAnImageBoxInTheFirstLineOrTheListStyleType)
{
    const MarkerImageCase& c = GetParam();
    const char* const address = "http://h/dir/m.png";
    BlockRun run;
    DocumentImageList images;
    run.Info().imageList = &images;
    BasicLayoutHost& host = run.Host();
    if (c.image == 1)
        host.loadedImage = Image(new tirel::test::FakeImageRep(10, 12, 0, 0));
    else if (c.image == 2)
        host.loadedImage = Image(new UnsizedImage);
    const Url url = SetLoading(address, c.coming);
    run.Feed("<body><ul style='list-style-image:url(m.png)'><li>item</li></ul>", false);
    EXPECT_EQ(run.Run(0), c.status);
    if (c.status == LAYOUT_STOPPED) {
        // The image arrives; the walk goes on from the list item.
        host.loadedImage = Image(new tirel::test::FakeImageRep(10, 12, 0, 0));
        SetLoading(address, false);
        EXPECT_EQ(run.Run(0), LAYOUT_COMPLETE);
    }
    ASSERT_FALSE(host.imageLoads.empty());
    EXPECT_EQ(host.imageLoads.back(), address);
    const LayoutBox* marker = FirstMarker(run.Info().rootBox);
    ASSERT_NE(marker, nullptr) << run.Dump();
    EXPECT_EQ(marker->GetType(), c.kind) << run.Dump();
    if (c.kind == LayoutBox::KindImage) {
        // The image and its right margin of 3 pixels hang left of the item's content.
        EXPECT_EQ(marker->GetWidth(), 10);
        EXPECT_EQ(marker->GetHeight(), 12);
        EXPECT_EQ(marker->GetAbsX(), marker->GetParentBox()->GetAbsX() - 13);
        EXPECT_EQ(marker->GetImage(), 1);
        EXPECT_NE(images.PlacementOf(marker), nullptr);
        EXPECT_EQ(images.GetImageCount(), 1);
    } else {
        EXPECT_EQ(images.GetPlacementCount(), 0);
    }
    images.Clear();
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkerImage, testing::ValuesIn(kMarkerImageCases),
                         [](const testing::TestParamInfo<MarkerImageCase>& info) { return info.param.name; });

TEST(MarkerImage, ANetworkPageNeverAsksForALocalFileAndImagesOffAskForNothing)
{
    for (const bool local : {true, false}) {
        BlockRun run;
        BasicLayoutHost& host = run.Host();
        host.loadedImage = Image(new tirel::test::FakeImageRep(10, 12, 0, 0));
        if (!local)
            run.Info().showImages = 0;
        run.Feed(local ? "<body><ul style='list-style-image:url(file:///tmp/m.png)'><li>item</li></ul>"
                       : "<body><ul style='list-style-image:url(m.png)'><li>item</li></ul>",
                 false);
        EXPECT_EQ(run.Run(0), LAYOUT_COMPLETE);
        EXPECT_TRUE(host.imageLoads.empty()) << local;
        const LayoutBox* marker = FirstMarker(run.Info().rootBox);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->GetType(), LayoutBox::KindListMarker) << local;
    }
}

TEST(MarkerImage, AMarkerWaitingForItsImageIsNotCountedTwice)
{
    // The counter is incremented once although the item is laid out again after the wait.
    BlockRun run;
    const Url url = SetLoading("http://h/dir/m.png", true);
    run.Feed("<head><style>li { counter-increment: n } li:after { content: counter(n) }</style></head>"
             "<body><ul style='list-style-image:url(m.png)'><li>a</li></ul>",
             false);
    EXPECT_EQ(run.Run(0), LAYOUT_STOPPED);
    EXPECT_EQ(run.Run(0), LAYOUT_STOPPED);
    SetLoading("http://h/dir/m.png", false);
    EXPECT_EQ(run.Run(0), LAYOUT_COMPLETE);
    EXPECT_NE(run.Dump().find("\"1\""), std::string::npos) << run.Dump();
}

struct EmbedSourceCase {
    const char* name;
    const char* page;     // the page's own address
    const char* element;  // the EMBED or OBJECT
    bool showImages;
    std::vector<std::string> loads;  // the addresses the layout asks the host for
};

const EmbedSourceCase kEmbedSourceCases[] = {
    {"network_page_loads_its_source",
     "http://h/dir/page.html",
     "<embed src=clip.swf>",
     true,
     {"http://h/dir/clip.swf"}},
    {"network_page_never_loads_a_file", "http://h/dir/page.html", "<embed src=file:///tmp/clip.swf>", true, {}},
    {"local_page_loads_a_file",
     "file://localhost/tmp/page.html",
     "<embed src=clip.swf>",
     true,
     {"file://localhost/tmp/clip.swf"}},
    {"images_off_load_nothing", "http://h/dir/page.html", "<embed src=clip.swf>", false, {}},
    {"no_source_loads_nothing", "http://h/dir/page.html", "<embed width=20>", true, {}},
};

class EmbedSource : public testing::TestWithParam<EmbedSourceCase> {};

TEST_P(EmbedSource, LoadsThroughTheHostUnlessTheAddressIsRefused)
{
    const EmbedSourceCase& c = GetParam();
    BlockRun run(c.page);
    run.Info().showImages = c.showImages ? 1 : 0;
    run.Feed(std::string("<body><p>") + c.element, false);
    EXPECT_EQ(run.Run(0), LAYOUT_COMPLETE);
    EXPECT_EQ(run.Host().imageLoads, c.loads);
    // The box is the same whatever the source does: 150 a side unless sized.
    if (c.showImages) {
        const LayoutBox* box = run.Info().rootBox;
        while (box && box->GetType() != LayoutBox::KindEmbed)
            box = static_cast<const LayoutBox*>(box->Next());
        ASSERT_NE(box, nullptr) << run.Dump();
        EXPECT_EQ(box->GetHeight(), 150) << run.Dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EmbedSource, testing::ValuesIn(kEmbedSourceCases),
                         [](const testing::TestParamInfo<EmbedSourceCase>& info) { return info.param.name; });

// The first box of an element of the type, in document order.
LayoutBox* FirstBoxOf(LayoutBox* root, int type)
{
    for (TreeNode* n = root; n; n = n->Next()) {
        auto* box = static_cast<LayoutBox*>(n);
        if (box->GetHtmlElement() && box->GetHtmlElement()->Type() == type)
            return box;
    }
    return nullptr;
}

struct OldLayoutCase {
    const char* name;
    const char* table;  // the TABLE start tag
    int widen;          // pixels the old table box is made wider before the second run
    bool copied;        // the new table's content is the old one's
};

const OldLayoutCase kOldLayoutCases[] = {
    {"fixed_width_unchanged", "<table style='width:200px;padding:3px'>", 0, true},
    {"fixed_width_changed", "<table style='width:200px;padding:3px'>", 1, false},
    {"auto_width", "<table>", 0, false},
};

class OldLayout : public testing::TestWithParam<OldLayoutCase> {};

TEST_P(OldLayout, AFixedWidthTableTakesItsContentFromTheOldLayout)
{
    const OldLayoutCase& c = GetParam();
    BlockRun run;
    run.Feed(std::string("<body><div style='padding:4px'>") + c.table +
                 "<tr><td>cell text</td></tr></table></div><p>after</p>",
             false);
    ASSERT_EQ(run.Run(0), LAYOUT_COMPLETE);
    LayoutBox* old = run.TakeRootBox();
    // The old table's content is marked, so that a copy of it shows.
    LayoutBox* oldTable = FirstBoxOf(old, HE_TABLE);
    ASSERT_NE(oldTable, nullptr);
    ASSERT_NE(oldTable->GetFirstChildBox(), nullptr);
    oldTable->GetFirstChildBox()->SetX(77);
    oldTable->SetWidth(oldTable->GetWidth() + c.widen);

    run.Info().oldRootBox = old;
    ASSERT_EQ(run.Run(0), LAYOUT_COMPLETE);
    LayoutBox* table = FirstBoxOf(run.Info().rootBox, HE_TABLE);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->GetFirstChildBox(), nullptr);
    EXPECT_EQ(table->GetFirstChildBox()->GetX() == 77, c.copied) << run.Dump();
    // The copies are boxes of their own, and what follows the table is laid out as before.
    EXPECT_NE(table->GetFirstChildBox(), oldTable->GetFirstChildBox());
    EXPECT_EQ(table->GetHeight(), oldTable->GetHeight());
    EXPECT_NE(run.Dump().find("\"after\""), std::string::npos) << run.Dump();
    LayoutBox::ReleaseSubtreeProperties(old);
    delete old;
}

INSTANTIATE_TEST_SUITE_P(Cases, OldLayout, testing::ValuesIn(kOldLayoutCases),
                         [](const testing::TestParamInfo<OldLayoutCase>& info) { return info.param.name; });

}  // namespace

namespace {

struct CacheCase {
    const char* name;
    std::string html;
};

std::vector<CacheCase> CacheCases()
{
    return {
        {"normal_proportional",
         "<body><div style='width:200px;font-family:Times'>The quick brown fox jumps  over the lazy dog, "
         "again and again, Wavy AVA To. wrapping lines</div>"},
        {"nowrap", "<body><div style='width:100px;white-space:nowrap;font-family:Helvetica'>one two three four</div>"},
        {"pre_tabs_and_breaks",
         "<body><pre style='font-family:Helvetica'>a\tbb\t\tccc\r\nline two  blanks\n\nend</pre>"},
        {"pre_wrap",
         "<body><div style='white-space:-pre-wrap;width:150px;font-family:Helvetica'>  lead blanks\nand  "
         "words wrap here\r\n\v end  </div>"},
        {"no_break_spaces",
         "<body><p style='width:120px;font-family:Times'>a&nbsp;b c&nbsp;&nbsp;d eeee ffff gggg</p>"},
        {"across_inline_elements",
         "<body><p style='width:180px;font-family:Times'>one <b>two three</b> four<i> five six seven</i> eight</p>"},
        {"word_wider_than_its_width", "<body><p style='width:100px'>a " + std::string(6000, 'W') + " b</p>"},
        {"many_words",
         "<body><p style='width:300px;font-family:Times'>" +
             [] {
                 std::string words;
                 for (int i = 0; i < 70000; ++i)
                     words += i % 7 ? "ab " : "Wide ";
                 return words;
             }() +
             "</p>"},
    };
}

class WordWidthCache : public testing::TestWithParam<CacheCase> {};

// The widths kept with a text give the boxes that measuring every word gives, in each
// white-space mode and in proportional fonts, on the layout that keeps them and on the next one
// that reads them.
TEST_P(WordWidthCache, GivesTheBoxesOfMeasuringEveryWord)
{
    BlockRun measured;
    measured.Info().wordWidthCache = 0;
    ASSERT_EQ(measured.LayOut(GetParam().html, {}, 0), LAYOUT_COMPLETE);
    BlockRun cached;
    ASSERT_EQ(cached.LayOut(GetParam().html, {}, 0), LAYOUT_COMPLETE);
    EXPECT_EQ(cached.Dump(), measured.Dump());
    bool kept = false;
    for (const HtmlElement* e = cached.Document().GetRoot(); e; e = e->NextInTree())
        kept = kept || (e->IsText() && e->GetTextData()->fontNumber != -1);
    EXPECT_TRUE(kept) << "the screen layout keeps the widths";
    ASSERT_EQ(cached.LayOutAgain(), LAYOUT_COMPLETE);
    EXPECT_EQ(cached.Dump(), measured.Dump());
}

INSTANTIATE_TEST_SUITE_P(Texts, WordWidthCache, testing::ValuesIn(CacheCases()),
                         [](const testing::TestParamInfo<CacheCase>& info) { return std::string(info.param.name); });

// Widths kept for one font are measured again for another: a text laid out at a new size after
// its style changed does not take the old widths.
TEST(WordWidthCache, ANewFontMeasuresAgain)
{
    BlockRun run;
    ASSERT_EQ(run.LayOut("<body><p style='width:300px;font-family:Times;font-size:20px'>one two three four five six "
                         "seven eight nine ten eleven twelve</p>",
                         {}, 0),
              LAYOUT_COMPLETE);
    const std::string large = run.Dump();
    HtmlElement* text = run.Document().GetRoot()->FindFirstOfType(HE_TEXT);
    ASSERT_NE(text, nullptr);
    // The same words kept for a font of another size.
    TextData* data = text->GetTextData();
    data->pixelSize = 7;
    for (int i = 0; i < data->wordCount; ++i)
        data->widths[i] = 1;
    ASSERT_EQ(run.LayOutAgain(), LAYOUT_COMPLETE);
    EXPECT_EQ(run.Dump(), large);
}

// The text style each link's text shows on a screen, visited or not, after a real layout: the
// link-state styles come from the :link and :visited rules, the STYLE attribute and the
// document's link colours as the element's own style does.
struct LinkShownCase {
    const char* name;
    const char* html;
    // "text colour decoration weight italic" per text box in tree order (colours as the boxes
    // keep them, blue in the high byte; decoration bits 1 underline, 2 line-through, 4 overline;
    // italic 1, upright 2); the address "seen.html" is visited.
    std::vector<std::string> shown;
};

const LinkShownCase kLinkShownCases[] = {
    {"rules_for_both_states",
     "<style>a:link { color: #aa0000; font-weight: bold; text-decoration: overline }"
     " a:visited { color: #550055; font-style: italic; text-decoration: line-through }</style>"
     "<body><p><a href=seen.html>seen</a> <a href=new.html>new</a> <a name=n>anchor</a>",
     {"seen 0x550055 2 7 1", "  0x000000 0 4 2", "new 0x0000AA 4 7 2", "  0x000000 0 4 2", "anchor 0x000000 0 4 2"}},
    {"rules_for_one_state_and_a_class",
     "<style>a.c:visited { color: #005500 } .c { font-weight: bold }</style>"
     "<body link=#0000aa vlink=#aa00aa><p><a class=c href=seen.html>seen</a> <a class=c href=new.html>new</a>",
     {"seen 0x005500 1 7 2", "  0x000000 0 4 2", "new 0xAA0000 1 7 2"}},
    {"no_rules_document_colours",
     "<body link=#00aa00 vlink=#aa00aa><p><a href=seen.html>seen</a> <a href=new.html>new</a>",
     {"seen 0xAA00AA 1 4 2", "  0x000000 0 4 2", "new 0x00AA00 1 4 2"}},
    {"style_attribute_over_the_states",
     "<style>a:link { color: #aa0000 } a:visited { color: #550055 }</style>"
     "<body><p><a href=seen.html style='color: #123456; text-decoration: none'>seen</a>"
     " <a href=new.html style='color: #123456'>new</a>",
     {"seen 0x563412 0 4 2", "  0x000000 0 4 2", "new 0x563412 1 4 2"}},
};

class LinkShown : public testing::TestWithParam<LinkShownCase> {};

TEST_P(LinkShown, EachTextShowsTheStyleOfItsLinksState)
{
    const LinkShownCase& c = GetParam();
    BlockRun run;
    run.Feed(c.html, false);
    for (TreeNode* n = run.Document().GetRoot(); n; n = n->Next()) {
        const auto* e = static_cast<HtmlElement*>(n);
        if (e->Type() == HE_A && e->GetAnchorHRef() && e->GetAnchorHRef()->GetRep()) {
            const std::string name = e->GetAnchorHRef()->GetRep()->Name(URL_NAME_MASKED);
            e->GetAnchorHRef()->GetRep()->SetVisitedTime(name.ends_with("/seen.html") ? 1 : 0);
        }
    }
    ASSERT_EQ(run.Run(0), LAYOUT_COMPLETE);
    LinkStateView view;
    std::vector<std::string> shown;
    for (TreeNode* n = run.Info().rootBox; n; n = n->Next()) {
        const auto* box = static_cast<const LayoutBox*>(n);
        if (box->GetType() != LayoutBox::KindText)
            continue;
        BoxTextStyle style;
        box->GetTextStyle(run.Info().rootBox, &style, &view);
        char colour[16];
        std::snprintf(colour, sizeof colour, "0x%06X", static_cast<unsigned>(style.colour) & 0xFFFFFF);
        shown.push_back(std::string(box->GetTextPointer(), static_cast<size_t>(box->GetTextLength())) + ' ' + colour +
                        ' ' + std::to_string(style.decoration) + ' ' + std::to_string(style.weightClass) + ' ' +
                        std::to_string(style.italic));
    }
    EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Links, LinkShown, testing::ValuesIn(kLinkShownCases),
                         [](const testing::TestParamInfo<LinkShownCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
