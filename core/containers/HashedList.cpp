// core/containers/HashedList.cpp
// A table of lists keyed by text: elements are filed in the bucket their key hashes to.
#include "core/containers/HashedList.h"

#include "core/containers/LinkedList.h"
#include "core/containers/ListElement.h"
#include "core/text/UrlStrings.h"

#include <functional>

HashedList::HashedList(uint32_t bucketCount, CompareFunction compare) : m_compare(compare ? compare : CompareUrlStrings)
{
    if (bucketCount > kMaxBuckets)
        bucketCount = kMaxBuckets;
    if (bucketCount == 0)
        bucketCount = 1;
    m_buckets = new LinkedList[bucketCount];
    m_bucketCount = bucketCount;
}

HashedList::HashedList(LinkedList* buckets, uint32_t bucketCount, CompareFunction compare)
    : m_compare(compare ? compare : CompareUrlStrings)
{
    if (buckets && bucketCount > 0) {
        m_buckets = buckets;
        m_bucketCount = bucketCount;
        m_external = true;
    } else {
        m_buckets = new LinkedList[1];
        m_bucketCount = 1;
    }
}

HashedList::~HashedList()
{
    if (!m_external)
        delete[] m_buckets;
}

void HashedList::Insert(ListElement* element)
{
    if (!element)
        return;
    const char* key = element->GetKey();
    if (!key)
        return;
    // Filing an element again moves it to the end of its bucket; it counts once.
    bool filedHere = Holds(element);
    if (filedHere && m_iterCurrent == element)
        m_iterCurrent = element->PrevElement();
    element->AppendTo(&m_buckets[UrlHash(key, m_bucketCount)]);
    if (!filedHere)
        ++m_count;
}

ListElement* HashedList::Find(const char* key) const
{
    if (!key)
        return nullptr;
    const LinkedList& bucket = m_buckets[UrlHash(key, m_bucketCount)];
    for (ListElement* e = bucket.First(); e; e = e->NextElement()) {
        const char* own = e->GetKey();
        if (own && m_compare(own, key) == 0)
            return e;
    }
    return nullptr;
}

bool HashedList::Holds(const ListElement* element) const
{
    const LinkedList* list = element->OwnerList();
    std::less<const LinkedList*> before;
    return list && !before(list, m_buckets) && before(list, m_buckets + m_bucketCount);
}

void HashedList::Remove(ListElement* element)
{
    // An element filed elsewhere (or nowhere) is left alone: unlinking it would
    // corrupt another list and the count of this table.
    if (!element || !Holds(element))
        return;
    if (m_iterCurrent == element)
        m_iterCurrent = element->PrevElement();
    element->Unlink();
    if (m_count > 0)
        --m_count;
}

ListElement* HashedList::First()
{
    m_iterBucket = 0;
    m_iterCurrent = nullptr;
    if (m_count == 0)
        return nullptr;
    return Next();
}

ListElement* HashedList::Next()
{
    while (m_iterBucket < m_bucketCount) {
        m_iterCurrent = m_iterCurrent ? m_iterCurrent->NextElement() : m_buckets[m_iterBucket].First();
        if (m_iterCurrent)
            return m_iterCurrent;
        ++m_iterBucket;
    }
    return nullptr;
}
