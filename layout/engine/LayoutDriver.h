// layout/engine/LayoutDriver.h
// The resumable walk that turns a document's element tree into layout boxes a budget at a time.
#pragma once

class HtmlElement;
class LinkedList;
class LogicalDocument;
class RepaintArea;
struct HTMLayoutInfo;

// What a layout run answers, and the layout state a document keeps.
enum LayoutStatus {
    LAYOUT_NO_DOCUMENT = 0,
    LAYOUT_COMPLETE = 3,
    LAYOUT_STOPPED = 4,
    LAYOUT_WAIT_FOR_PARSER = 5,
    LAYOUT_BUDGET_USED = 6,
    LAYOUT_WAIT_FOR_STYLES = 7,
    LAYOUT_STOPPED_AT_FRAME = 8
};

// One run over the document's layout stack (HTMLayoutElm records, the root's first), which
// lives between runs and is empty again when the tree is laid out. The first run makes the
// root box (info.rootBox); with an empty stack and a root box the layout is finished and the
// answer is LAYOUT_COMPLETE at once. A budget of 0 means no limit; otherwise at most budget + 1 levels
// are finished. Every level and its float list go back to the memory manager when finished.
// Boxes that move or resize report to `area` (may be null) during the run.
int LayOutElements(LogicalDocument& document, LinkedList& stack, HTMLayoutInfo& info, RepaintArea* area, int budget);

// Hands every level of an abandoned stack back (the boxes stay with the root box).
void ReleaseLayoutStack(LinkedList& stack);

// True when the document's state is complete, or the walk has reached the element or a
// later one.
bool HasLaidOut(const LinkedList& stack, int state, const HtmlElement* element);
