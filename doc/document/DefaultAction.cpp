// doc/document/DefaultAction.cpp
// The default action of an element when an event reaches it: links, server-side image maps, form submission and reset, list picks, clicks.
#include "doc/document/EventDocument.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "url/names/UrlParts.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

// Carries out what an event means for the element it reached. PerformDefaultAction climbs from
// that element towards the root with a case for each type that has a default action: a case that
// returns ends the climb, one that breaks passes the event on to the parent. Following addresses,
// running scripts and form work are left to the EventDocument passed in. Mouse down and up meet at
// the root, where a matching pair is raised as a click.
EventDocument::~EventDocument() = default;

// Prev() steps back in document order, so the closest BASE wins. The search ends at that BASE
// whatever its GetTarget gives; an earlier one is not tried.
const char* GetBaseTarget(const HtmlElement* element)
{
    for (const TreeNode* node = element; node; node = node->Prev()) {
        const auto* e = static_cast<const HtmlElement*>(node);
        if (e->Type() == HE_BASE)
            return e->GetTarget();
    }
    return nullptr;
}

namespace {

const char* TargetOf(const HtmlElement* element)
{
    const char* target = element->GetTarget();
    // An empty TARGET counts as none and falls back to the BASE, whose answer may be null.
    return target && *target ? target : GetBaseTarget(element);
}

bool IsLinkEvent(int event)
{
    return event == EventDocument::kClick || event == EventDocument::kMouseOver;
}

// The OPTION child of the list with that index among its OPTION children, or null.
HtmlElement* NthOption(HtmlElement* select, long index)
{
    long seen = 0;
    for (TreeNode* node = select->FirstChild(); node; node = node->NextSibling()) {
        auto* option = static_cast<HtmlElement*>(node);
        // The && keeps seen from moving on for other children: with index 1 and the children
        // OPTION, text, OPTION, the second OPTION is returned.
        if (option->Type() == HE_OPTION && seen++ == index)
            return option;
    }
    return nullptr;
}

// A redirected document submits from the address it moved to.
Url SubmitFrom(EventDocument* document)
{
    const Url& own = document->GetDocumentUrl();
    // An address without a record cannot have moved. A document that did not move keeps its own
    // Url rather than one rebuilt from the record.
    UrlRecord* last = own.GetRep() ? own.GetRep()->FollowMovedTo(true) : nullptr;
    return last && last != own.GetRep() ? Url(last) : own;
}

bool IsWmlNamed(const HtmlElement* element, const char* name)
{
    const char* own = element->Type() == HE_ANY ? element->GetXmlElementName() : nullptr;
    if (!own)
        return false;
    for (; *own && *name; ++own, ++name)
        if (std::tolower(static_cast<unsigned char>(*own)) != std::tolower(static_cast<unsigned char>(*name)))
            return false;
    // Both names must end together, so that go does not match goto.
    return !*own && !*name;
}

// The go child of a WML anchor, or null.
HtmlElement* WmlGoTask(HtmlElement* anchor)
{
    if (!IsWmlNamed(anchor, "anchor"))
        return nullptr;
    // Only direct children are looked at, and the first go wins.
    for (TreeNode* node = anchor->FirstChild(); node; node = node->NextSibling())
        if (IsWmlNamed(static_cast<HtmlElement*>(node), "go"))
            return static_cast<HtmlElement*>(node);
    return nullptr;
}

}  // namespace

