// tests/core/tst_TreeNode.cpp
// Trees of list elements: pre-order and leaf walks, depth, ancestry and document order.
#include "core/containers/TreeNode.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Gives tree nodes a name so that walks and neighbours can be compared as text. The fixture builds
// one tree of eight nodes, looked up by name through At, and tests the walks, leaves, depth, order
// and ancestry on it without changing it. A last test links nodes on the stack instead and also
// covers a node that belongs to no tree. Nodes are linked by appending them to their parent's
// child list, so the order of the appends decides the order of siblings.
struct Node : TreeNode {
    explicit Node(const char* n) : name(n) {}
    const char* name;
};

// The cast is valid because every node in these trees is a Node. Null becomes "null", so the
// tables can expect a missing neighbour as plain text.
std::string Name(const TreeNode* n)
{
    return n ? static_cast<const Node*>(n)->name : "null";
}

// root
//   A
//     A1
//     A2
//       A2a
//   B
//   C
//     C1
class TreeTest : public ::testing::Test {
protected:
    // A parent has to be added before its children, since At throws for a name that is not in the
    // map yet.
    void SetUp() override
    {
        Add("A", "root");
        Add("A1", "A");
        Add("A2", "A");
        Add("A2a", "A2");
        Add("B", "root");
        Add("C", "root");
        Add("C1", "C");
    }
    void TearDown() override { Clear(root); }

    void Add(const char* name, const char* parent)
    {
        Node* n = new Node(name);
        n->AppendTo(&At(parent)->Children());
        nodes[name] = n;
    }
    TreeNode* At(const std::string& name) { return name == "root" ? &root : nodes.at(name); }
    // Works from the bottom up. A node's child list is emptied only after the loop over it is
    // done, so c is still linked when its NextSibling is read.
    static void Clear(TreeNode& n)
    {
        for (TreeNode* c = n.FirstChild(); c; c = c->NextSibling())
            Clear(*c);
        n.Children().Clear();
    }

    Node root {"root"};
    // Serves lookup only; the root is a member of the fixture and is therefore not in the map.
    std::map<std::string, Node*> nodes;
};

TEST_F(TreeTest, PreOrderWalkForwardAndBack)
{
    std::string forward;
    // After A2a the walk has to climb two levels, past A2 and A, to reach B.
    for (TreeNode* n = &root; n; n = n->Next())
        forward += Name(n) + " ";
    EXPECT_EQ(forward, "root A A1 A2 A2a B C C1 ");

    std::string backward;
    // The reverse walk enters a subtree at its deepest last node: from B it goes to A2a, not to A.
    for (TreeNode* n = At("C1"); n; n = n->Prev())
        backward += Name(n) + " ";
    EXPECT_EQ(backward, "C1 C B A2a A2 A1 A root ");
}

TEST_F(TreeTest, NeighboursAndLeaves)
{
    struct Case {
        const char* node;
        const char* next;
        const char* prev;
        const char* nextLeaf;
        const char* prevLeaf;
        const char* firstLeaf;
        const char* lastLeaf;
        int depth;
    };
    // NextLeaf and PrevLeaf leave the node's own subtree out: from A the next leaf is B, not A1.
    // FirstLeaf and LastLeaf stay inside it, and a leaf such as B returns itself for both. Depth
    // counts the root as 1.
    const Case cases[] = {
        {"root", "A", "null", "null", "null", "A1", "C1", 1}, {"A", "A1", "root", "B", "null", "A1", "A2a", 2},
        {"A1", "A2", "A", "A2a", "null", "A1", "A1", 3},      {"A2", "A2a", "A1", "B", "A1", "A2a", "A2a", 3},
        {"A2a", "B", "A2", "B", "A1", "A2a", "A2a", 4},       {"B", "C", "A2a", "C1", "A2a", "B", "B", 2},
        {"C", "C1", "B", "null", "B", "C1", "C1", 2},         {"C1", "null", "C", "null", "B", "C1", "C1", 3},
    };
    for (const Case& c : cases) {
        TreeNode* n = At(c.node);
        EXPECT_EQ(Name(n->Next()), c.next) << c.node;
        EXPECT_EQ(Name(n->Prev()), c.prev) << c.node;
        EXPECT_EQ(Name(n->NextLeaf()), c.nextLeaf) << c.node;
        EXPECT_EQ(Name(n->PrevLeaf()), c.prevLeaf) << c.node;
        EXPECT_EQ(Name(n->FirstLeaf()), c.firstLeaf) << c.node;
        EXPECT_EQ(Name(n->LastLeaf()), c.lastLeaf) << c.node;
        EXPECT_EQ(n->Depth(), c.depth) << c.node;
    }
    EXPECT_EQ(At("A2a")->Parent(), At("A2"));
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_EQ(Name(root.FirstChild()), "A");
    EXPECT_EQ(Name(At("B")->FirstChild()), "null");
}

