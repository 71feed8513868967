// windows/documents/LinkFocusKeys.cpp
// What the view's Tab, Shift+Tab and Return do with the links of the shown page.
#include "windows/documents/LinkFocusKeys.h"

#include "doc/html/HtmlNames.h"
#include "windows/documents/Document.h"
#include "windows/documents/HtmlDocument.h"
#include "windows/manager/DocumentManager.h"

#include <algorithm>

namespace {

// The scroll that brings [low, high) into a view of that size at position, moving least.
int ScrollToShow(int position, int size, int low, int high)
{
    // A range as large as the view, or larger, is shown from its low edge. Otherwise only the side
    // that sticks out is brought in: with position 100 and size 200, [290, 320) gives 120, while
    // [110, 150) leaves 100.
    if (high - low >= size || low < position)
        return low;
    if (high > position + size)
        return high - size;
    return position;
}

}  // namespace

Document* LinkFocusKeys::KeyDocument(DocumentManager* manager)
{
    Document* document = manager ? manager->GetCurrentDoc() : nullptr;
    // Framesets can nest, so the search goes down through active frames to a page that is no
    // frameset. A frameset without an active manager gives null, and so does one that names this
    // same manager, which would otherwise recurse without end.
    if (document && document->IsFrameset()) {
        DocumentManager* active = document->GetActiveDocManager();
        document = active && active != manager ? KeyDocument(active) : nullptr;
    }
    return document;
}

bool LinkFocusKeys::MoveFocus(DocumentManager* manager, bool forward)
{
    Document* document = KeyDocument(manager);
    int rectangle[4] = {0, 0, 0, 0};
    if (!document || !document->MoveLinkFocus(HE_A, HE_A, forward, rectangle))
        return false;
    // The link's rectangle (document units) comes into view.
    const int x = ScrollToShow(document->GetXScroll(), document->GetWidth(), rectangle[0] - 1, rectangle[2] + 1);
    const int y = ScrollToShow(document->GetYScroll(), document->GetHeight(), rectangle[1] - 1, rectangle[3] + 1);
    // The one-unit margin can ask for position -1 when a link touches the page's edge, hence the
    // clamp to 0. A link already in view causes no scroll.
    if (x != document->GetXScroll())
        document->SetXScroll(std::max(0, x), true, false);
    if (y != document->GetYScroll())
        document->SetYScroll(std::max(0, y), true, false);
    return true;
}

bool LinkFocusKeys::FollowFocused(DocumentManager* manager)
{
    Document* document = KeyDocument(manager);
    if (!document)
        return false;
    const char* target = nullptr;
    const Url url = document->GetFocusedLinkURL(&target);
    if (url.IsEmpty())
        return false;
    // KeyDocument gives null for a null manager, so manager is not null here.
    manager->ResetRefreshChain();
    document->HandleLinkEvent(url, &target, Document::kOnClick, false, false);
    return true;
}

HtmlElement* LinkFocusKeys::FocusedElement(DocumentManager* manager)
{
    Document* document = KeyDocument(manager);
    HtmlDocument* html = document ? document->GetHtmlDocument() : nullptr;
    return html ? html->GetFocusedLinkElement() : nullptr;
}
