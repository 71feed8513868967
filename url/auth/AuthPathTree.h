// url/auth/AuthPathTree.h
// The directories of one host under which credentials were accepted, each with its realm markers.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A realm marker of a directory: the protection space that covers it.
struct AuthPathRealm {
    std::string realm;
    int kind = 0;
    uint16_t port = 0;
    int type = 0;
};

// One node per path segment; children are kept in byte order of their names.
class AuthPathNode {
public:
    AuthPathNode() = default;
    AuthPathNode(const AuthPathNode&) = delete;
    AuthPathNode& operator=(const AuthPathNode&) = delete;

    // Walks the "/"-separated directory segments from this node; creates missing nodes
    // when asked; returns the deepest node reached.
    AuthPathNode* FindPathNode(const std::string& directory, bool create);
    // The first marker with that port and scheme type whose kind, without the proxy
    // bit, equals kind (any kind when kind is 0); null when none.
    const AuthPathRealm* FindPathRealm(uint16_t port, int kind, int type) const;
    // Sets the marker for (port, kind, type), replacing an older one.
    void SetPathRealm(uint16_t port, const char* realm, int kind, int type);

    AuthPathNode* Parent() const { return m_parent; }
    // Drops every child and marker.
    void Clear();
    bool Empty() const { return m_children.empty() && m_realms.empty(); }

private:
    AuthPathNode* m_parent = nullptr;
    std::map<std::string, std::unique_ptr<AuthPathNode>> m_children;
    std::vector<AuthPathRealm> m_realms;
};

// The directory part of a request path, as the credential markers use it: a leading "/"
// dropped, the query (from the first "?", "&" or ";") ignored, the text before the last "/".
std::string AuthDirectoryOfPath(const char* path);
