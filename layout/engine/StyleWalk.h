// layout/engine/StyleWalk.h
// Walks a parsed page with layout records the way the layout driver opens and closes elements.
#pragma once

#include <functional>

class HTMLayoutElm;
class LogicalDocument;
struct HTMLayoutInfo;

// Depth first, text skipped: a record per open element with its parent's state flags but
// the "after" mark, ComputeStyle and ApplyFont on entry, the parent's font applied again on
// return, no children of display none; the first-line mark is cleared at the first text that
// is not blank and on leaving a block-level element. The root's record is the driver's first
// level: display block, the document's text colour or black. visit sees each record right
// after its font is applied; records go back to the memory manager on return.
void WalkComputedStyles(const LogicalDocument& document, HTMLayoutInfo& info,
                        const std::function<void(HTMLayoutElm& record)>& visit);
