// core/containers/ListElement.cpp
// An element of an intrusive doubly linked list: it carries its own links and knows its list.
#include "core/containers/ListElement.h"

#include "core/containers/LinkedList.h"
#include "core/containers/ListReshapes.h"

// Links and unlinks elements of intrusive lists, keeping the neighbours, both list ends and m_list
// in agreement. Each insertion takes the element out of its present list first and only then reads
// the target's links. Changes in a list with a ParentNode also raise this shared counter, so that
// a remembered walk can tell that the order may have changed.
unsigned long g_listReshapes = 0;

ListElement::~ListElement()
{
    Unlink();
}

void ListElement::Unlink()
{
    if (!m_list)
        return;
    if (m_next) {
        m_next->m_prev = m_prev;
        if (m_list->ParentNode())
            ++g_listReshapes;
    } else
        m_list->m_last = m_prev;
    if (m_prev)
        m_prev->m_next = m_next;
    else
        m_list->m_first = m_next;
    // Cleared links make a second Unlink, such as the destructor's, return at once.
    m_next = nullptr;
    m_prev = nullptr;
    m_list = nullptr;
}

void ListElement::AppendTo(LinkedList* list)
{
    if (!list)
        return;
    // Must come before m_last is read: an element already last in this list would otherwise be
    // linked to itself.
    Unlink();
    m_prev = list->m_last;
    if (list->m_last)
        list->m_last->m_next = this;
    else
        list->m_first = this;
    list->m_last = this;
    m_list = list;
}

void ListElement::PrependTo(LinkedList* list)
{
    if (!list)
        return;
    Unlink();
    if (list->ParentNode())
        ++g_listReshapes;
    m_next = list->m_first;
    if (list->m_first)
        list->m_first->m_prev = this;
    else
        list->m_last = this;
    list->m_first = this;
    m_list = list;
}

void ListElement::InsertAfter(ListElement* other)
{
    if (!other || other == this || !other->m_list)
        return;
    // Done before the links of other are read, as this may be its neighbour: in A, B, moving B
    // after A first makes A the last element, then B again.
    Unlink();
    if (other->m_list->ParentNode())
        ++g_listReshapes;
    m_list = other->m_list;
    m_prev = other;
    m_next = other->m_next;
    if (other->m_next)
        other->m_next->m_prev = this;
    else
        m_list->m_last = this;
    other->m_next = this;
}

void ListElement::InsertBefore(ListElement* other)
{
    if (!other || other == this || !other->m_list)
        return;
    Unlink();
    if (other->m_list->ParentNode())
        ++g_listReshapes;
    m_list = other->m_list;
    m_next = other;
    m_prev = other->m_prev;
    if (other->m_prev)
        other->m_prev->m_next = this;
    else
        m_list->m_first = this;
    other->m_prev = this;
}

bool ListElement::Precedes(const ListElement* other) const
{
    if (!other || other == this || !m_next)
        return false;
    // Walks back from other, so a false answer costs the steps to the list's head.
    for (const ListElement* e = other; e; e = e->m_prev) {
        if (e == m_next)
            return true;
    }
    return false;
}
