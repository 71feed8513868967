// tests/dom/tst_PrototypeTable.cpp
// The element interface of each element type, and the parent chain of the prototype slots.
#include "doc/html/HtmlNames.h"
#include "dom/environment/PrototypeTable.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the table that links element types to script interfaces, and the parent links between its
// rows. The parameterized test maps a type to a slot and then reads the slot's row; the plain test
// follows the parents from each slot.
struct InterfaceCase {
    int type;
    const char* interfaceName;  // null: no script object
};

class ElementInterfaceTest : public testing::TestWithParam<InterfaceCase> {};

TEST_P(ElementInterfaceTest, TheTypeChoosesTheInterface)
{
    const int slot = ElementInterfaceSlot(GetParam().type);
    if (!GetParam().interfaceName) {
        EXPECT_EQ(slot, -1);
        return;
    }
    // Checked with an assertion, because the slot is used to fetch a row right after it.
    ASSERT_GE(slot, 0);
    EXPECT_STREQ(GetPrototypeRow(slot).interfaceName, GetParam().interfaceName);
    // Every element interface hangs below HTMLElement, which hangs below Element and Node.
    if (slot != kHTMLElementPrototype) {
        EXPECT_EQ(GetPrototypeRow(slot).parent, kHTMLElementPrototype);
    }
}

// Several types share an interface, such as HE_BLOCKQUOTE and HE_BQ, and types without one of
// their own fall back to HTMLElement.
const InterfaceCase kInterfaceCases[] = {
    {HE_DOC_ROOT, "HTMLHtmlElement"},
    {HE_HTML, "HTMLHtmlElement"},
    {HE_A, "HTMLAnchorElement"},
    {HE_BLOCKQUOTE, "HTMLQuoteElement"},
    {HE_BQ, "HTMLQuoteElement"},
    {HE_H6, "HTMLHeadingElement"},
    {HE_TH, "HTMLTableCellElement"},
    {HE_TR, "HTMLTableRowElement"},
    {HE_COLGROUP, "HTMLTableColElement"},
    {HE_INS, "HTMLModElement"},
    {HE_THEAD, "HTMLTableSectionElement"},
    {HE_FRAMESET, "HTMLFrameSetElement"},
    {HE_FIELDSET, "HTMLFieldSetElement"},
    {HE_ISINDEX, "HTMLIsIndexElement"},
    {HE_BASEFONT, "HTMLBaseFontElement"},
    {HE_OPTGROUP, "HTMLOptGroupElement"},
    {HE_SPAN, "HTMLElement"},
    {HE_CENTER, "HTMLElement"},
    {HE_KEYGEN, "HTMLElement"},
    {HE_TEXT, "HTMLElement"},
    {HE_ANY, "HTMLElement"},
    {1, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Types, ElementInterfaceTest, testing::ValuesIn(kInterfaceCases),
                         [](const testing::TestParamInfo<InterfaceCase>& info) {
                             // The interface name alone repeats, five times for HTMLElement, and
                             // gtest needs unique names, so the type number comes first.
                             return tirel::test::JoinName(
                                 {tirel::test::NameFromNumber(info.param.type),
                                  info.param.interfaceName ? info.param.interfaceName : "none"});
                         });

TEST(PrototypeTable, EveryChainEndsAtTheObjectPrototype)
{
    for (int slot = 0; slot < kPrototypeSlotCount; ++slot) {
        int steps = 0;
        // A negative parent ends the chain; the second condition ends the walk if the links ever
        // form a loop.
        for (int at = slot; at >= 0 && steps < kPrototypeSlotCount; at = GetPrototypeRow(at).parent)
            ++steps;
        // The starting slot counts as a step, so a chain may hold four slots at most: an element
        // interface, HTMLElement, Element and Node just fit.
        EXPECT_LT(steps, 5) << GetPrototypeRow(slot).interfaceName;
    }
    EXPECT_STREQ(GetPrototypeRow(kEventPrototype).interfaceName, "Event");
    // Pins a slot by number, so a row inserted before it fails here.
    EXPECT_STREQ(GetPrototypeRow(62).interfaceName, "HTMLFieldSetElement");
}

}  // namespace
