// windows/documents/LinkFocusKeys.h
// What the view's Tab, Shift+Tab and Return do with the links of the shown page.
#pragma once

class Document;
class DocumentManager;
class HtmlElement;

// The keys act on the manager's current page (for a frameset, on its active frame's page).
// Tab moves the link focus from A to A and scrolls the link into view; Return follows the
// focused link as a click does, posted, so that no navigation runs inside the caller.
class LinkFocusKeys {
public:
    // The page the keys act on (null: none).
    static Document* KeyDocument(DocumentManager* manager);
    // True when a link got the focus; false when the page has none (Tab then goes on to the
    // next widget).
    static bool MoveFocus(DocumentManager* manager, bool forward);
    // True when there was a focused link to follow.
    static bool FollowFocused(DocumentManager* manager);
    // The focused link's element (null: none).
    static HtmlElement* FocusedElement(DocumentManager* manager);
};
