// url/cookies/CookieDomainNode.cpp
// One label of a cookie domain, with its path tree and the labels to its left.
#include "url/cookies/CookieDomainNode.h"

#include "url/names/AsciiCase.h"

#include <algorithm>
#include <cctype>

namespace {

// Escapes are decoded before the case is folded, so "%57WW" and "www" give the same key, also when
// an escape stands for a capital letter.
std::string FoldedKey(const std::string& label)
{
    return AsciiLower(DecodeCookieLabel(label));
}

}  // namespace

std::vector<std::string> CookieDomainLabels(const std::string& domain)
{
    std::vector<std::string> labels;
    if (domain.empty())
        return labels;
    if (domain.find_first_not_of("0123456789.") == std::string::npos) {
        labels.push_back(domain);
        return labels;
    }
    size_t start = 0;
    for (;;) {
        const size_t dot = domain.find('.', start);
        labels.push_back(domain.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    std::reverse(labels.begin(), labels.end());
    return labels;
}

CookieDomainNode::CookieDomainNode(std::string label, CookieDomainNode* parent)
    : m_label(std::move(label)),
      m_parent(parent)
{
}

// Children are kept sorted by folded key. The search can therefore stop at the first greater key,
// and that position is also where a new child belongs. The node keeps the label as first written;
// later spellings find the same node.
CookieDomainNode* CookieDomainNode::Child(const std::string& label, bool create)
{
    const std::string key = FoldedKey(label);
    auto at = m_children.begin();
    for (; at != m_children.end(); ++at) {
        const std::string other = FoldedKey((*at)->m_label);
        if (other == key)
            return at->get();
        if (other > key)
            break;
    }
    if (!create)
        return nullptr;
    return m_children.insert(at, std::make_unique<CookieDomainNode>(label, this))->get();
}

CookieDomainNode* CookieDomainNode::Find(const std::string& domain, bool create, bool* exact)
{
    CookieDomainNode* node = this;
    bool all = true;
    for (const std::string& label : CookieDomainLabels(domain)) {
        CookieDomainNode* child = node->Child(label, create);
        if (!child) {
            all = false;
            break;
        }
        node = child;
    }
    if (exact)
        *exact = all;
    return node;
}

std::string CookieDomainNode::DomainName() const
{
    std::string name;
    // Walking up from the leaf meets the labels in written order: www, b, c. The root is left out
    // because it has no parent.
    for (const CookieDomainNode* node = this; node && node->m_parent; node = node->m_parent) {
        if (!name.empty())
            name += '.';
        name += node->m_label;
    }
    return name;
}

// Children are pruned before they are tested, so a whole empty branch goes in one call. This node
// itself stays. Pointers to dropped nodes become invalid.
void CookieDomainNode::PruneEmpty()
{
    m_paths.PruneEmpty();
    for (auto it = m_children.begin(); it != m_children.end();) {
        (*it)->PruneEmpty();
        const CookieDomainNode& child = **it;
        if (child.m_children.empty() && child.m_paths.Children().empty() && child.m_paths.Cookies().empty())
            it = m_children.erase(it);
        else
            ++it;
    }
}

bool CookieDomainNode::HoldsCookie(const std::function<bool(const StoredCookie&)>& keep) const
{
    if (m_paths.HoldsCookie(keep))
        return true;
    for (const auto& child : m_children)
        if (child->HoldsCookie(keep))
            return true;
    return false;
}
