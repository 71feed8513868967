// url/auth/AuthPathTree.cpp
// The directories of one host under which credentials were accepted, each with its realm markers.
#include "url/auth/AuthPathTree.h"

#include "url/auth/AuthEntry.h"

#include <cstring>

// Keeps a tree of directory segments with realm markers on its nodes. AuthDirectoryOfPath turns a
// request path into the directory text that FindPathNode walks; SetPathRealm and FindPathRealm
// then work on a single node, so a search for a covering directory climbs through Parent.
AuthPathNode* AuthPathNode::FindPathNode(const std::string& directory, bool create)
{
    AuthPathNode* node = this;
    size_t start = 0;
    while (start < directory.size()) {
        size_t slash = directory.find('/', start);
        if (slash == std::string::npos)
            slash = directory.size();
        const std::string segment = directory.substr(start, slash - start);
        start = slash + 1;
        if (segment.empty())
            continue;
        auto it = node->m_children.find(segment);
        if (it == node->m_children.end()) {
            // With only "a" stored, a search for "a/b/c" answers the node of "a".
            if (!create)
                return node;
            auto child = std::make_unique<AuthPathNode>();
            child->m_parent = node;
            it = node->m_children.emplace(segment, std::move(child)).first;
        }
        node = it->second.get();
    }
    return node;
}

const AuthPathRealm* AuthPathNode::FindPathRealm(uint16_t port, int kind, int type) const
{
    for (const AuthPathRealm& r : m_realms)
        if (r.port == port && r.type == type && (kind == 0 || (r.kind & ~AUTH_PROXY) == kind))
            return &r;
    return nullptr;
}

void AuthPathNode::SetPathRealm(uint16_t port, const char* realm, int kind, int type)
{
    // The whole kind is compared here, proxy bit included, so Basic (8) and proxy Basic (12) keep
    // separate markers.
    for (auto it = m_realms.begin(); it != m_realms.end(); ++it) {
        if (it->port == port && it->kind == kind && it->type == type) {
            m_realms.erase(it);
            break;
        }
    }
    m_realms.push_back({realm ? realm : "", kind, port, type});
}

void AuthPathNode::Clear()
{
    m_children.clear();
    m_realms.clear();
}

std::string AuthDirectoryOfPath(const char* path)
{
    if (!path)
        return {};
    if (*path == '/')
        ++path;
    const size_t end = std::strcspn(path, "?&;");
    const std::string text(path, end);
    const size_t slash = text.rfind('/');
    // "/docs/a/x.html?q=/1" gives "docs/a"; "/x.html" gives the empty text, which is the root
    // node.
    return slash == std::string::npos ? std::string() : text.substr(0, slash);
}
