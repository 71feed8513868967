// doc/html/HtmlTokenizer.cpp
// The HTML tokenizer: text runs, tags with their attributes, comments and raw-text content.
#include "doc/html/HtmlTokenizer.h"

#include "doc/html/HtmlNames.h"
#include "doc/html/PendingToken.h"
#include "doc/html/TokenAttribute.h"
#include "doc/text/AsciiClasses.h"

#include <cstring>

namespace {

// Cuts HTML text into tokens without copying it: token and attribute pointers refer to the
// caller's span. GetNextToken takes a text run up to a '<' that starts markup, or else a comment
// or a tag, whose attributes GetNextAttribute scans one at a time. ScanPlainText and SkipToEndTag
// serve content in which ordinary tags do not count. What must last between calls is in the
// caller's PendingToken and in position.
const char* SkipSpace(const char* p, const char* end)
{
    while (p < end && IsAsciiSpace(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

const char* FindByte(const char* p, const char* end, char c)
{
    if (p >= end)
        return nullptr;
    return static_cast<const char*>(std::memchr(p, c, static_cast<size_t>(end - p)));
}

bool StartsMarkup(unsigned char c)
{
    return c == '?' || c == '!' || c == '/' || IsAsciiAlpha(c);
}

int32_t SpanLength(const char* from, const char* to)
{
    return static_cast<int32_t>(to - from);
}

// The end of a comment from `from`: two hyphens not followed by a third, optional white
// space, then '>'. Returns the '>' when found. Otherwise null, with *stop at the place
// where the span ran out before the search could decide.
const char* FindCommentEnd(const char* from, const char* end, const char** stop)
{
    const char* c = from;
    for (;;) {
        const char* h = FindByte(c, end, '-');
        if (!h) {
            *stop = end - from >= 2 ? end - 2 : from;
            return nullptr;
        }
        if (h + 1 >= end) {
            *stop = h;
            return nullptr;
        }
        if (h[1] != '-') {
            c = h + 1;
            continue;
        }
        if (h + 2 >= end) {
            *stop = h;
            return nullptr;
        }
        // Moving on by one hyphen lets the last two of a longer row close the comment: with three
        // hyphens before the '>', the search passes the first and matches the other two.
        if (h[2] == '-') {
            c = h + 1;
            continue;
        }
        const char* w = SkipSpace(h + 2, end);
        if (w >= end) {
            *stop = h;
            return nullptr;
        }
        if (*w == '>')
            return w;
        c = h + 2;
    }
}

bool TagNameIs(int type, const char* name, int length)
{
    const char* tableName = GetTagName(type);
    if (!tableName || static_cast<int>(std::strlen(tableName)) != length)
        return false;
    return GetTagCode(name, length) == type;
}

}  // namespace

// There is one slot, so a second push replaces the first. Only the pointer is kept: the text must
// stay in place until the token is taken.
void PushBackToken(PendingToken& pending, int code, const char* start, int32_t length)
{
    pending.code = code;
    pending.start = start;
    pending.length = length;
    pending.valid = 1;
}

// An attribute cut off by the span's end gives 0 with position at end, even if entry already holds
// a code. GetNextToken tells this from a closing '>' by comparing position with end.
int GetNextAttribute(const char*& position, const char* end, TokenAttribute& entry, bool firstPass)
{
    const char* p = SkipSpace(position, end);
    entry.code = 0;
    entry.value = nullptr;
    entry.valueLength = 0;
    entry.name = p;
    entry.nameLength = 0;
    if (p >= end) {
        position = end;
        return 0;
    }
    const char* name = p;
    // A '/' does not end a name: in a BR tag closed by "/>" it is read as an attribute name of its
    // own.
    while (p < end && *p != '=' && *p != '>' && !IsAsciiSpace(static_cast<unsigned char>(*p)))
        ++p;
    if (p >= end) {
        position = end;
        return 0;
    }
    const int nameLength = SpanLength(name, p);
    entry.code = GetAttrCode(name, nameLength);
    entry.nameLength = nameLength;
    p = SkipSpace(p, end);
    if (p >= end) {
        position = end;
        return 0;
    }
    if (*p != '=') {
        position = p;
        return nameLength == 0 && *p == '>' ? 0 : 1;
    }
    p = SkipSpace(p + 1, end);
    if (p >= end) {
        position = end;
        return 0;
    }
    char quote = 0;
    if (*p == '"' || *p == '\'')
        quote = *p++;
    const char* value = p;
    // In the first pass a="x>y" has the value x>y; in the second it is x, and position stays at
    // the '>'.
    if (quote && firstPass) {
        p = FindByte(p, end, quote);
        if (!p)
            p = end;
    } else if (quote) {
        while (p < end && *p != quote && *p != '>')
            ++p;
    } else {
        while (p < end && *p != '>' && !IsAsciiSpace(static_cast<unsigned char>(*p)))
            ++p;
    }
    if (p >= end) {
        position = end;
        return 0;
    }
    entry.value = value;
    entry.valueLength = SpanLength(value, p);
    if (quote && *p == quote)
        ++p;
    position = p;
    return nameLength == 0 && p < end && *p == '>' ? 0 : 1;
}

// Looks at most six bytes back. For a run ending in "x &nbs" it meets the '&' at the fourth byte
// and moves the cut there; a ';' or space met first leaves the cut alone.
int BackUpBeforeEntity(const char* runStart, const char*& cut)
{
    // The byte at the cut is the '<' that stopped the run (or the end of the span), never
    // part of a reference, so the look starts one byte before it.
    for (int back = 1; back <= 6; ++back) {
        const char* p = cut - back;
        if (p < runStart) {
            cut = runStart;
            return 1;
        }
        if (*p == '&') {
            cut = p;
            return 1;
        }
        if (*p == ';' || *p == ' ')
            return 0;
    }
    return 0;
}

int GetNextToken(PendingToken& pending, const char*& position, const char*& tokenStart, int32_t& tokenLength,
                 TokenAttribute* attributes, int maxAttributes, const char* end, bool moreData, bool preformatted)
{
    if (pending.valid) {
        pending.valid = 0;
        tokenStart = pending.start;
        tokenLength = pending.length;
        return pending.code;
    }
    if (position >= end)
        return kTokenNone;

    // Text scan: up to a '<' that starts markup, or a '<' that is the span's last byte.
    const char* start = position;
    const char* stop = start;
    for (;;) {
        stop = FindByte(stop, end, '<');
        if (!stop) {
            stop = end;
            break;
        }
        if (stop + 1 == end || StartsMarkup(static_cast<unsigned char>(stop[1])))
            break;
        ++stop;
    }
    if (stop > start) {
        const char* cut = stop;
        const bool longRun = stop - start > kTextRunWait;
        // A run of up to 1000 bytes waits if it reaches the span's end or if only a '<' follows
        // it, as the next piece may continue the text.
        if (!longRun && stop >= end - 1 && moreData)
            return kTokenNone;
        // The call moves cut as part of the test: the token then ends before the '&', and the next
        // call starts with it.
        if (longRun && moreData && BackUpBeforeEntity(start, cut) && cut == start)
            return kTokenNone;
        int32_t length = SpanLength(start, cut);
        // One line break right before an end tag is passed over but left out of the token: abc CR
        // LF gives abc. A run that was only the line break comes out with length 0.
        if (!preformatted && end - cut >= 2 && cut[0] == '<' && cut[1] == '/' && length > 0) {
            if (start[length - 1] == '\n') {
                --length;
                if (length > 0 && start[length - 1] == '\r')
                    --length;
            } else if (start[length - 1] == '\r') {
                --length;
            }
        }
        tokenStart = start;
        tokenLength = length;
        position = cut;
        return kTokenText;
    }

    // Markup at the '<'.
    const char* lt = start;
    const char* q = SkipSpace(lt + 1, end);
    bool endTag = false;
    if (q < end && *q == '/') {
        endTag = true;
        ++q;
    }
    const char* name = q;
    while (q < end && IsAsciiAlnum(static_cast<unsigned char>(*q)))
        ++q;
    const int nameLength = SpanLength(name, q);
    TokenAttribute scratch;
    if (maxAttributes < 1) {
        attributes = &scratch;
        maxAttributes = 1;
    }
    const int maxKept = maxAttributes - 1;

    if (nameLength == 0 && end - q >= 3 && q[0] == '!' && q[1] == '-' && q[2] == '-') {
        const char* stopAt = nullptr;
        const char* gt = FindCommentEnd(q + 3, end, &stopAt);
        if (!gt) {
            if (moreData && end - lt <= kMaxTagWait)
                return kTokenNone;
            // The comment did not close in time, so it ends at the first '>' after the '!', and
            // what follows is tokenized as usual. Without a '>' the rest of the span is text.
            gt = FindByte(q + 1, end, '>');
            if (!gt) {
                tokenStart = lt;
                tokenLength = SpanLength(lt, end);
                position = end;
                return kTokenText;
            }
        }
        attributes[0].code = 0;
        tokenStart = nullptr;
        tokenLength = 0;
        position = gt + 1;
        return kTokenOther;
    }

    // First pass: quoted values end only at their quote.
    const char* a = q;
    int kept = 0;
    for (;;) {
        // Attributes past the limit go into scratch, so the scan still reaches the '>'. One with
        // code 0 would end the list early, so its slot is used again.
        TokenAttribute& entry = kept < maxKept ? attributes[kept] : scratch;
        const int more = GetNextAttribute(a, end, entry, true);
        if (more && entry.code != 0 && kept < maxKept)
            ++kept;
        if (!more)
            break;
    }
    attributes[kept].code = 0;
    if (a >= end) {
        if (moreData && end - lt <= kMaxTagWait)
            return kTokenNone;
        // Second pass: the data is complete (or the tag too long), so a '>' ends a quoted
        // value too.
        a = q;
        // For a tag with b="c>d at the end of the data, the first pass runs to the end; this one
        // gives b the value c and leaves d as text.
        kept = 0;
        while (kept < maxKept) {
            TokenAttribute& entry = attributes[kept];
            const int more = GetNextAttribute(a, end, entry, false);
            if (more && entry.code != 0)
                ++kept;
            if (!more)
                break;
        }
        attributes[kept].code = 0;
        if (a >= end) {
            tokenStart = lt;
            tokenLength = SpanLength(lt, end);
            position = end;
            return kTokenText;
        }
        // The second pass has no scratch entry and stops when the slots are full, which can be
        // short of the '>'. The part read so far then goes out as text and the scan resumes after
        // it.
        if (*a != '>') {
            if (moreData && a - lt <= kMaxTagWait)
                return kTokenNone;
            tokenStart = lt;
            tokenLength = SpanLength(lt, a);
            position = a;
            return kTokenText;
        }
    }

    const char* gt = a;
    int type = kTokenOther;
    const unsigned char afterName = static_cast<unsigned char>(*q);
    // A name followed directly by another byte keeps the type 358, so b:x is not taken for b.
    if (afterName == '>' || afterName == '/' || IsAsciiSpace(afterName))
        type = GetTagCode(name, nameLength);

    const char* next = gt + 1;
    if (!preformatted) {
        // One line break after such a start tag is dropped. The wait below comes before position
        // is changed, so the whole tag is scanned again with more data.
        const bool skipsLineBreak = !endTag && !IsEmptyElementType(type);
        // The byte after the '>' decides; after a CR the one after that, so that a CR LF cut
        // between two pieces of data is skipped whole as in one piece.
        if (moreData && (end - gt < 2 || (skipsLineBreak && end - gt < 3 && gt[1] == '\r')))
            return kTokenNone;
        if (skipsLineBreak) {
            if (next < end && *next == '\r')
                ++next;
            if (next < end && *next == '\n')
                ++next;
        }
    }
    position = next;
    if (type == kTokenOther) {
        tokenStart = nullptr;
        tokenLength = 0;
    } else {
        tokenStart = q;
        tokenLength = SpanLength(q, gt);
    }
    return endTag ? type + kEndTagOffset : type;
}

int ScanPlainText(PendingToken& pending, const char*& position, const char*& textStart, int32_t& textLength,
                  const char* end, bool moreData)
{
    if (pending.valid) {
        pending.valid = 0;
        textStart = pending.start;
        textLength = pending.length;
        return pending.code;
    }
    // With more data to come, a span of 1000 bytes waits and one of 1001 is returned at once.
    if (position < end && (end - position > kTextRunWait || !moreData)) {
        textStart = position;
        textLength = SpanLength(position, end);
        position = end;
        return kTokenText;
    }
    return kTokenNone;
}

// Text is measured from the position this call was given, and position can move even when -1 is
// returned. A caller that wants the whole text must keep its own start and clear inComment before
// a rescan.
int SkipToEndTag(PendingToken& pending, int endTagCode, const char*& position, const char*& textStart,
                 int32_t& textLength, const char* end, bool moreData)
{
    if (pending.valid) {
        // The slot is emptied even if the code does not match: that token is dropped and the scan
        // starts at position.
        pending.valid = 0;
        if (pending.code == endTagCode) {
            textStart = pending.start;
            textLength = pending.length;
            return endTagCode;
        }
    }
    textStart = position;
    textLength = 0;
    if (position >= end)
        return kTokenNone;
    const int type = endTagCode - kEndTagOffset;
    const char* p = position;
    while (p < end) {
        const char* lt = nullptr;
        if (!pending.inComment)
            lt = FindByte(p, end, '<');
        if (pending.inComment || (lt && end - lt >= 4 && std::memcmp(lt, "<!--", 4) == 0)) {
            const char* from = pending.inComment ? p : lt + 4;
            const char* stopAt = nullptr;
            const char* gt = FindCommentEnd(from, end, &stopAt);
            if (gt) {
                pending.inComment = 0;
                p = gt + 1;
                continue;
            }
            if (moreData) {
                textLength = SpanLength(textStart, stopAt);
                position = stopAt;
                pending.inComment = 1;
                return kTokenNone;
            }
            // The data is complete and the comment never closes: it is text after all.
            p = pending.inComment ? from : lt + 1;
            // With the flag left at 1 the loop would look for the same comment end forever. Once
            // it is cleared, an end tag inside the unclosed comment counts, and the comment's
            // opening is part of the text before it.
            pending.inComment = 0;
            continue;
        }
        pending.inComment = 0;
        textLength = SpanLength(textStart, lt ? lt : end);
        if (!lt || lt + 1 >= end || SkipSpace(lt + 1, end) >= end)
            return kTokenNone;
        const char* q = SkipSpace(lt + 1, end);
        const bool isEnd = *q == '/';
        if (isEnd)
            ++q;
        if (!isEnd) {
            p = q + 1;
            position = p;
            continue;
        }
        const char* name = q;
        while (q < end && IsAsciiAlnum(static_cast<unsigned char>(*q)))
            ++q;
        const char* r = q;
        while (r < end && *r != '>' && *r != '<')
            ++r;
        // With at most 23 bytes from the name to the end, the candidate is held back from the
        // text; a longer one counts as text up to the end.
        if (r >= end) {
            // The span ends inside a candidate end tag: examine it again with more data.
            const char* back = end - name <= 23 ? name - 2 : end;
            if (back < textStart)
                back = textStart;
            position = back;
            textLength = SpanLength(textStart, back);
            return kTokenNone;
        }
        // This '<' may open the real end tag: if "</scr" stands directly before the end tag of
        // SCRIPT, it is text and the tag after it is still found.
        if (*r == '<') {
            p = r;
            continue;
        }
        position = r + 1;
        if (TagNameIs(type, name, SpanLength(name, q)))
            return endTagCode;
        // Another element's end tag is part of the text, so the scan goes on behind its '>'.
        p = r + 1;
    }
    textLength = SpanLength(textStart, end);
    return kTokenNone;
}
