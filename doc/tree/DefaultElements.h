// doc/tree/DefaultElements.h
// The eight elements outside every document that the layout puts anonymous levels over.
#pragma once

class HtmlElement;
class LogicalDocument;

// TABLE, TR, TD, P and four SPANs, made with no parent, no siblings and no attributes, in a
// document of their own (from the heap, never from a page's pool): pages come and go while
// their layouts point at these. The program makes them at start-up and deletes them at
// shutdown; tools and tests get them made on first use.
class DefaultElements {
public:
    enum Index {
        Table = 0,
        TableRow,
        TableCell,
        Paragraph,
        FirstSpan,  // four SPANs from here
        Count = FirstSpan + 4
    };

    // Makes the elements unless they exist.
    static void Create();
    // Deletes them; nothing may keep their pointers past this.
    static void Destroy();
    static bool Exist();
    // The element at that index (made first when none exist), null for an index out of range.
    static const HtmlElement* Get(int index);
    // The n-th SPAN (0..3).
    static const HtmlElement* Span(int n) { return Get(FirstSpan + n); }
};
