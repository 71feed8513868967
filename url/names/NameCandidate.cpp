// url/names/NameCandidate.cpp
// Completed host names tried for a host without a dot, and the address a found one gives.
#include "url/names/NameCandidate.h"

#include "core/containers/LinkedList.h"

#include <QByteArray>

#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// Builds the full host names to try for a short name, and the address to load once one is found.
// BuildNameCandidates splits the two preference lists with ListItems and hands each combination to
// Append, which makes a candidate on the heap and either deletes it as too long or links it to the
// caller's list. CompletedAddress works on its own, from the text of one candidate.
bool IsSeparator(char c)
{
    return c == ';' || c == ',' || c == ' ' || c == '\t';
}

// The items of a list; an absent, empty or oversized list has none.
std::vector<std::string> ListItems(const char* list)
{
    std::vector<std::string> items;
    if (!list)
        return items;
    std::string_view text(list);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // Measured after trimming, so blanks around the list do not count towards the limit.
    if (text.size() > kMaxNameExpansionList)
        return items;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsSeparator(text[at]))
            ++at;
        const size_t start = at;
        while (at < text.size() && !IsSeparator(text[at]))
            ++at;
        // Runs of separators make no empty items: "com;, org" gives "com" and "org", and a
        // trailing ";" adds nothing.
        if (at > start)
            items.emplace_back(text.substr(start, at - start));
    }
    return items;
}

void Append(LinkedList& out, const char* prefix, const char* name, const char* suffix)
{
    auto* candidate = new NameCandidate(prefix, name, suffix);
    // The length is taken from the joined name, dots included: "www", "shop" and "com" make 3 + 1
    // + 4 + 1 + 3 = 12. A rejected candidate is deleted before it is ever linked.
    if (candidate->GetName().size() > kMaxNameCandidate) {
        delete candidate;
        return;
    }
    candidate->AppendTo(&out);
}

bool StartsNoCase(const char* text, const char* prefix)
{
    return qstrnicmp(text, prefix, static_cast<unsigned>(std::strlen(prefix))) == 0;
}

}  // namespace

NameCandidate::NameCandidate(const char* prefix, const char* name, const char* suffix)
{
    if (prefix && *prefix)
        m_name = std::string(prefix) + ".";
    m_name += name ? name : "";
    if (suffix && *suffix)
        m_name += "." + std::string(suffix);
    for (char& c : m_name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void BuildNameCandidates(LinkedList& out, const char* name, const char* prefixes, const char* suffixes, bool bareFirst)
{
    if (!name || !*name)
        return;
    const std::vector<std::string> before = ListItems(prefixes);
    const std::vector<std::string> after = ListItems(suffixes);
    if (bareFirst)
        Append(out, nullptr, name, nullptr);
    if (!before.empty() && !after.empty()) {
        for (const std::string& prefix : before)
            for (const std::string& suffix : after)
                Append(out, prefix.c_str(), name, suffix.c_str());
    } else if (!before.empty()) {
        for (const std::string& prefix : before)
            Append(out, prefix.c_str(), name, nullptr);
    } else {
        // Also reached when both lists are empty; the loop then runs zero times and the bare name
        // is the only candidate.
        for (const std::string& suffix : after)
            Append(out, nullptr, name, suffix.c_str());
    }
    if (!bareFirst)
        Append(out, nullptr, name, nullptr);
}

std::string CompletedAddress(bool https, const char* candidate, uint16_t port, const char* path)
{
    const char* host = candidate ? candidate : "";
    const char* scheme = https ? "https" : "http";
    // The dot belongs to the match, so "ftp.shop.com" becomes an ftp address but "ftpshop.com"
    // does not. A matching label replaces https as well.
    if (StartsNoCase(host, "ftp."))
        scheme = "ftp";
    else if (StartsNoCase(host, "news.") || StartsNoCase(host, "nntp."))
        scheme = "news";
    else if (StartsNoCase(host, "snews.") || StartsNoCase(host, "secnews.") || StartsNoCase(host, "nntps."))
        scheme = "snews";
    else if (StartsNoCase(host, "gopher."))
        scheme = "gopher";
    else if (StartsNoCase(host, "wais."))
        scheme = "wais";
    std::string address = std::string(scheme) + "://" + host;
    if (port)
        address += ":" + std::to_string(port);
    address += path ? path : "";
    return address;
}
