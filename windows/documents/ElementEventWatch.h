// windows/documents/ElementEventWatch.h
// What a developer tool or test follows of a page's element events: each event a frames document runs.
#pragma once

class FramesDocument;
class HtmlElement;

// Installed with FramesDocument::SetEventWatch; the installer keeps it and removes it before
// it goes. Told just before the event's handler and default action run.
class ElementEventWatch {
public:
    virtual ~ElementEventWatch();
    virtual void ElementEventRuns(FramesDocument* document, int eventCode, HtmlElement* element) = 0;
};
