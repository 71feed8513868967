// core/containers/TreeNode.cpp
// A list element that is also the head of a list of children: the base of every tree.
#include "core/containers/TreeNode.h"

// Walks a tree without a stack, through sibling links and children lists; going up means asking
// the list a node stands in for its owner. The steps to a next or previous node climb until a
// sibling turns up and descend where needed. Precedes reduces two nodes to siblings and leaves
// their order to the list.
TreeNode* TreeNode::FirstLeaf() const
{
    const TreeNode* n = this;
    while (TreeNode* child = n->FirstChild())
        n = child;
    return const_cast<TreeNode*>(n);
}

TreeNode* TreeNode::LastLeaf() const
{
    const TreeNode* n = this;
    while (TreeNode* child = n->LastChild())
        n = child;
    return const_cast<TreeNode*>(n);
}

int TreeNode::Depth() const
{
    int depth = 0;
    for (const TreeNode* n = this; n; n = n->Parent())
        ++depth;
    return depth;
}

bool TreeNode::IsAncestorOf(const TreeNode* other) const
{
    for (const TreeNode* n = other; n; n = n->Parent()) {
        if (n == this)
            return true;
    }
    return false;
}

bool TreeNode::Precedes(const TreeNode* other) const
{
    if (!other || other == this)
        return false;
    const TreeNode* a = this;
    const TreeNode* b = other;
    int depthA = a->Depth();
    int depthB = b->Depth();
    // The deeper node climbs until both are at one depth, then both climb in step.
    while (a->Parent() != b->Parent()) {
        // With depths 2 and 4, b climbs to 3, then 2; from there each turn lifts a and, as depthA
        // drops below depthB, b too.
        if (depthA >= depthB) {
            a = a->Parent();
            --depthA;
            if (depthA < depthB) {
                b = b->Parent();
                --depthB;
            }
        } else {
            b = b->Parent();
            --depthB;
        }
    }
    // If one node was the other's ancestor, a and b are now the same node and the answer is false.
    return a->ListElement::Precedes(b);
}

TreeNode* TreeNode::Next() const
{
    if (TreeNode* child = FirstChild())
        return child;
    // In R(A(x, y), B), y has no child or next sibling, so the climb reaches A and returns B.
    for (const TreeNode* n = this; n; n = n->Parent()) {
        if (TreeNode* sibling = n->NextSibling())
            return sibling;
    }
    return nullptr;
}

TreeNode* TreeNode::Prev() const
{
    // The last leaf ends the sibling's subtree in pre-order.
    if (TreeNode* sibling = PrevSibling())
        return sibling->LastLeaf();
    return Parent();
}

TreeNode* TreeNode::NextLeaf() const
{
    for (const TreeNode* n = this; n; n = n->Parent()) {
        if (TreeNode* sibling = n->NextSibling())
            return sibling->FirstLeaf();
    }
    return nullptr;
}

TreeNode* TreeNode::PrevLeaf() const
{
    for (const TreeNode* n = this; n; n = n->Parent()) {
        if (TreeNode* sibling = n->PrevSibling())
            return sibling->LastLeaf();
    }
    return nullptr;
}
