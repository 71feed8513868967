// url/loading/HtmlTokenizerHooks.h
// The seam through which content sniffing cuts data into HTML tokens with the document tokenizer.
#pragma once

// Implemented by the document layer over its tokenizer. Without an installed one, sniffing
// uses a small scanner of its own that knows the element names of the tag table.
class HtmlTokenizerHooks {
public:
    virtual ~HtmlTokenizerHooks();
    // The next token of the span from position to end, read as complete data (no more data
    // follows, not preformatted) with room for ten attributes: 128 a text run, 256-357 a
    // known start tag, 358 any other tag, comment or declaration, a start code + 1024 for an
    // end tag, -1 at the end. The position moves past the token.
    virtual int GetNextToken(const char*& position, const char* end) = 0;

    // Installed by app/'s CreateGlobals (tests install fakes); null uninstalls.
    static void Install(HtmlTokenizerHooks* hooks);
    // The installed implementation, or null when none is.
    static HtmlTokenizerHooks* Installed();
};
