// doc/css/CssElementNames.cpp
// Reading an element's id and class words, and its ancestors' names, for the rule filters.
#include "doc/css/CssElementNames.h"

#include "doc/attr/AttrValue.h"
#include "doc/html/HtmlNames.h"
#include "doc/text/AsciiClasses.h"
#include "doc/tree/HtmlAttr.h"
#include "doc/tree/HtmlElement.h"

#include <cstring>

namespace {

// Each white-space separated word of a class value, as the class condition splits it.
template <typename Visit>
void ForEachClassWord(const char* value, Visit visit)
{
    const char* p = value;
    for (;;) {
        while (*p && IsAsciiSpace(static_cast<unsigned char>(*p)))
            ++p;
        if (!*p)
            return;
        const char* start = p;
        while (*p && !IsAsciiSpace(static_cast<unsigned char>(*p)))
            ++p;
        visit(CssNameHash(start, static_cast<size_t>(p - start)));
    }
}

// The element's ID and CLASS texts in one pass over its attributes, as GetStringAttr finds
// them: the first entry of each code, when it holds a string.
void IdAndClass(const HtmlElement& e, const char*& id, const char*& value)
{
    id = nullptr;
    value = nullptr;
    if (e.IsText())
        return;
    bool idSeen = false;
    bool classSeen = false;
    for (int i = 0; i < e.AttrCount() && !(idSeen && classSeen); ++i) {
        const HtmlAttr& a = e.AttrAt(i);
        if (a.code == ATTR_ID && !idSeen) {
            idSeen = true;
            if (a.Type() == ATTR_TYPE_STRING)
                id = reinterpret_cast<const char*>(a.value);
        } else if (a.code == ATTR_CLASS && !classSeen) {
            classSeen = true;
            if (a.Type() == ATTR_TYPE_STRING)
                value = reinterpret_cast<const char*>(a.value);
        }
    }
}

}  // namespace

void CssElementNames::AddNamesOf(const HtmlElement& e, CssNameFilter& filter)
{
    filter.Add(CssNameKind::Type, static_cast<uint32_t>(e.Type()));
    // An HTML step matches the root wrapper too.
    if (e.Type() == HE_DOC_ROOT)
        filter.Add(CssNameKind::Type, HE_HTML);
    const char* id;
    const char* value;
    IdAndClass(e, id, value);
    if (id)
        filter.Add(CssNameKind::Id, CssNameHash(id, std::strlen(id)));
    if (value)
        ForEachClassWord(value, [&](uint32_t hash) { filter.Add(CssNameKind::Class, hash); });
}

CssElementNames::CssElementNames(const HtmlElement& element)
    : m_element(element),
      m_nextAncestor(element.ParentElement())
{
    if (!m_nextAncestor)
        AddNamesOf(element, m_ancestors);
    const char* id;
    const char* value;
    IdAndClass(element, id, value);
    if (id) {
        m_hasId = true;
        m_idHash = CssNameHash(id, std::strlen(id));
        m_keys |= CssSubjectBit(CssNameKind::Id, m_idHash);
    }
    if (value) {
        ForEachClassWord(value, [&](uint32_t hash) {
            m_keys |= CssSubjectBit(CssNameKind::Class, hash);
            if (m_classCount < kMaxClasses)
                m_classHashes[m_classCount++] = hash;
            else
                m_classesCut = true;
        });
    }
}

bool CssElementNames::ReadAncestorsFor(const CssNameFilter& needs) const
{
    while (!m_ancestors.Covers(needs)) {
        if (!m_nextAncestor)
            return false;
        AddNamesOf(*m_nextAncestor, m_ancestors);
        m_nextAncestor = m_nextAncestor->ParentElement();
    }
    return true;
}

void CssElementNames::SetAncestors(const CssNameFilter& ancestors)
{
    m_ancestors = ancestors;
    m_nextAncestor = nullptr;
}
