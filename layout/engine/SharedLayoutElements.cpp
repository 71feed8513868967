// layout/engine/SharedLayoutElements.cpp
// The elements every document's layout shares for its anonymous levels: the pseudo elements and the generated text.
#include "layout/engine/SharedLayoutElements.h"

#include "core/memory/CurrentPoolScope.h"
#include "doc/document/LogicalDocument.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/engine/HTMLayoutInfo.h"

const PseudoElements& SharedPseudoElements()
{
    static const PseudoElements elements = [] {
        // The elements belong to a document of their own that is never freed: pages come and
        // go while their layouts point at these. Nothing may come from a page's pool.
        const CurrentPoolScope heap(nullptr);
        static LogicalDocument* const owner = new LogicalDocument;
        LogicalDocumentData& data = *owner->GetData();
        PseudoElements made;
        made.firstLine = HtmlElement::ConstructFromToken(data, HE_P, nullptr, true);
        made.firstLetter = HtmlElement::ConstructFromToken(data, HE_SPAN, nullptr, true);
        made.before = HtmlElement::ConstructFromToken(data, HE_SPAN, nullptr, true);
        made.after = HtmlElement::ConstructFromToken(data, HE_SPAN, nullptr, true);
        made.generatedText = HtmlElement::ConstructFromToken(data, HE_SPAN, nullptr, true);
        return made;
    }();
    return elements;
}
