// url/registry/UrlAnchor.cpp
// One fragment of an address: its name, the Urls holding it and when it was last visited.
#include "url/registry/UrlAnchor.h"

#include "core/text/StringRoutines.h"
#include "url/recordfiles/RecordField.h"
#include "url/registry/CacheIndexTags.h"
#include "url/registry/UrlRegistry.h"

// Holds a fragment's name and visit time, and moves both to and from the record files. The count
// starts at 0, so whoever makes an anchor must add the first reference.
UrlAnchor* UrlAnchor::s_empty = nullptr;

UrlAnchor::UrlAnchor(const char* name) : m_name(StrDupAlways(name))
{
}

UrlAnchor::UrlAnchor(RecordField& field)
{
    char* name = field.GetChildText(kTagAnchorName);
    // The copy turns a missing name into "", since a null name belongs to the shared empty anchor.
    m_name = StrDupAlways(name);
    delete[] name;
    m_visited = static_cast<time_t>(field.GetChildU32(kTagAnchorVisited));
}

UrlAnchor::~UrlAnchor()
{
    delete[] m_name;
}

UrlAnchor* UrlAnchor::Empty()
{
    if (!s_empty)
        s_empty = new UrlAnchor();
    return s_empty;
}

void UrlAnchor::FreeEmpty()
{
    if (s_empty && s_empty->m_refCount <= 0) {
        delete s_empty;
        // Reset so that a later call of Empty makes a new anchor instead of returning the deleted
        // one.
        s_empty = nullptr;
    }
}

void UrlAnchor::SetVisited(bool visited)
{
    m_visited = visited ? std::time(nullptr) : 0;
}

bool UrlAnchor::IsVisited()
{
    return UrlRegistry::VisitStillCounts(m_visited);
}

bool UrlAnchor::WriteRecord(RecordField& parent) const
{
    RecordField child(kTagAnchor);
    child.SetFormat(parent.GetFormat());
    // The chain stops at the first failure, so the parent does not receive a child that lacks a
    // field.
    return child.AddTextField(nullptr, kTagAnchorName, m_name ? m_name : "") &&
        child.AddU32Field(nullptr, kTagAnchorVisited, static_cast<uint32_t>(m_visited), false) &&
        parent.AddField(child);
}
