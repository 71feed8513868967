// core/containers/ListElement.h
// An element of an intrusive doubly linked list: it carries its own links and knows its list.
#pragma once

class LinkedList;

// Base of every object kept in a LinkedList. A list never allocates or copies
// its elements; an element is in at most one list at a time.
class ListElement {
public:
    ListElement() = default;
    // Unlinks the element when it is still listed, so that a deleted element never
    // leaves a dangling link behind in its list.
    virtual ~ListElement();

    ListElement(const ListElement&) = delete;
    ListElement& operator=(const ListElement&) = delete;

    // The text under which a HashedList files the element; null means never filed.
    virtual const char* GetKey() const { return nullptr; }

    ListElement* NextElement() const { return m_next; }
    ListElement* PrevElement() const { return m_prev; }
    LinkedList* OwnerList() const { return m_list; }
    bool InList() const { return m_list != nullptr; }

    // Removes the element from its list; an element in no list is left unchanged.
    void Unlink();
    // The four insertions take an element that is in no list (a listed element is
    // unlinked first, so the invariants of both lists hold).
    void AppendTo(LinkedList* list);
    void PrependTo(LinkedList* list);
    void InsertAfter(ListElement* other);
    void InsertBefore(ListElement* other);

    // True when this element stands strictly before `other` in the same list.
    bool Precedes(const ListElement* other) const;

private:
    friend class LinkedList;

    ListElement* m_next = nullptr;
    ListElement* m_prev = nullptr;
    LinkedList* m_list = nullptr;
};
