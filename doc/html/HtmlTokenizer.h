// doc/html/HtmlTokenizer.h
// Cuts a span of 8-bit document text into text runs, tags and comments, resumable at any byte.
#pragma once

#include <cstdint>

struct PendingToken;
struct TokenAttribute;

// Token codes besides the element types of HtmlNames.h.
constexpr int kTokenNone = -1;    // span used up, or an incomplete construct waits for data
constexpr int kTokenText = 128;   // a text run
constexpr int kTokenOther = 358;  // unknown tag, comment, declaration or processing instruction

// Incomplete comments and tags wait for more data only while they span at most this many
// bytes from their '<'; text runs of at most kTextRunWait bytes wait for the byte after them.
constexpr int kMaxTagWait = 32000;
constexpr int kTextRunWait = 1000;

// The next token of the span position..end. position moves past what was read; on -1 it
// stays (the caller keeps the tail and calls again with more data). tokenStart and
// tokenLength give a text run, or the attribute text of a tag (null and 0 for 358).
// attributes has room for maxAttributes entries; at most maxAttributes - 1 are kept and the
// entry after them gets code 0.
int GetNextToken(PendingToken& pending, const char*& position, const char*& tokenStart, int32_t& tokenLength,
                 TokenAttribute* attributes, int maxAttributes, const char* end, bool moreData, bool preformatted);

// Stores a token that the next GetNextToken, ScanPlainText or matching SkipToEndTag returns.
void PushBackToken(PendingToken& pending, int code, const char* start, int32_t length);

// Scans one attribute into entry: 1 when one was read and more may follow, 0 at the closing
// '>' or at the end of the span. The second pass (firstPass false) ends quoted values at '>'.
int GetNextAttribute(const char*& position, const char* end, TokenAttribute& entry, bool firstPass);

// Moves the cut of a long text run back before a partial character reference: 1 when it
// moved the cut (or reached the run's start), 0 when the cut stays.
int BackUpBeforeEntity(const char* runStart, const char*& cut);

// PLAINTEXT content: everything to the end as one run once more than 1000 bytes are there
// or the data is complete; 128 or -1.
int ScanPlainText(PendingToken& pending, const char*& position, const char*& textStart, int32_t& textLength,
                  const char* end, bool moreData);

// Raw text up to the end tag endTagCode (type + 1024), skipping comments: endTagCode when
// the end tag was read, else -1 with the text found so far in textStart/textLength.
int SkipToEndTag(PendingToken& pending, int endTagCode, const char*& position, const char*& textStart,
                 int32_t& textLength, const char* end, bool moreData);