void HtmlElement::PerformDefaultAction(int event, EventDocument* document, HtmlElement* source, HtmlElement* target,
                                       int x, int y, int documentX, int documentY, int modifier1, int modifier2)
{
    const ElementEvent from {source, target, x, y, documentX, documentY, modifier1, modifier2};
    for (HtmlElement* element = this; element; element = element->ParentElement()) {
        switch (element->Type()) {
        case HE_A: {
            if (!IsLinkEvent(event))
                break;
            // A click after the point where the anchor stopped is no click on it.
            if (element->HasFlag(kEndedEarly)) {
                // What lies behind the end marker is still below the anchor in the tree but no
                // longer part of the link. The event ends here and does not reach the ancestors.
                HtmlElement* marker = element->FindEndMarker(HE_A, 0);
                if (marker && target && marker->Precedes(target))
                    return;
            }
            const Url* href = element->GetAnchorHRef();
            if (!href || href->IsEmpty())
                break;
            document->HandleLinkEvent(*href, TargetOf(element), event, modifier1, modifier2);
            return;
        }
        case HE_AREA: {
            const Url* href = element->GetAreaHRef();
            if (!IsLinkEvent(event) || !href || href->IsEmpty())
                break;
            document->HandleLinkEvent(*href, TargetOf(element), event, modifier1, modifier2);
            return;
        }
        case HE_IMG: {
            // Without ISMAP or an anchor around it the image has no action of its own, and the
            // event climbs on to whatever encloses it.
            HtmlElement* anchor = element->HasAttr(ATTR_ISMAP) ? element->GetEnclosingAnchor() : nullptr;
            // Only clicks and mouse-overs: a mouse down or up goes on to the root, where the
            // two make a click.
            if (!anchor || !IsLinkEvent(event))
                break;
            const Url* href = anchor->GetAnchorHRef();
            if (href && !href->IsEmpty()) {
                // The click point goes after the address, whatever its length.
                const std::string name = href->GetRep()->Name(URL_NAME_FULL);
                // The first call only measures. The string gets one byte more for the terminating
                // NUL, which is cut off again afterwards. A click at 10, 5 appends ?10,5.
                const int n = std::snprintf(nullptr, 0, "%s?%d,%d", name.c_str(), x, y);
                std::string text(static_cast<size_t>(n) + 1, '\0');
                std::snprintf(text.data(), text.size(), "%s?%d,%d", name.c_str(), x, y);
                text.resize(static_cast<size_t>(n));
                UrlRegistry* registry = UrlRegistry::Current();
                const Url click =
                    registry ? registry->MakeUrl(nullptr, text.c_str(), href->GetAnchorName(), false) : Url();
                document->SetIsmapClickText(text);
                document->HandleLinkEvent(click, TargetOf(anchor), event, modifier1, modifier2);
            }
            // The image uses up the event even when the anchor has no address; climbing on would
            // let the anchor follow its plain address as well.
            return;
        }
        case HE_INPUT: {
            HtmlElement* form = element->GetFormElement();
            if (!form)
                break;
            const int type = element->GetInputType();
            // Nothing is reset or submitted here: the event is raised on the form, and the FORM
            // case below acts on kReset and kSubmit.
            if (event == EventDocument::kClick && type == 5) {
                document->HandleElementEvent(EventDocument::kReset, form, from);
            } else if (event == EventDocument::kClick && (type == 4 || type == 7)) {
                document->SetSubmitWindow();
                document->HandleElementEvent(EventDocument::kSubmit, form, from);
            } else if (event == EventDocument::kMouseOver) {
                document->HandleLinkEvent(Url(), nullptr, EventDocument::kMouseOver, modifier1, modifier2);
            }
            break;
        }
        case HE_SELECT: {
            std::string value;
            if (event != EventDocument::kChange || !document->GetFormValueText(element, value))
                break;
            char* end = nullptr;
            // With several picks, such as 2,5, strtol stops at the comma and the first index
            // counts. Text that starts with no number leaves end at its beginning, and nothing is
            // opened.
            const long index = std::strtol(value.c_str(), &end, 10);
            if (end == value.c_str() || index < 0)
                break;
            HtmlElement* option = NthOption(element, index);
            const Url* pick = option ? option->GetUrlAttr(ATTR_ONPICK) : nullptr;
            if (pick && !pick->IsEmpty())
                document->OpenURLInTarget(*pick);
            break;
        }
        case HE_FORM:
        case HE_ISINDEX:
            if (event == EventDocument::kSubmit) {
                // This Url hides the event of the same name for the rest of the block.
                const Url from = SubmitFrom(document);
                // The activated button comes as the event's source; the form itself names none.
                HtmlElement* submitter = source && source != element ? source : nullptr;
                const Url submission = document->SubmitForm(from, submitter, element, x, y);
                document->SetSubmitWindow();
                document->HandleLinkEvent(submission, TargetOf(element), EventDocument::kSubmit, modifier1, modifier2);
                return;
            }
            if (event == EventDocument::kReset) {
                document->ResetForm(element->GetFormNr());
                return;
            }
            break;
        case HE_ANY: {
            // A WML anchor runs its go task: the submission of the go's postfields.
            HtmlElement* go = event == EventDocument::kClick ? WmlGoTask(element) : nullptr;
            if (!go)
                break;
            // The go element is passed both as submitter and as form, with -1, -1 in place of a
            // click position.
            const Url submission = document->SubmitForm(SubmitFrom(document), go, go, -1, -1);
            document->HandleLinkEvent(submission, nullptr, EventDocument::kSubmit, modifier1, modifier2);
            return;
        }
        default:
            break;
        }
        if (!element->ParentElement()) {
            // At the root: a mouse down and up on the same element make a click.
            if (event == EventDocument::kMouseDown) {
                document->SetMouseDownElement(target);
            } else if (event == EventDocument::kMouseUp) {
                HtmlElement* down = document->GetMouseDownElement();
                // Forgotten whether or not the elements match, so a press gives at most one click
                // and a release over another element uses it up too.
                document->SetMouseDownElement(nullptr);
                if (down && down == target) {
                    ElementEvent click = from;
                    click.target = target;
                    document->HandleElementEvent(EventDocument::kClick, target, click);
                }
            }
            return;
        }
    }
}
