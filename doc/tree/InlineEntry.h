// doc/tree/InlineEntry.h
// One inline resource of a document: the element and the kinds of resource it refers to.
#pragma once

class HtmlElement;

enum InlineKind : int {
    INLINE_IMAGE = 1,  // BODY/TH/TD background, IMG/INPUT SRC, OBJECT DATA
    INLINE_DYNSRC = 2,
    INLINE_BGSOUND = 4,
    INLINE_USEMAP = 8,
    INLINE_ICONSRC = 16,
    INLINE_EMBED = 32,
    INLINE_LINK_SRC = 64,
    INLINE_STYLE_LINK = 128,
    INLINE_IFRAME = 256,
};

struct InlineEntry {
    HtmlElement* element = nullptr;
    int kind = 0;
};
