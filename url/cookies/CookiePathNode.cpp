// url/cookies/CookiePathNode.cpp
// One path component of a cookie domain: the cookies filed for that path and the deeper components.
#include "url/cookies/CookiePathNode.h"

#include "url/names/UrlEscape.h"

#include <algorithm>

// Files cookies in a tree with one node for each path component. FindOrCreate walks or builds the
// branch for a cookie's path, and CollectForRequest later lists the nodes that serve a request
// path, most specific first. Labels are stored as written but compared in decoded form, so two
// spellings of a component share a node. Parents own their children and cookies, so pruning or
// taking a cookie invalidates plain pointers kept to them.
std::string DecodeCookieLabel(const std::string& label)
{
    if (label.find('%') == std::string::npos)
        return label;
    std::string text = label;
    DecodeUrlEscapes(text.data());
    // The text is decoded in place and gets shorter, so the string is cut at the new NUL.
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

CookiePathNode::CookiePathNode(std::string label, CookiePathNode* parent) : m_label(std::move(label)), m_parent(parent)
{
}

// Case matters here, unlike in domain labels: "Docs" and "docs" are two children.
CookiePathNode* CookiePathNode::FindChild(const std::string& label) const
{
    const std::string key = DecodeCookieLabel(label);
    for (const auto& child : m_children)
        if (DecodeCookieLabel(child->m_label) == key)
            return child.get();
    return nullptr;
}

// Inserts before the first child with a greater decoded label, which keeps the order sorted. It
// does not look for an equal label, so callers use FindChild first to avoid a duplicate.
CookiePathNode* CookiePathNode::AddChild(const std::string& label)
{
    const std::string key = DecodeCookieLabel(label);
    auto at = std::find_if(m_children.begin(), m_children.end(), [&](const std::unique_ptr<CookiePathNode>& c) {
        return DecodeCookieLabel(c->m_label) > key;
    });
    return m_children.insert(at, std::make_unique<CookiePathNode>(label, this))->get();
}

// Both "a/b" and "a/b/" lead to the node b under a; only *directory tells them apart, so the
// caller has to keep that flag with the cookie. An empty path gives this node and false.
CookiePathNode* CookiePathNode::FindOrCreate(const std::string& path, bool* directory)
{
    CookiePathNode* node = this;
    size_t start = 0;
    if (directory)
        *directory = !path.empty() && path.back() == '/';
    while (start < path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        const std::string label = path.substr(start, slash - start);
        CookiePathNode* child = node->FindChild(label);
        node = child ? child : node->AddChild(label);
        // Steps over the slash. After a closing slash start equals the size, so no empty component
        // is added at the end.
        start = slash + 1;
    }
    return node;
}

StoredCookie* CookiePathNode::FindCookie(const std::string& name) const
{
    for (const auto& cookie : m_cookies)
        if (cookie->name == name)
            return cookie.get();
    return nullptr;
}

std::unique_ptr<StoredCookie> CookiePathNode::TakeCookie(const StoredCookie* cookie)
{
    for (auto it = m_cookies.begin(); it != m_cookies.end(); ++it) {
        if (it->get() == cookie) {
            // Ownership is moved out before the erase, which would otherwise destroy the cookie.
            // Null is returned when the cookie is not filed at this node; children are not
            // searched.
            std::unique_ptr<StoredCookie> taken = std::move(*it);
            m_cookies.erase(it);
            return taken;
        }
    }
    return nullptr;
}

void CookiePathNode::Walk(const std::function<void(CookiePathNode&)>& visit)
{
    // The node is visited before its children, so children that visit adds here are walked as
    // well. It must not change a child list further up that is still being looped over.
    visit(*this);
    for (const auto& child : m_children)
        child->Walk(visit);
}

int CookiePathNode::CountCookies() const
{
    int count = static_cast<int>(m_cookies.size());
    for (const auto& child : m_children)
        count += child->CountCookies();
    return count;
}

// Tries this node's cookies first, then the children, and stops at the first one keep accepts.
bool CookiePathNode::HoldsCookie(const std::function<bool(const StoredCookie&)>& keep) const
{
    for (const auto& cookie : m_cookies)
        if (keep(*cookie))
            return true;
    for (const auto& child : m_children)
        if (child->HoldsCookie(keep))
            return true;
    return false;
}

// Works from the deepest nodes up, so a parent left empty by its children goes in the same call.
// The node it is called on remains, even when empty.
void CookiePathNode::PruneEmpty()
{
    for (auto it = m_children.begin(); it != m_children.end();) {
        (*it)->PruneEmpty();
        if ((*it)->m_children.empty() && (*it)->m_cookies.empty())
            it = m_children.erase(it);
        else
            ++it;
    }
}

void CookiePathNode::CollectForRequest(const std::string& path, std::vector<std::pair<CookiePathNode*, bool>>& out)
{
    // The path is expected in the form FindOrCreate was given, since a leading slash would count
    // as an empty first component.
    CollectFrom(path, 0, out);
}

void CookiePathNode::CollectFrom(const std::string& path, size_t start,
                                 std::vector<std::pair<CookiePathNode*, bool>>& out)
{
    // This node's path is path[0, start) (ending in "/" unless this is the root), so all of
    // its cookies apply. The component at start picks the children: the one that equals it
    // and is followed by "/" is walked into; every child whose label begins the rest of
    // the path serves its plain cookies, but not its directory cookies, which need the "/".
    const size_t slash = path.find('/', start);
    const std::string component =
        DecodeCookieLabel(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    // The whole remainder is matched, not just one component, so the label "doc" also serves
    // "docs/api".
    const std::string rest = DecodeCookieLabel(path.substr(start));
    CookiePathNode* deeper = nullptr;
    std::vector<CookiePathNode*> prefixes;
    // For "docs/api" with children "doc" and "docs", the child "docs" is walked into and "doc"
    // becomes a prefix. For "docs" without a slash, both are prefixes, since the directory form
    // was not asked for.
    for (const auto& child : m_children) {
        const std::string label = DecodeCookieLabel(child->m_label);
        if (slash != std::string::npos && label == component)
            deeper = child.get();
        else if (rest.compare(0, label.size(), label) == 0)
            prefixes.push_back(child.get());
    }
    // Deeper nodes are added first because their paths are longer than any found here. With slash
    // + 1 at most the path's size, the substr calls of the next step stay in range.
    if (deeper)
        deeper->CollectFrom(path, slash + 1, out);
    // Longer labels are more specific: they come first.
    std::sort(prefixes.begin(), prefixes.end(),
              [](const CookiePathNode* a, const CookiePathNode* b) { return a->m_label.size() > b->m_label.size(); });
    // False tells the caller that only the plain cookies of the node apply.
    for (CookiePathNode* node : prefixes)
        out.emplace_back(node, false);
    // This node has the shortest path of those found here, so it comes last; true lets its
    // directory cookies apply too.
    out.emplace_back(this, true);
}
