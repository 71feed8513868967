// windows/documents/FramesDocumentEvents.cpp
// The frames document as the place element events happen: pointer calls passed to the HTML page, the posted event queue, link events.
#include "windows/documents/FramesDocument.h"

#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "doc/tree/HtmlElement.h"
#include "windows/documents/ElementEventWatch.h"
#include "layout/images/UrlImageCache.h"
#include "windows/documents/HtmlDocument.h"
#include "windows/seams/ScriptEnvironmentFactory.h"

namespace {

// Shared by every FramesDocument and null until SetEventWatch is called. RunElementEvents tells it
// about an event after taking it off the queue and before any script handler or default action
// sees it.
ElementEventWatch* g_eventWatch = nullptr;
// One numbering for every document's events, so that a message of a document that went never
// runs the events of another made at the same address.
uint64_t g_eventSequence = 0;

}  // namespace

ElementEventWatch::~ElementEventWatch() = default;

// Replaces the watch for all documents at once; null turns the reports off. Only the bare pointer
// is kept, so a watch has to be unset here before it is destroyed.
void FramesDocument::SetEventWatch(ElementEventWatch* watch)
{
    g_eventWatch = watch;
}

// A page alone is not enough: once a frame tree exists the call is not passed on, and the answer
// is 1, the same as without a page. The pointer, selection and search calls below use the same
// test, each with its own neutral answer.
int FramesDocument::HandleMouseEvent(int eventCode, int x, int y, bool pressed, bool shift, bool control)
{
    return m_html && !m_frames ? m_html->HandleMouseEvent(eventCode, x, y, pressed, shift, control) : 1;
}

void FramesDocument::TrackPointer(int x, int y)
{
    if (m_html && !m_frames)
        m_html->TrackPointer(x, y);
}

void FramesDocument::StartSelection(int x, int y)
{
    if (m_html && !m_frames)
        m_html->StartSelection(x, y);
}

void FramesDocument::ExtendSelection(int x, int y)
{
    if (m_html && !m_frames)
        m_html->ExtendSelection(x, y);
}

void FramesDocument::ClearSelection()
{
    if (m_html && !m_frames)
        m_html->ClearSelection();
}

void FramesDocument::SelectAll()
{
    if (m_html && !m_frames)
        m_html->SelectAll();
}

int FramesDocument::GetSelectedTextLength()
{
    return m_html && !m_frames ? m_html->GetSelectedTextLength() : 0;
}

int FramesDocument::GetSelectedText(char* buffer, int size)
{
    if (m_html && !m_frames)
        return m_html->GetSelectedText(buffer, size);
    // Without a page of its own, or with a frame tree, the base class answers instead of a fixed
    // value.
    return Document::GetSelectedText(buffer, size);
}

bool FramesDocument::FindText(const char* text, int length, bool forward, bool matchCase, bool wholeWord, bool again,
                              int* x0, int* y0, int* x1, int* y1)
{
    // When the test on the page fails, the result is false and the four coordinates are not
    // written, so a caller may read them only after true.
    return m_html && !m_frames && m_html->FindText(text, length, forward, matchCase, wholeWord, again, x0, y0, x1, y1);
}

Url FramesDocument::GetLinkAtPoint(int x, int y, const char** target, int* frameId)
{
    if (m_html && !m_frames)
        return m_html->GetLinkAtPoint(x, y, target, frameId);
    return Document::GetLinkAtPoint(x, y, target, frameId);
}

int FramesDocument::GetImageMapArea(int x, int y, int* points, int* count, int* shape)
{
    return m_html && !m_frames ? m_html->GetImageMapArea(x, y, points, count, shape) : 0;
}

HtmlElement* FramesDocument::GetElementAt(int x, int y)
{
    return m_html && !m_frames ? m_html->GetElementAt(x, y) : nullptr;
}

HtmlElement* FramesDocument::GetElementAtPoint(int x, int y)
{
    return m_html && !m_frames ? m_html->GetElementAtPoint(x, y) : nullptr;
}

int FramesDocument::MoveLinkFocus(int lowestType, int highestType, bool forward, int* rectangle)
{
    return m_html && !m_frames ? m_html->MoveLinkFocus(lowestType, highestType, forward, rectangle) : 0;
}

Url FramesDocument::GetFocusedLinkURL(const char** target)
{
    if (m_html && !m_frames)
        return m_html->GetFocusedLinkURL(target);
    return Document::GetFocusedLinkURL(target);
}

void FramesDocument::QueueEventHandler(int eventCode, const ElementEvent& event)
{
    PostElementEvent(eventCode, event);
}

// Works on a copy because the caller's event is const. The target is always replaced by the
// element, while a source that is already set is kept, so an event that began at another element
// still names it.
void FramesDocument::HandleElementEvent(int event, HtmlElement* element, const ElementEvent& from)
{
    ElementEvent queued = from;
    queued.target = element;
    if (!queued.source)
        queued.source = element;
    PostElementEvent(event, queued);
}