TEST_F(TreeTest, DocumentOrder)
{
    struct Case {
        const char* a;
        const char* b;
        bool precedes;
    };
    // For nodes on separate branches, order follows the siblings where the branches part. A1
    // precedes A2a because A1 comes before A2 under A, although A2a lies deeper.
    const Case cases[] = {
        {"A1", "B", true},
        {"B", "A1", false},
        {"A2a", "C1", true},
        {"C1", "A2a", false},
        {"A1", "A2a", true},
        {"A2a", "A1", false},
        {"A", "B", true},
        {"B", "A", false},
        {"A2", "B", true},
        {"C1", "B", false},
        {"B", "C1", true},
        // A node and its descendants precede each other in neither direction.
        {"A", "A1", false},
        {"A1", "A", false},
        {"root", "C1", false},
        {"C1", "root", false},
        {"A", "A2a", false},
        {"A2a", "A", false},
        {"B", "B", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(At(c.a)->Precedes(At(c.b)), c.precedes) << c.a << " before " << c.b;
    // A null argument gives false, as it does for IsAncestorOf.
    EXPECT_FALSE(At("A")->Precedes(nullptr));
}

TEST_F(TreeTest, Ancestry)
{
    EXPECT_TRUE(root.IsAncestorOf(At("A2a")));
    EXPECT_TRUE(At("A")->IsAncestorOf(At("A2a")));
    EXPECT_TRUE(At("A2")->IsAncestorOf(At("A2")));  // a node is its own ancestor
    EXPECT_FALSE(At("A2a")->IsAncestorOf(At("A")));
    // B and C1 are on separate branches, so coming earlier in the walk does not make B an
    // ancestor.
    EXPECT_FALSE(At("B")->IsAncestorOf(At("C1")));
    EXPECT_FALSE(At("B")->IsAncestorOf(nullptr));
}

TEST(TreeNodeSmall, RootWithTwoChildren)
{
    // root with children A (with child A1) and B.
    Node root("root"), a("A"), a1("A1"), b("B");
    a.AppendTo(&root.Children());
    b.AppendTo(&root.Children());
    // A1 is linked last but walked before B, because position in the tree counts and not the time
    // of linking.
    a1.AppendTo(&a.Children());

    std::string walk;
    for (TreeNode* n = &root; n; n = n->Next())
        walk += Name(n);
    EXPECT_EQ(walk, "rootAA1B");
    EXPECT_EQ(b.Prev(), &a1);
    EXPECT_EQ(a1.NextLeaf(), &b);
    EXPECT_TRUE(a1.Precedes(&b));
    EXPECT_FALSE(a.Precedes(&a1));
    EXPECT_FALSE(a1.Precedes(&a));
    EXPECT_EQ(a1.Depth(), 3);

    // A lone node is a root of depth 1 and a leaf of itself.
    Node lone("lone");
    EXPECT_EQ(lone.Depth(), 1);
    EXPECT_EQ(lone.Next(), nullptr);
    EXPECT_EQ(lone.Prev(), nullptr);
    EXPECT_EQ(lone.FirstLeaf(), &lone);
    // Nodes in unrelated trees have no order between them.
    EXPECT_FALSE(lone.Precedes(&root));
}

}  // namespace
