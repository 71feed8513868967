// core/containers/LinkedList.cpp
// The head of an intrusive doubly linked list of ListElement objects.
#include "core/containers/LinkedList.h"

#include "core/containers/ListElement.h"
#include "core/containers/ListReshapes.h"

// Detaches, deletes or splices the elements of an intrusive list. The links and the list pointer
// live in the elements, so the head and each element's m_list must change together.
LinkedList::~LinkedList()
{
    ListElement* e = m_first;
    while (e) {
        ListElement* next = e->m_next;
        e->m_next = nullptr;
        e->m_prev = nullptr;
        e->m_list = nullptr;
        e = next;
    }
    m_first = nullptr;
    m_last = nullptr;
}

void LinkedList::Clear()
{
    // Unlinking first leaves the element's destructor nothing to undo, and m_first is read afresh
    // each turn.
    while (ListElement* e = m_first) {
        e->Unlink();
        delete e;
    }
}

int LinkedList::Count() const
{
    int n = 0;
    for (const ListElement* e = m_first; e; e = e->m_next)
        ++n;
    return n;
}

void LinkedList::AppendList(LinkedList* other)
{
    if (!other || other == this || !other->m_first)
        return;
    if (ParentNode() || other->ParentNode())
        ++g_listReshapes;
    for (ListElement* e = other->m_first; e; e = e->m_next)
        e->m_list = this;
    other->m_first->m_prev = m_last;
    if (m_last)
        m_last->m_next = other->m_first;
    else
        m_first = other->m_first;
    m_last = other->m_last;
    // Emptied so that the destructor of other does not detach the elements just moved.
    other->m_first = nullptr;
    other->m_last = nullptr;
}
