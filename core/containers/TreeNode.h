// core/containers/TreeNode.h
// A list element that is also the head of a list of children: the base of every tree.
#pragma once

#include "core/containers/LinkedList.h"
#include "core/containers/ListElement.h"

class TreeNode;

// The children list of a tree node; it knows the node it belongs to.
class TreeNodeChildren : public LinkedList {
public:
    explicit TreeNodeChildren(TreeNode* owner) : m_owner(owner) {}
    TreeNode* ParentNode() const override { return m_owner; }

private:
    TreeNode* m_owner;
};

// A node among its siblings (its ListElement links) with its own list of children.
// A child is added with child->AppendTo(&parent->Children()) and the other
// ListElement insertions. The tree owns nothing: owners Clear() what they own.
class TreeNode : public ListElement {
public:
    TreeNode() : m_children(this) {}

    LinkedList& Children() { return m_children; }
    const LinkedList& Children() const { return m_children; }

    // Inline: style matching and the tree walks ask for parents at every step.
    TreeNode* Parent() const
    {
        const LinkedList* list = OwnerList();
        return list ? list->ParentNode() : nullptr;
    }
    TreeNode* NextSibling() const { return static_cast<TreeNode*>(NextElement()); }
    TreeNode* PrevSibling() const { return static_cast<TreeNode*>(PrevElement()); }
    TreeNode* FirstChild() const { return static_cast<TreeNode*>(m_children.First()); }
    TreeNode* LastChild() const { return static_cast<TreeNode*>(m_children.Last()); }

    // Follows first (last) children down; the node itself when it has no children.
    TreeNode* FirstLeaf() const;
    TreeNode* LastLeaf() const;
    // Nodes from this one up to its root, both counted (a root has depth 1).
    int Depth() const;
    // True when `other` is this node or lies below it.
    bool IsAncestorOf(const TreeNode* other) const;
    // Document order: true when this node comes before `other`. A node and its
    // descendants precede each other in neither direction.
    bool Precedes(const TreeNode* other) const;

    // Pre-order successor and predecessor; null at the ends of the tree.
    TreeNode* Next() const;
    TreeNode* Prev() const;
    // The first (last) leaf after (before) this node's subtree, never one inside it.
    TreeNode* NextLeaf() const;
    TreeNode* PrevLeaf() const;

private:
    TreeNodeChildren m_children;
};
