// url/cookies/CookiePathNode.h
// One path component of a cookie domain: the cookies filed for that path and the deeper components.
#pragma once

#include "url/cookies/StoredCookie.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CookiePathNode {
public:
    explicit CookiePathNode(std::string label = std::string(), CookiePathNode* parent = nullptr);
    CookiePathNode(const CookiePathNode&) = delete;
    CookiePathNode& operator=(const CookiePathNode&) = delete;

    const std::string& Label() const { return m_label; }
    CookiePathNode* Parent() const { return m_parent; }

    // The node of a stored path text ("a/b/" or "doc"; no leading "/"), made when missing.
    // *directory is set when the text ends with "/".
    CookiePathNode* FindOrCreate(const std::string& path, bool* directory);
    // The child with that label (labels compare with %XX escapes decoded); null when none.
    CookiePathNode* FindChild(const std::string& label) const;
    // A new child in sorted position.
    CookiePathNode* AddChild(const std::string& label);

    std::vector<std::unique_ptr<StoredCookie>>& Cookies() { return m_cookies; }
    const std::vector<std::unique_ptr<StoredCookie>>& Cookies() const { return m_cookies; }
    const std::vector<std::unique_ptr<CookiePathNode>>& Children() const { return m_children; }

    // The cookie of that name here, or null.
    StoredCookie* FindCookie(const std::string& name) const;
    // Removes and returns the cookie (null when it is not here).
    std::unique_ptr<StoredCookie> TakeCookie(const StoredCookie* cookie);

    // Calls visit for every node of the subtree (this one first), in sorted order.
    void Walk(const std::function<void(CookiePathNode&)>& visit);
    int CountCookies() const;
    // Whether the subtree holds a cookie for which keep answers true.
    bool HoldsCookie(const std::function<bool(const StoredCookie&)>& keep) const;
    // Drops nodes below this one that hold no cookie anywhere.
    void PruneEmpty();

    // The nodes whose cookies a request path serves ("a/b/c.html"; no leading "/"), deepest
    // first: a cookie path serves every request path it begins (so "doc" serves "docs").
    // Each node comes with whether its directory cookies ("a/b/") also apply.
    void CollectForRequest(const std::string& path, std::vector<std::pair<CookiePathNode*, bool>>& out);

private:
    void CollectFrom(const std::string& path, size_t start, std::vector<std::pair<CookiePathNode*, bool>>& out);

    std::string m_label;
    CookiePathNode* m_parent;
    std::vector<std::unique_ptr<CookiePathNode>> m_children;  // sorted by decoded label
    std::vector<std::unique_ptr<StoredCookie>> m_cookies;
};

// The text with %XX escapes decoded (a "%" without two hexadecimal digits, and %00, kept).
std::string DecodeCookieLabel(const std::string& label);
