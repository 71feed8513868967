// tests/doc/tst_ElementScriptObjects.cpp
// An element's script object: made once by the environment's maker, owned by the element, deleted with the tree, none for text.
#include "doc/document/LogicalDocument.h"
#include "doc/dumps/TreeDump.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/ElementScriptMaker.h"
#include "doc/tree/ElementScriptObject.h"
#include "doc/tree/HtmlElement.h"
#include "url/registry/UrlRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Counts the objects alive, so that a test sees each go with its tree.
struct CountedObject : ElementScriptObject {
    // Keeps a reference to the maker's counter, so the maker must outlive each object it made.
    explicit CountedObject(int& alive) : m_alive(alive) { ++m_alive; }
    ~CountedObject() override { --m_alive; }
    int& m_alive;
};

struct CountingMaker : ElementScriptMaker {
    // Counts every request, refused ones included, while the other counter follows the objects
    // that exist. BR plays the refused element and gets null.
    ElementScriptObject* MakeElementScriptObject(HtmlElement* element) override
    {
        ++made;
        return element->Type() == HE_BR ? nullptr : new CountedObject(alive);
    }
    int made = 0;
    int alive = 0;
};

class ElementScriptObjects : public testing::Test {
protected:
    // Hands the document over as a unique_ptr so that a test can delete the tree at a moment of
    // its choosing and look at the counters afterwards.
    std::unique_ptr<LogicalDocument> Parse(const std::string& text)
    {
        auto document = std::make_unique<LogicalDocument>();
        document->SetAddress(m_registry.GetUrl("http://h/page.html"));
        document->FeedHtml(text.data(), text.size(), false);
        return document;
    }

    UrlRegistry m_registry;
    CountingMaker m_maker;
};

TEST_F(ElementScriptObjects, AnElementAsksOnceAndKeepsItsObjectUntilTheTreeGoes)
{
    auto document = Parse("<p id=a onclick=\"x\">text<br><span>s</span></p>");
    HtmlElement* p = document->GetRoot()->FindById("a");
    ASSERT_NE(p, nullptr);
    // Taken before any script object exists, to compare with the dump after two have been made.
    const std::string before = DumpTree(document->GetRoot());
    EXPECT_EQ(p->GetScriptObject(), nullptr);
    ElementScriptObject* made = p->MakeScriptObject(*document->GetData(), m_maker);
    ASSERT_NE(made, nullptr);
    // The second request returns the stored object without reaching the maker, which is why the
    // count of requests stays at 1.
    EXPECT_EQ(p->MakeScriptObject(*document->GetData(), m_maker), made);
    EXPECT_EQ(p->GetScriptObject(), made);
    EXPECT_EQ(m_maker.made, 1);
    HtmlElement* span = p->FindFirstOfType(HE_SPAN);
    ASSERT_NE(span->MakeScriptObject(*document->GetData(), m_maker), nullptr);
    EXPECT_EQ(m_maker.alive, 2);
    // The script host's object is no attribute of the page.
    EXPECT_EQ(DumpTree(document->GetRoot()), before);
    // Deleting the document must delete both objects, the one of the P and the one of the SPAN
    // nested in it.
    document.reset();
    EXPECT_EQ(m_maker.alive, 0);
}

TEST_F(ElementScriptObjects, TextElementsGetNoneAndARefusalIsAskedAgain)
{
    auto document = Parse("<p>text<br></p>");
    HtmlElement* p = document->GetRoot()->FindFirstOfType(HE_P);
    ASSERT_NE(p, nullptr);
    HtmlElement* text = p->FirstChildElement();
    ASSERT_TRUE(text && text->IsText());
    EXPECT_EQ(text->MakeScriptObject(*document->GetData(), m_maker), nullptr);
    // For a text element the maker is not even asked; the null comes from the element itself.
    EXPECT_EQ(m_maker.made, 0);
    HtmlElement* br = p->FindFirstOfType(HE_BR);
    ASSERT_NE(br, nullptr);
    // A refusal is not remembered: each call asks the maker again, so two calls make two requests.
    EXPECT_EQ(br->MakeScriptObject(*document->GetData(), m_maker), nullptr);
    EXPECT_EQ(br->MakeScriptObject(*document->GetData(), m_maker), nullptr);
    EXPECT_EQ(m_maker.made, 2);
}

}  // namespace
