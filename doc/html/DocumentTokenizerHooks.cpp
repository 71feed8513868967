// doc/html/DocumentTokenizerHooks.cpp
// Content sniffing's HTML tokens, cut by the document tokenizer.
#include "doc/html/DocumentTokenizerHooks.h"

#include "doc/html/HtmlTokenizer.h"
#include "doc/html/PendingToken.h"
#include "doc/html/TokenAttribute.h"

// Hands sniffing one token at a time through the document tokenizer. Push-back state and
// attributes live only for the call, so the caller keeps just the moved position and the token
// code.
int DocumentTokenizerHooks::GetNextToken(const char*& position, const char* end)
{
    constexpr int kAttributes = 10;
    PendingToken pending;
    TokenAttribute attributes[kAttributes];
    const char* start = nullptr;
    int32_t length = 0;
    return ::GetNextToken(pending, position, start, length, attributes, kAttributes, end, false, false);
}
