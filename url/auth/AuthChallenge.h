// url/auth/AuthChallenge.h
// A WWW-Authenticate, Proxy-Authenticate or Authentication-Info value split into its parameters.
#pragma once

#include "url/names/AsciiCase.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// "Digest realm="x", nonce="y", qop="auth,auth-int"": the scheme token, then name=value
// parameters separated by commas; a quoted value keeps its commas and loses its quotes and
// backslash escapes. Names compare without regard to case.
class AuthChallenge {
public:
    // Longest header value taken, and longest realm, nonce or opaque in it.
    static constexpr size_t kMaxHeaderLength = 8192;
    static constexpr size_t kMaxTokenLength = 1024;

    // Parses a challenge (with scheme). False, and an empty challenge, for a value above
    // kMaxHeaderLength, or with a realm, nonce or opaque above kMaxTokenLength.
    bool Parse(std::string_view header);
    // Parses parameters only (an Authentication-Info value); the same limits.
    bool ParseParameters(std::string_view text);

    const std::string& Scheme() const { return m_scheme; }
    // The value of the first parameter with that name; none when absent. A name without "="
    // has an empty value.
    std::optional<std::string> Get(std::string_view name) const;
    bool Has(std::string_view name) const { return Get(name).has_value(); }
    const std::vector<std::pair<std::string, std::string>>& Parameters() const { return m_parameters; }

    // The kind mask of a scheme token: 8 Basic, 16 Digest, 0 anything else.
    static int SchemeKind(std::string_view scheme);

private:
    bool ParseFrom(std::string_view text, size_t at);
    bool WithinLimits() const;

    std::string m_scheme;
    std::vector<std::pair<std::string, std::string>> m_parameters;
};