// Nothing runs here: the event is stored and a message posted, and RunElementEvents does the work
// when HandleCallback receives it. Without a message handler or a target, or in a print copy, the
// event is dropped silently.
void FramesDocument::PostElementEvent(int code, const ElementEvent& event)
{
    MessageHandler* handler = GetMessageHandler();
    if (!handler || !event.target || m_printCopy)
        return;
    const uint64_t sequence = ++g_eventSequence;
    m_events.push_back({code, event, sequence});
    // One registration serves all waiting events; it stays until RunElementEvents finds the queue
    // empty or DropElementEvents removes it.
    if (!handler->HasCallback(this, MSG_ELEMENT_EVENT, Par(this)))
        handler->SetCallback(this, MSG_ELEMENT_EVENT, Par(this));
    // The message carries the event's number, not the event. With 7, 8 and 9 queued, the message
    // for 8 runs 7 and 8 and leaves 9 to its own message.
    PostMessage(handler, MSG_ELEMENT_EVENT, Par(this), static_cast<quintptr>(sequence));
}

// Messages about events and image layout are taken only if the first parameter names this
// document; with another value they pass through the switch to the base class, like any message
// not listed here.
void FramesDocument::HandleCallback(uint16_t msg, quintptr par1, quintptr par2)
{
    if (msg == MSG_ELEMENT_EVENT && par1 == Par(this)) {
        RunElementEvents(static_cast<uint64_t>(par2));
        return;
    }
    if (msg == MSG_IMAGES_ARRIVED && par1 == Par(this)) {
        RunImageLayout();
        return;
    }
    switch (msg) {
    case MSG_URL_LOAD_STATUS:
        HandleInlineStatus(par1, par2);
        return;
    case MSG_URL_MOVED:
        HandleInlineMoved(par1, par2);
        return;
    case MSG_INLINE_MULTIPART_RELOAD:
        // A new part of an inline image: the next decode starts from it.
        if (FindInline(par1))
            if (UrlImageCache* cache = UrlImageCache::Current())
                cache->ResetImage(reinterpret_cast<UrlRecord*>(par1), true);
        return;
    default:
        break;
    }
    Document::HandleCallback(msg, par1, par2);
}

void FramesDocument::RunElementEvents(uint64_t upTo)
{
    // An event's default action may queue more; those come with their own messages. A lost
    // message (the registration was renewed meanwhile) is made up by the next one.
    while (!m_events.empty() && m_events.front().sequence <= upTo) {
        // Copied and removed before it runs, since a default action can append to the queue or
        // have it cleared, which would leave a reference to the front entry dangling.
        const QueuedEvent queued = m_events.front();
        m_events.pop_front();
        HtmlElement* element = queued.event.target;
        if (g_eventWatch)
            g_eventWatch->ElementEventRuns(this, queued.code, element);
        // The script host runs the handlers as a task that ends in the default action; without
        // one the default action follows at once.
        const ElementEvent& e = queued.event;
        // The source is passed only where it differs from the target, otherwise null. If the host
        // answers false, the default action below runs at once.
        if (m_environment && ScriptHost() &&
            ScriptHost()->SendElementEvent(m_environment.get(), queued.code, e.source != e.target ? e.source : nullptr,
                                           e.target, e.target, e.target, e.documentX, e.documentY, e.x, e.y,
                                           e.modifier1 != 0, e.modifier2 != 0))
            continue;
        element->PerformDefaultAction(queued.code, this, e.source, e.target, e.x, e.y, e.documentX, e.documentY,
                                      e.modifier1, e.modifier2);
    }
    // Events queued while the loop ran have numbers above upTo and are still waiting, so the
    // registration must stay for them. If 5 was the limit and its action queued 6, the queue is
    // not empty here.
    if (m_events.empty())
        if (MessageHandler* handler = GetMessageHandler())
            handler->RemoveCallback(this, MSG_ELEMENT_EVENT, Par(this));
}

// Lets go of the element pointers held by the script host, the queue and the mouse-down state, so
// that none of them is used after the elements are gone. An older message that still arrives does
// no harm, because events queued later have higher numbers.
void FramesDocument::DropElementEvents()
{
    if (m_environment && ScriptHost())
        ScriptHost()->DropElements(m_environment.get());
    m_events.clear();
    m_mouseDownElement = nullptr;
    if (MessageHandler* handler = GetMessageHandler())
        handler->RemoveCallback(this, MSG_ELEMENT_EVENT, Par(this));
}

void FramesDocument::HandleLinkEvent(const Url& url, const char* target, int event, int modifier1, int modifier2)
{
    if (url.IsEmpty())
        return;
    // The base class takes the address of the name pointer; with a local one, a change to it does
    // not reach the caller.
    const char* name = target;
    Document::HandleLinkEvent(url, &name, event, modifier1 != 0, modifier2 != 0);
}

// Follows the address as a click would, with no target name and neither modifier set. An empty
// address does nothing.
void FramesDocument::OpenURLInTarget(const Url& url)
{
    if (url.IsEmpty())
        return;
    const char* name = nullptr;
    Document::HandleLinkEvent(url, &name, kOnClick, false, false);
}
