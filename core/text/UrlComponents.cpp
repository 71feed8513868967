// core/text/UrlComponents.cpp
// Splits a URL text in place into scheme, user, password, host, port, path, params, query and fragment.
#include "core/text/UrlComponents.h"

#include <cstring>

namespace {

// Cuts the text at the first c and returns what follows it, or null.
char* CutAt(char* text, char c)
{
    char* at = std::strchr(text, c);
    if (!at)
        return nullptr;
    *at = '\0';
    return at + 1;
}

// The host part's markers: an '@' or ':' in plain or escaped form (%40, %3A).
struct Marker {
    char* at = nullptr;
    int length = 0;
};

// The length of an opening or closing bracket at p, plain or escaped; 0 when none is there.
int BracketLength(const char* p, char bracket)
{
    if (*p == bracket)
        return 1;
    const char low = bracket == '[' ? 'b' : 'd';
    if (p[0] == '%' && p[1] == '5' && (p[2] == low || p[2] == low - 32))
        return 3;
    return 0;
}

int ReadPort(const char* p)
{
    long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > 0x7FFFFFFF / 10)
            break;
    }
    return static_cast<int>(value);
}

}  // namespace

void SplitUrlComponents(char* text, UrlComponents* c, unsigned flags, int defaultPort)
{
    if (!c)
        return;
    c->Clear();
    if (!text)
        return;

    char* noted = nullptr;
    char notedChar = '\0';
    auto restore = [&] {
        if (noted)
            *noted = notedChar;
    };

    char* hostStart = text;
    const bool hostOnly = flags >= UrlComponents::HostOnly;
    if (!hostOnly) {
        if (flags & UrlComponents::Fragment)
            c->fragment = CutAt(text, '#');
        if (flags & UrlComponents::Query)
            c->query = CutAt(text, '?');
        if (flags & UrlComponents::Params)
            c->params = CutAt(text, ';');
        noted = std::strpbrk(text, "#?;");
        if (noted) {
            notedChar = *noted;
            *noted = '\0';
        }
        char* colon = std::strchr(text, ':');
        if (!colon) {
            restore();
            return;
        }
        if (flags & UrlComponents::Scheme) {
            c->scheme = text;
            c->schemeLength = static_cast<int>(colon - text);
        }
        if (colon[1] != '/' || colon[2] != '/') {
            // No authority: a mailto: address comes back as the path.
            if (flags & UrlComponents::Path)
                c->path = colon + 1;
            restore();
            return;
        }
        hostStart = colon + 3;
    }

    Marker lastAt;
    Marker firstColon;         // anywhere in the host part
    Marker firstColonAfterAt;  // after the last '@' seen so far
    char* p = hostStart;
    while (*p && *p != '/') {
        // A bracketed literal at the start of the host ("[::1]", or escaped "%5b::1%5d")
        // is one host: its colons are no port markers.
        const bool hostBegins = p == hostStart || (lastAt.at && p == lastAt.at + lastAt.length);
        if (hostBegins && BracketLength(p, '[')) {
            p += BracketLength(p, '[');
            while (*p && *p != '/' && !BracketLength(p, ']'))
                ++p;
            p += BracketLength(p, ']');
            continue;
        }
        if (*p == '%') {
            if (p[1] == '4' && p[2] == '0') {
                lastAt = {p, 3};
                firstColonAfterAt = {};
                p += 3;
            } else if (p[1] == '3' && (p[2] == 'A' || p[2] == 'a')) {
                if (!firstColon.at)
                    firstColon = {p, 3};
                if (!firstColonAfterAt.at)
                    firstColonAfterAt = {p, 3};
                p += 3;
            } else {
                for (int i = 0; i < 3 && *p; ++i)
                    ++p;
            }
            continue;
        }
        if (*p == '@') {
            lastAt = {p, 1};
            firstColonAfterAt = {};
        } else if (*p == ':') {
            if (!firstColon.at)
                firstColon = {p, 1};
            if (!firstColonAfterAt.at)
                firstColonAfterAt = {p, 1};
        }
        ++p;
    }
    char* hostEnd = p;

    char* host = hostStart;
    Marker portColon = firstColon;
    if (lastAt.at) {
        // The first colon before the '@' separates user and password.
        const Marker userColon = firstColon.at && firstColon.at < lastAt.at ? firstColon : Marker();
        if (flags & UrlComponents::User) {
            c->user = hostStart;
            char* userEnd = (flags & UrlComponents::Password) && userColon.at ? userColon.at : lastAt.at;
            c->userLength = static_cast<int>(userEnd - hostStart);
            if ((flags & UrlComponents::Password) && userColon.at) {
                c->password = userColon.at + userColon.length;
                c->passwordLength = static_cast<int>(lastAt.at - c->password);
            }
        }
        host = lastAt.at + lastAt.length;
        portColon = firstColonAfterAt;
    }

    c->host = host;
    if ((flags & UrlComponents::Port) && portColon.at) {
        c->hostLength = static_cast<int>(portColon.at - host);
        c->port = ReadPort(portColon.at + portColon.length);
    } else {
        c->hostLength = static_cast<int>(hostEnd - host);
    }
    if ((flags & UrlComponents::Port) && c->port == 0)
        c->port = defaultPort;

    restore();
    if (!hostOnly && (flags & UrlComponents::Path)) {
        if (*hostEnd == '/')
            c->path = hostEnd;
        else if (noted)
            c->path = noted;
    }
}
