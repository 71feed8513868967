// doc/css/CssQuoteDecls.h
// The two shared "content" declarations, an open quote and a close quote, that a Q element generates.
#pragma once

class CssDecl;

// One value array of two entries (the keywords "open-quote" and "close-quote") and one
// declaration of the property "content" over each entry, kept from the heap outside every
// document. The program makes them at start-up and deletes them at shutdown; tools and tests
// get them made on first use.
class CssQuoteDecls {
public:
    static void Create();
    static void Destroy();
    static bool Exist();
    // The open or close quote declaration (made first when none exist).
    static const CssDecl* Get(bool open);
};
