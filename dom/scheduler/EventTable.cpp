// dom/scheduler/EventTable.cpp
// The 26 rows of the event table: handler property name, whether the event bubbles, whether it can be cancelled.
#include "dom/scheduler/EventTable.h"

#include "doc/html/HtmlNames.h"

#include <cstring>

namespace {

// Maps between event kinds, handler names, event types and attribute codes. A kind is a position
// in this table, so the order of the rows is fixed by the EventKind constants and by the numbers
// in EventKindOfHandlerAttribute: row 7 is "onclick" and kEventClick is 7. Moving or inserting a
// row means changing both. The lookups compare names exactly, case included, and answer -1 when
// nothing matches, which GetEventRow in turn answers with null.
const EventRow kRows[kEventCount] = {
    {"onresize", true, false},    {"onscroll", true, false},        {"onfocusin", false, false},
    {"onfocusout", false, false}, {"ongainselection", true, false}, {"onloseselection", true, false},
    {"onactivate", true, true},   {"onclick", true, true},          {"onmousedown", true, true},
    {"onmouseup", true, true},    {"onmouseover", true, true},      {"onmousemove", true, false},
    {"onmouseout", true, true},   {"onkeypress", true, true},       {"onkeydown", true, true},
    {"onkeyup", true, true},      {"onload", false, false},         {"onunload", false, false},
    {"onabort", true, false},     {"onerror", true, false},         {"onselect", true, false},
    {"onchange", true, false},    {"onsubmit", true, true},         {"onreset", true, false},
    {"onfocus", false, false},    {"onblur", false, false},
};

}  // namespace

const EventRow* GetEventRow(int kind)
{
    return kind >= 0 && kind < kEventCount ? &kRows[kind] : nullptr;
}

int EventKindOfName(const char* name)
{
    // The null test sits in the loop condition, so a null name falls through to -1.
    for (int kind = 0; name && kind < kEventCount; ++kind)
        if (std::strcmp(kRows[kind].name, name) == 0)
            return kind;
    return -1;
}

int EventKindOfType(const char* type)
{
    // Skips the "on" of the row's name, so "click" is compared with the tail of "onclick"; this
    // relies on every row starting with these two letters.
    for (int kind = 0; type && kind < kEventCount; ++kind)
        if (std::strcmp(kRows[kind].name + 2, type) == 0)
            return kind;
    return -1;
}

// Translates attribute codes to row positions: ATTR_ONLOAD gives 16, whose row names the property
// "onload". ElementObject skips an attribute that gets -1.
int EventKindOfHandlerAttribute(int code)
{
    switch (code) {
    case ATTR_ONCLICK:
        return 7;
    case ATTR_ONMOUSEDOWN:
        return 8;
    case ATTR_ONMOUSEUP:
        return 9;
    case ATTR_ONMOUSEOVER:
        return 10;
    case ATTR_ONMOUSEMOVE:
        return 11;
    case ATTR_ONMOUSEOUT:
        return 12;
    case ATTR_ONKEYPRESS:
        return 13;
    case ATTR_ONKEYDOWN:
        return 14;
    case ATTR_ONKEYUP:
        return 15;
    case ATTR_ONLOAD:
        return 16;
    case ATTR_ONERROR:
        return 19;
    case ATTR_ONCHANGE:
        return 21;
    case ATTR_ONSUBMIT:
        return 22;
    case ATTR_ONFOCUS:
        return 24;
    case ATTR_ONBLUR:
        return 25;
    default:
        return -1;
    }
}
