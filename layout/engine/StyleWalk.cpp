// layout/engine/StyleWalk.cpp
// The record walk over a parsed page that style dumps and benchmarks share.
#include "layout/engine/StyleWalk.h"

#include "core/containers/LinkedList.h"
#include "doc/document/LogicalDocument.h"
#include "doc/tree/HtmlElement.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/style/LayoutHost.h"

// Walks the element tree depth first without recursion, keeping a record for each open element on
// a local stack whose last entry is the current parent. enter pushes a record, computes its style
// and hands it to visit; leave pops it again, so the two calls must stay paired. A root with
// children A and B gives enter root, enter A, leave A, enter B, leave B, leave root. A document
// without a root visits nothing.
void WalkComputedStyles(const LogicalDocument& document, HTMLayoutInfo& info,
                        const std::function<void(HTMLayoutElm& record)>& visit)
{
    const HtmlElement* root = document.GetRoot();
    if (!root)
        return;
    LinkedList stack;
    LayoutHost* host = info.document;

    // Opens the record of an element; false when its children are not walked.
    auto enter = [&](const HtmlElement* e) -> bool {
        if (e->IsText()) {
            if (host && !e->IsWhitespaceText())
                host->SetFirstLinePending(false);
            // No record was pushed for text, which is why leave returns early for it too.
            return false;
        }
        auto* parent = static_cast<HTMLayoutElm*>(stack.Last());
        HTMLayoutElm* r = HTMLayoutElm::New();
        r->element = e;
        if (parent) {
            r->stateFlags = parent->stateFlags & ~HTMLayoutElm::kHasAfterRules;
        } else {
            r->displayOverride = 49;
            r->style.colour = info.documentTextColour == -1 ? 0 : info.documentTextColour;
            if (info.documentTextColour != -1)
                r->stateFlags |= HTMLayoutElm::kLinkColour;
        }
        r->AppendTo(&stack);
        r->ComputeStyle(info, nullptr);
        r->ApplyFont(info);
        r->atomic = r->IsAtomic(info) ? 1 : 0;
        visit(*r);
        return r->style.display != 1;
    };
    auto leave = [&](const HtmlElement* e) {
        if (e->IsText())
            return;
        auto* r = static_cast<HTMLayoutElm*>(stack.Last());
        // Read before Release, since the record must not be used once it is handed back.
        const bool block = r->IsBlockLevel();
        r->Unlink();
        HTMLayoutElm::Release(r);
        // The child's ApplyFont may have replaced the font, so the parent's is set again before a
        // next child is entered.
        if (auto* parent = static_cast<HTMLayoutElm*>(stack.Last()))
            parent->ApplyFont(info);
        if (block && host)
            host->SetFirstLinePending(false);
    };

    const HtmlElement* e = root;
    bool descend = enter(e);
    while (e) {
        if (descend && e->FirstChildElement()) {
            e = e->FirstChildElement();
            descend = enter(e);
            continue;
        }
        for (;;) {
            leave(e);
            // Tested before the sibling step, so the walk ends at the root and never strays to
            // nodes beside it.
            if (e == root) {
                e = nullptr;
                break;
            }
            if (const HtmlElement* next = e->NextSiblingElement()) {
                e = next;
                descend = enter(e);
                break;
            }
            e = e->ParentElement();
        }
    }
}
