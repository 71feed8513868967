// url/names/NameCandidate.h
// Completed host names tried for a host without a dot, and the address a found one gives.
#pragma once

#include "core/containers/ListElement.h"

#include <cstdint>
#include <string>

class LinkedList;

// One completed host name: the prefix and ".", the name, "." and the suffix (either part
// left out when empty), lower-cased.
class NameCandidate : public ListElement {
public:
    NameCandidate(const char* prefix, const char* name, const char* suffix);

    const std::string& GetName() const { return m_name; }
    NameCandidate* Next() const { return static_cast<NameCandidate*>(NextElement()); }

private:
    std::string m_name;
};

// Outside text is bounded: longer lists count as absent, longer names are skipped.
inline constexpr size_t kMaxNameCandidate = 255;
inline constexpr size_t kMaxNameExpansionList = 1024;

// Appends the candidates for the name in the order they are tried. The two lists are the
// expansion preferences, trimmed; their items are separated by ";", ",", space or tab.
// With at least one non-empty list: every pair of a prefix and a suffix, all suffixes of
// the first prefix first; a list that is empty gives one candidate per item of the other.
// The bare name comes first when bareFirst is set ("Check Local HostName"), else last.
void BuildNameCandidates(LinkedList& out, const char* name, const char* prefixes, const char* suffixes, bool bareFirst);

// The address a found candidate moves the load to: the scheme ("https" for an https load,
// else "http", or ftp, news, snews, gopher or wais by the candidate's first label), "://",
// the candidate, ":" and the port when the address had one (port 0: none), and the path.
std::string CompletedAddress(bool https, const char* candidate, uint16_t port, const char* path);
