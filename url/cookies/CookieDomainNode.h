// url/cookies/CookieDomainNode.h
// One label of a cookie domain, with its path tree and the labels to its left.
#pragma once

#include "url/cookies/CookiePathNode.h"

#include <memory>
#include <string>
#include <vector>

// The root has no label; its children are top-level labels (or a whole numeric address),
// theirs the next labels to the left: www.b.c is reached through c, b and www.
class CookieDomainNode {
public:
    explicit CookieDomainNode(std::string label = std::string(), CookieDomainNode* parent = nullptr);
    CookieDomainNode(const CookieDomainNode&) = delete;
    CookieDomainNode& operator=(const CookieDomainNode&) = delete;

    const std::string& Label() const { return m_label; }
    CookieDomainNode* Parent() const { return m_parent; }
    CookiePathNode& Paths() { return m_paths; }
    const CookiePathNode& Paths() const { return m_paths; }
    const std::vector<std::unique_ptr<CookieDomainNode>>& Children() const { return m_children; }

    // The node of a domain below this one. Without create the walk stops at the deepest
    // node that exists; *exact tells whether every label was found.
    CookieDomainNode* Find(const std::string& domain, bool create, bool* exact);
    // The child with the label (without regard to case, escapes decoded), made when asked.
    CookieDomainNode* Child(const std::string& label, bool create);

    // The domain this node stands for ("www.b.c"; "" for the root).
    std::string DomainName() const;
    // Drops child nodes that hold no cookie anywhere below.
    void PruneEmpty();
    bool HoldsCookie(const std::function<bool(const StoredCookie&)>& keep) const;

private:
    std::string m_label;
    CookieDomainNode* m_parent;
    std::vector<std::unique_ptr<CookieDomainNode>> m_children;  // sorted, without regard to case
    CookiePathNode m_paths;
};

// The labels of a domain from the top level down: "www.b.c" gives c, b, www; an address
// made only of digits and dots is one label.
std::vector<std::string> CookieDomainLabels(const std::string& domain);
