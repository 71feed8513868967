// dom/scheduler/EventTable.h
// The 26 rows of the event table: handler property name, whether the event bubbles, whether it can be cancelled.
#pragma once

struct EventRow {
    const char* name;  // the handler property, "on" and the event's type
    bool bubbles;
    bool cancelable;
};

enum EventKind : int {
    kEventClick = 7,
    kEventMouseDown = 8,
    kEventMouseUp = 9,
    kEventMouseOver = 10,
    kEventMouseMove = 11,
    kEventMouseOut = 12,
    kEventKeyPress = 13,
    kEventKeyDown = 14,
    kEventKeyUp = 15,
    kEventLoad = 16,
    kEventUnload = 17,
    kEventCount = 26,
};

// The row of the kind, or null outside 0-25.
const EventRow* GetEventRow(int kind);
// The kind of a handler property name ("onclick") or of a type ("click"), -1 when none.
int EventKindOfName(const char* name);
int EventKindOfType(const char* type);
// The row of a handler attribute's code, -1 when the attribute is no handler of the table.
int EventKindOfHandlerAttribute(int attributeCode);
