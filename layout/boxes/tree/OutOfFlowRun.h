// layout/boxes/tree/OutOfFlowRun.h
// The nearest child in the flow at or before a box, with the last run of out-of-flow children walked remembered, so rows of thousands of floats are passed at once.
#pragma once

class LayoutBox;

// The nearest of the parent's children at or before `from` that is in the flow (with
// `closed`: in the flow and closed); null when there is none. The run of out-of-flow children
// walked last is remembered while the sibling links stay as they were, and the next walk that
// reaches its start jumps over it.
LayoutBox* InFlowChildAtOrBefore(const LayoutBox* parent, LayoutBox* from, bool closed);

// Drops the remembered run when it involves `box` (every run with null). A box that is
// deleted, or whose out-of-flow mark changes after it was placed, calls it.
void ForgetOutOfFlowRun(const LayoutBox* box);
