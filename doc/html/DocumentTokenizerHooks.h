// doc/html/DocumentTokenizerHooks.h
// Content sniffing's HTML tokens, cut by the document tokenizer.
#pragma once

#include "url/loading/HtmlTokenizerHooks.h"

// Each call reads one token of complete data with its own push-back state, so sniffing never
// shares a document's pending token.
class DocumentTokenizerHooks : public HtmlTokenizerHooks {
public:
    int GetNextToken(const char*& position, const char* end) override;
};
