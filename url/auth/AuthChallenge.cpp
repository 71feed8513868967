// url/auth/AuthChallenge.cpp
// A WWW-Authenticate, Proxy-Authenticate or Authentication-Info value split into its parameters.
#include "url/auth/AuthChallenge.h"

#include "url/auth/AuthEntry.h"

#include <cctype>

namespace {

// Splits an authentication header value into a scheme token and a list of name and value pairs.
// Parse takes the scheme and hands the rest to ParseFrom; ParseParameters starts there directly
// and leaves the scheme empty. The pairs keep their order and duplicates, and lookups return the
// first match. Each parse clears the previous result first, so a refused value leaves nothing
// behind.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

size_t SkipBlanks(std::string_view text, size_t at)
{
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    return at;
}

}  // namespace

int AuthChallenge::SchemeKind(std::string_view scheme)
{
    if (EqualsNoCase(scheme, "basic"))
        return AUTH_BASIC;
    if (EqualsNoCase(scheme, "digest"))
        return AUTH_DIGEST;
    return 0;
}

bool AuthChallenge::Parse(std::string_view header)
{
    m_scheme.clear();
    m_parameters.clear();
    if (header.size() > kMaxHeaderLength)
        return false;
    // Leading blanks don't count, and a comma ends the scheme as a blank does. An empty header
    // parses successfully, with an empty scheme for which SchemeKind gives 0.
    size_t at = SkipBlanks(header, 0);
    const size_t start = at;
    while (at < header.size() && !IsBlank(header[at]) && header[at] != ',')
        ++at;
    m_scheme.assign(header.substr(start, at - start));
    if (!ParseFrom(header, at)) {
        m_scheme.clear();
        return false;
    }
    return true;
}

bool AuthChallenge::ParseParameters(std::string_view text)
{
    m_scheme.clear();
    m_parameters.clear();
    if (text.size() > kMaxHeaderLength)
        return false;
    return ParseFrom(text, 0);
}

// Each round reads one parameter and stops at the next comma. For realm="a,b", stale it stores
// realm with a,b and then stale with an empty value.
bool AuthChallenge::ParseFrom(std::string_view text, size_t at)
{
    while (at < text.size()) {
        at = SkipBlanks(text, at);
        if (at < text.size() && text[at] == ',') {
            ++at;
            continue;
        }
        if (at >= text.size())
            break;
        const size_t nameStart = at;
        while (at < text.size() && text[at] != '=' && text[at] != ',' && !IsBlank(text[at]))
            ++at;
        std::string name(text.substr(nameStart, at - nameStart));
        at = SkipBlanks(text, at);
        std::string value;
        if (at < text.size() && text[at] == '=') {
            at = SkipBlanks(text, at + 1);
            if (at < text.size() && text[at] == '"') {
                ++at;
                while (at < text.size() && text[at] != '"') {
                    // A backslash is dropped and the character after it taken literally, so an
                    // escaped quote doesn't end the value. As the very last character it has
                    // nothing to escape and is kept.
                    if (text[at] == '\\' && at + 1 < text.size())
                        ++at;
                    value += text[at++];
                }
                if (at < text.size())
                    ++at;  // the closing quote
            } else {
                const size_t valueStart = at;
                while (at < text.size() && text[at] != ',')
                    ++at;
                // Unquoted values run to the comma, so inner blanks stay and only trailing ones
                // are cut.
                size_t end = at;
                while (end > valueStart && IsBlank(text[end - 1]))
                    --end;
                value.assign(text.substr(valueStart, end - valueStart));
            }
        }
        // Text such as "=x" has no name and is dropped.
        if (!name.empty())
            m_parameters.emplace_back(std::move(name), std::move(value));
        // Anything up to the next comma does not belong to a parameter.
        while (at < text.size() && text[at] != ',')
            ++at;
    }
    if (!WithinLimits()) {
        m_parameters.clear();
        return false;
    }
    return true;
}

// Lengths are measured after unescaping, and exactly kMaxTokenLength still passes. Other
// parameters are bounded only by the header limit.
bool AuthChallenge::WithinLimits() const
{
    for (const auto& [name, value] : m_parameters)
        if (value.size() > kMaxTokenLength &&
            (EqualsNoCase(name, "realm") || EqualsNoCase(name, "nonce") || EqualsNoCase(name, "opaque") ||
             EqualsNoCase(name, "nextnonce")))
            return false;
    return true;
}

std::optional<std::string> AuthChallenge::Get(std::string_view name) const
{
    for (const auto& [key, value] : m_parameters)
        if (EqualsNoCase(key, name))
            return value;
    return std::nullopt;
}
