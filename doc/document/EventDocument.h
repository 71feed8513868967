// doc/document/EventDocument.h
// What an element's default action asks of the document the event happens in.
#pragma once

#include <string>

class HtmlElement;
class Url;

// The event as the document reports it: where it comes from, the element it happened on,
// its positions (element and document) and the two modifier flags.
struct ElementEvent {
    HtmlElement* source = nullptr;
    HtmlElement* target = nullptr;
    int x = 0;
    int y = 0;
    int documentX = 0;
    int documentY = 0;
    int modifier1 = 0;
    int modifier2 = 0;
};

// The frames document derives from this and hands itself to HtmlElement::PerformDefaultAction
// (tests hand recorders).
class EventDocument {
public:
    // Event codes of the default actions.
    enum EventCode : int {
        kClick = 7,
        kMouseDown = 8,
        kMouseUp = 9,
        kMouseOver = 10,
        kChange = 21,
        kSubmit = 22,
        kReset = 23,
    };

    virtual ~EventDocument();

    // The document's address.
    virtual const Url& GetDocumentUrl() = 0;
    // Clicks and submissions follow the address into the target (null: the document's own
    // frame), a mouse over shows it; an empty address with a mouse over only updates the
    // pointer.
    virtual void HandleLinkEvent(const Url& url, const char* target, int event, int modifier1, int modifier2) = 0;
    // Runs the element's script handler for the event as a script task.
    virtual void HandleElementEvent(int event, HtmlElement* element, const ElementEvent& from) = 0;
    // Resets the controls of the form of that number to their first values.
    virtual void ResetForm(int formNumber) = 0;
    // The submission address of the form (its query, POST data, mailto: or javascript:),
    // from the document's address (the moved-to one for a redirected document).
    virtual Url SubmitForm(const Url& documentUrl, HtmlElement* submitter, HtmlElement* form, int x, int y) = 0;
    // The document's window becomes the window of the pending submission.
    virtual void SetSubmitWindow() = 0;
    // The current value text of the element's form control (for a selection list its
    // selected indices, comma-separated); false when it has none.
    virtual bool GetFormValueText(HtmlElement* element, std::string& text) = 0;
    // Opens the address in the document's window.
    virtual void OpenURLInTarget(const Url& url) = 0;
    // The text of the last click on a server-side image map.
    virtual void SetIsmapClickText(const std::string& text) = 0;
    // The element a mouse button went down on (null: none).
    virtual HtmlElement* GetMouseDownElement() = 0;
    virtual void SetMouseDownElement(HtmlElement* element) = 0;
};

// The TARGET of the nearest BASE at or before the element in document order, or null.
const char* GetBaseTarget(const HtmlElement* element);
