// core/containers/LinkedList.h
// The head of an intrusive doubly linked list of ListElement objects.
#pragma once

class ListElement;
class TreeNode;

// A list head, usually embedded by value in its owner. It never allocates; owners
// that own the elements call Clear() before the list goes away.
class LinkedList {
public:
    LinkedList() = default;
    // Frees nothing; elements still listed are detached (their links cleared) so
    // they do not point at a list that no longer exists.
    virtual ~LinkedList();

    LinkedList(const LinkedList&) = delete;
    LinkedList& operator=(const LinkedList&) = delete;

    ListElement* First() const { return m_first; }
    ListElement* Last() const { return m_last; }
    bool Empty() const { return m_first == nullptr; }

    // Unlinks and deletes (through the virtual destructor) every element.
    void Clear();
    // Number of elements, by walking the list.
    int Count() const;
    // Moves every element of `other`, in order, to the end of this list.
    void AppendList(LinkedList* other);

    // The tree node whose children this list holds; null for a plain list.
    virtual TreeNode* ParentNode() const { return nullptr; }

private:
    friend class ListElement;

    ListElement* m_first = nullptr;
    ListElement* m_last = nullptr;
};
