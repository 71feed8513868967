// doc/css/CssSelector.cpp
// Conditions and simple selectors, made in the memory in effect.
#include "doc/css/CssSelector.h"

#include "doc/css/CssMemory.h"
#include "doc/css/CssNameFilter.h"

#include <cstring>
#include <new>

CssCondition::CssCondition(int kind, int value, const char* text, int length)
    : m_value(static_cast<uint16_t>(value)),
      m_kind(static_cast<uint16_t>(kind))
{
    // Null text leaves length and hash at 0, and the matcher then rejects an id or class condition
    // outright. A negative length counts as 0.
    if (text)
        SetText(CssCopyText(text, length > 0 ? static_cast<size_t>(length) : 0));
}

void CssCondition::SetText(char* text)
{
    m_text = text;
    // Stops at the first NUL, so for an attribute condition length and hash cover the name alone,
    // and AttributeValue finds the value at TextLength() + 1.
    const size_t length = std::strlen(text);
    m_length = static_cast<uint32_t>(length);
    m_hash = CssNameHash(text, length);
}

CssCondition* CssCondition::Make(int kind, int value, const char* text, int length)
{
    return new (CssAllocate(sizeof(CssCondition))) CssCondition(kind, value, text, length);
}

CssCondition* CssCondition::CssAttrCondition(int kind, const char* name, int nameLength, const char* value,
                                             int valueLength)
{
    auto* c = new (CssAllocate(sizeof(CssCondition))) CssCondition();
    c->m_kind = static_cast<uint16_t>(kind);
    // In an XML sheet, value 1 makes the matcher look the attribute up by name instead of by
    // numeric code.
    c->m_value = 1;
    const size_t n = static_cast<size_t>(nameLength > 0 ? nameLength : 0);
    const size_t v = static_cast<size_t>(valueLength > 0 ? valueLength : 0);
    // Name "lang" and value "en" take 4 + 1 + 2 + 1 = 8 bytes, with the value starting at offset
    // 5.
    char* text = static_cast<char*>(CssAllocate(n + 1 + v + 1));
    if (n)
        std::memcpy(text, name, n);
    text[n] = '\0';
    if (v)
        std::memcpy(text + n + 1, value, v);
    // The matcher runs strlen on the value, so it needs its own NUL even when empty.
    text[n + 1 + v] = '\0';
    c->SetText(text);
    return c;
}

CssSimpleSelector* CssSimpleSelector::Make(int type, int namespaceIndex)
{
    return new (CssAllocate(sizeof(CssSimpleSelector))) CssSimpleSelector(type, namespaceIndex);
}

void CssSimpleSelector::SetElementName(const char* text, int length)
{
    m_name = CssCopyText(text, length > 0 ? static_cast<size_t>(length) : 0);
}

void CssSimpleSelector::AddCondition(int kind, int value, const char* text, int length)
{
    AppendCondition(CssCondition::Make(kind, value, text, length));
}

// Adds to both counters without resetting them, so the caller sets their starting values and can
// total several steps.
void CssSimpleSelector::CountConditions(int& ids, int& others) const
{
    for (auto* c = static_cast<CssCondition*>(m_conditions.First()); c; c = c->Next()) {
        if (c->Kind() == CSS_CONDITION_ID)
            ++ids;
        else
            ++others;
    }
}
