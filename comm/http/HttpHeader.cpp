// comm/http/HttpHeader.cpp
// One field of an HTTP header block: name and value pointing into the block's text.
#include "comm/http/HttpHeader.h"

#include "comm/http/HttpHeaderList.h"
#include "core/text/ParameterList.h"

#include <cstring>

namespace {

// Cuts one field out of a writable header block by writing zero bytes over its colon and its final
// line break, so name and value point into the caller's text and last only as long as it does.
// Parse returns where the next field begins, which lets a caller walk the block field by field.
// CopyTo is the way to an entry that no longer depends on that text.
bool IsBreak(char c)
{
    return c == '\r' || c == '\n';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

char* SkipToBreak(char* p)
{
    while (*p && !IsBreak(*p))
        ++p;
    return p;
}

}  // namespace

HttpHeader::HttpHeader() = default;
HttpHeader::~HttpHeader() = default;

char* HttpHeader::Parse(char* text)
{
    m_parameters.reset();
    m_name = nullptr;
    m_value = nullptr;
    if (!text || !*text)
        return nullptr;

    // Empty lines, and continuation lines that continue no field, come before the field.
    char* p = text;
    for (;;) {
        if (IsBreak(*p)) {
            ++p;
            if (!*p)
                return nullptr;
            continue;
        }
        if (IsBlank(*p)) {
            p = SkipToBreak(p);
            if (!*p)
                return nullptr;
            continue;
        }
        break;
    }

    char* field = p;
    char* end = nullptr;
    for (;;) {
        p = SkipToBreak(p);
        if (!*p)
            return nullptr;  // no line break after the field: no next field
        // Marks the break after the latest line and moves on while the next line starts with a
        // blank: in "A: x\r\n y\r\nB: z\r\n" the second mark, after y, stays and the value is
        // "x\r\n y".
        end = p;
        while (IsBreak(*p))
            ++p;
        if (!IsBlank(*p))
            break;  // a folded line continues the field otherwise
    }
    *end = '\0';

    // A line without a colon becomes a name with a null value.
    m_name = field;
    if (char* colon = std::strchr(field, ':')) {
        *colon = '\0';
        char* value = colon + 1;
        while (IsBlank(*value) || IsBreak(*value))
            ++value;
        m_value = *value ? value : nullptr;
    }
    return p;
}

ParameterList* HttpHeader::GetParameters(const char* const* table, int count, unsigned flags)
{
    m_parameters.reset();
    if (!m_value)
        return nullptr;
    m_parameters = std::make_unique<ParameterList>(table, count);
    m_parameters->Parse(m_value, flags & ~(ParameterList::TakeText | ParameterList::BorrowText));
    return m_parameters.get();
}

void HttpHeader::CopyTo(HttpHeaderList* list) const
{
    if (!list)
        return;
    auto* copy = new HttpHeader;
    const char* tableName = m_name ? list->Lookup(m_name) : nullptr;
    // A name from the table needs no room. Otherwise name and value share one buffer, each with
    // its zero byte: "X-A" and "12" take 4 + 3 = 7 bytes.
    const size_t nameLength = m_name && !tableName ? std::strlen(m_name) + 1 : 0;
    const size_t valueLength = m_value ? std::strlen(m_value) + 1 : 0;
    if (nameLength + valueLength)
        copy->m_ownText = std::make_unique<char[]>(nameLength + valueLength);
    char* out = copy->m_ownText.get();
    if (tableName) {
        copy->m_name = tableName;
    } else if (m_name) {
        std::memcpy(out, m_name, nameLength);
        copy->m_name = out;
        out += nameLength;
    }
    if (m_value) {
        std::memcpy(out, m_value, valueLength);
        copy->m_value = out;
    }
    copy->AppendTo(list);
}
