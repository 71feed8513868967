// windows/documents/LayoutWatch.h
// What a developer tool follows of an HTML document's formatting: each layout run's status, and the budget runs take.
#pragma once

// Given to a frames document, which hands it to the HTML document it makes; the giver keeps
// ownership and outlives both. Without one the document keeps its own budgets and tells no one.
class LayoutWatch {
public:
    virtual ~LayoutWatch();
    // The work budget of every run (0: no limit); -1 keeps the document's own budgets.
    virtual int GetBudget() const { return -1; }
    // One layout run of a format step ended with the status (a LAYOUT_ value).
    virtual void LayoutRan(int status) = 0;
};
