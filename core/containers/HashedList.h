// core/containers/HashedList.h
// A table of lists keyed by text: elements are filed in the bucket their key hashes to.
#pragma once

#include "core/containers/LinkedList.h"

#include <cstdint>

class ListElement;

// Files ListElement objects under their GetKey() text. It owns neither the
// elements nor, when the caller passed one, the bucket array.
class HashedList {
public:
    using CompareFunction = int (*)(const char*, const char*);

    static constexpr uint32_t kMaxBuckets = 2729;

    // At most kMaxBuckets buckets (a larger request gives kMaxBuckets, 0 gives 1).
    // `compare` returns 0 for equal keys; null means CompareUrlStrings.
    explicit HashedList(uint32_t bucketCount, CompareFunction compare = nullptr);
    // Uses the caller's array of `bucketCount` list heads as it is (no cap). A null
    // array or a count of 0 gives one bucket of the table's own.
    HashedList(LinkedList* buckets, uint32_t bucketCount, CompareFunction compare = nullptr);
    virtual ~HashedList();

    HashedList(const HashedList&) = delete;
    HashedList& operator=(const HashedList&) = delete;

    // Appends the element to its key's bucket. A null element or one with a null
    // key is ignored. Equal keys are filed side by side; Find gives the older.
    void Insert(ListElement* element);
    // The first element of the key's bucket whose key compares equal, or null.
    ListElement* Find(const char* key) const;
    // Unlinks an element filed in this table (others are ignored); safe for the element that the iteration returned last.
    void Remove(ListElement* element);

    // Iteration bucket by bucket, in list order within a bucket. Removing the
    // element just returned is allowed; inserting during an iteration is not.
    ListElement* First();
    ListElement* Next();

    uint32_t BucketCount() const { return m_bucketCount; }
    uint32_t Count() const { return m_count; }
    const LinkedList& Bucket(uint32_t index) const { return m_buckets[index]; }
    CompareFunction Compare() const { return m_compare; }

private:
    bool Holds(const ListElement* element) const;

    LinkedList* m_buckets = nullptr;
    uint32_t m_bucketCount = 0;
    uint32_t m_iterBucket = 0;
    ListElement* m_iterCurrent = nullptr;
    uint32_t m_count = 0;
    bool m_external = false;
    CompareFunction m_compare = nullptr;
};
