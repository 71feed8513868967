// doc/tree/DefaultElements.cpp
// The eight elements outside every document that the layout puts anonymous levels over.
#include "doc/tree/DefaultElements.h"

#include "core/memory/CurrentPoolScope.h"
#include "doc/document/LogicalDocument.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"

namespace {

struct Made {
    LogicalDocument* owner = nullptr;
    const HtmlElement* elements[DefaultElements::Count] = {};
};

Made g_made;

}  // namespace

void DefaultElements::Create()
{
    if (g_made.owner)
        return;
    // Nothing may come from a page's pool: the elements outlive every page.
    const CurrentPoolScope heap(nullptr);
    g_made.owner = new LogicalDocument;
    LogicalDocumentData& data = *g_made.owner->GetData();
    static constexpr int kTypes[Count] = {HE_TABLE, HE_TR, HE_TD, HE_P, HE_SPAN, HE_SPAN, HE_SPAN, HE_SPAN};
    for (int i = 0; i < Count; ++i)
        g_made.elements[i] = HtmlElement::ConstructFromToken(data, kTypes[i], nullptr, true);
}

void DefaultElements::Destroy()
{
    // The elements live in their document's memory and go with it.
    delete g_made.owner;
    g_made = Made();
}

bool DefaultElements::Exist()
{
    return g_made.owner != nullptr;
}

const HtmlElement* DefaultElements::Get(int index)
{
    if (index < 0 || index >= Count)
        return nullptr;
    Create();
    return g_made.elements[index];
}
