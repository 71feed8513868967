// url/registry/Url.cpp
// The value handle of an address: a shared URL record and one of its fragments, both counted.
#include "url/registry/Url.h"

#include "url/registry/UrlAnchor.h"
#include "url/registry/UrlRecord.h"

#include <cstdarg>

Url::Url() : m_rep(UrlRecord::Empty()), m_rel(UrlAnchor::Empty())
{
    m_rep->AddRef();
    m_rel->AddRef();
}

Url::Url(UrlRecord* record, const char* anchorName) : m_rep(record ? record : UrlRecord::Empty())
{
    m_rep->AddRef();
    if (anchorName) {
        m_rel = m_rep->FindOrAddAnchor(anchorName);
    } else {
        m_rel = UrlAnchor::Empty();
        m_rel->AddRef();
    }
}

Url::Url(const Url& other, const char* anchorName) : Url(other.m_rep, anchorName)
{
}

Url::Url(const char* name, const char* anchorName, bool resolve)
{
    auto* record = new UrlRecord(name, resolve);  // its first reference is this Url's
    m_rep = record;
    if (anchorName) {
        m_rel = record->FindOrAddAnchor(anchorName);
    } else {
        m_rel = UrlAnchor::Empty();
        m_rel->AddRef();
    }
}

Url::Url(const Url& other) : m_rep(other.m_rep), m_rel(other.m_rel)
{
    AddRef();
}

Url& Url::operator=(const Url& other)
{
    // Counting the new pair first keeps it alive when it shares a part with the old one.
    UrlRecord* oldRep = m_rep;
    UrlAnchor* oldRel = m_rel;
    other.m_rep->AddRef();
    other.m_rel->AddRef();
    m_rep = other.m_rep;
    m_rel = other.m_rel;
    if (oldRel->DropRef() <= 0 && !UrlAnchor::IsEmpty(oldRel) && !oldRel->IsVisited())
        oldRep->RemoveAnchor(oldRel);
    // As when a Url ends: a record that only its table still holds, with nothing worth
    // keeping, goes now rather than lingering in the table.
    DropRecord(oldRep);
    return *this;
}

Url::~Url()
{
    ReleaseAnchor();
    DropRecord(m_rep);
}

void Url::DropRecord(UrlRecord* record)
{
    if (UrlRecord::IsEmptyRecord(record)) {
        record->DropRef();
        return;
    }
    const int count = record->DropRef();
    if (count == 0) {
        delete record;
    } else if (count == 1 && record->IsFiled() && !record->GetLoadState() && !record->IsVisited() &&
               record->AnchorCount() == 0) {
        // Only the table still holds a record that has nothing worth keeping.
        record->DropRef();
        delete record;
    }
}

void Url::AddRef()
{
    m_rep->AddRef();
    m_rel->AddRef();
}

void Url::ReleaseAnchor()
{
    UrlAnchor* anchor = m_rel;
    if (anchor->DropRef() <= 0 && !UrlAnchor::IsEmpty(anchor) && !anchor->IsVisited())
        m_rep->RemoveAnchor(anchor);
}

void Url::Release()
{
    ReleaseAnchor();
    if (m_rep->DropRef() == 0 && !UrlRecord::IsEmptyRecord(m_rep))
        delete m_rep;
}

const char* Url::GetAnchorName() const
{
    return m_rel->Name();
}

bool Url::IsEmpty() const
{
    return UrlRecord::IsEmptyRecord(m_rep);
}

bool Url::IsVisited() const
{
    if (!UrlAnchor::IsEmpty(m_rel))
        return m_rel->IsVisited();
    return m_rep->IsVisited();
}

const char* Url::Name(int mode) const
{
    return m_rep->Name(mode);
}

const char* Url::GetNameWithAnchor(int mode) const
{
    return m_rep->GetNameWithAnchor(m_rel->Name(), mode);
}

char* Url::GetSuggestedFileName(bool follow) const
{
    return m_rep->GetSuggestedFileName(follow);
}

const char* Url::GetFilePathName(bool follow) const
{
    return m_rep->GetFilePathName(follow);
}

const char* Url::GetMimeType() const
{
    return m_rep->GetMimeType();
}

MessageHandler* Url::GetLoadHandlerCount() const
{
    return m_rep->GetLoadHandlerCount();
}

uint64_t Url::DataPresent() const
{
    return m_rep->DataPresent(false);
}

uint32_t Url::GetContentLength() const
{
    return m_rep->GetContentLength();
}

void Url::WriteFormatted(char* buffer, size_t size, const char* format, ...) const
{
    if (!m_rep || UrlRecord::IsEmptyRecord(m_rep))
        return;
    va_list args;
    va_start(args, format);
    m_rep->WriteFormattedV(buffer, size, format, args);
    va_end(args);
}
