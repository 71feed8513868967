// core/containers/ListRecord.h
// A list element carrying an item word and a data block, and the lookups by position.
#pragma once

#include "core/containers/ListElement.h"

#include <QtGlobal>
#include <cstddef>

class LinkedList;

// One record of a record list: an item word and a data block with its length.
// The record does not own the data; stores that own it free it in a subclass.
class ListRecord : public ListElement {
public:
    ListRecord() = default;
    ListRecord(quintptr item, const void* data, size_t length) : m_item(item), m_data(data), m_length(length) {}

    quintptr Item() const { return m_item; }
    const void* Data() const { return m_data; }
    size_t Length() const { return m_length; }
    void SetItem(quintptr item) { m_item = item; }
    void SetData(const void* data, size_t length)
    {
        m_data = data;
        m_length = length;
    }

private:
    quintptr m_item = 0;
    const void* m_data = nullptr;
    size_t m_length = 0;
};

// The data of the n-th record (1-based; n of 1 or less gives the first), its length
// in *length; null and length 0 when the list has fewer records. `length` may be null.
// Every element of the list must be a ListRecord.
const void* GetListItemData(const LinkedList* list, int n, size_t* length);

// The item word of the n-th record, or 0 when the list has fewer records.
quintptr GetListItem(const LinkedList* list, int n);
