// url/names/UrlNames.cpp
// Address text algorithms: the scheme of a text, resolution against a base, completion of a
// typed address, and the message of an HTTP status.
#include "url/names/UrlNames.h"

#include "url/names/UrlEscape.h"
#include "url/names/UrlScheme.h"

#include <QByteArrayAlgorithms>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

bool StartsWithNoCase(std::string_view text, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    return text.size() >= n && qstrnicmp(text.data(), prefix, static_cast<unsigned>(n)) == 0;
}

// Position of the n-th '/' of the text, or npos.
size_t NthSlash(const std::string& text, int n)
{
    size_t pos = std::string::npos;
    for (int i = 0; i < n; ++i) {
        pos = text.find('/', pos == std::string::npos ? 0 : pos + 1);
        if (pos == std::string::npos)
            return pos;
    }
    return pos;
}

bool IsServerType(int type)
{
    return type == URL_HTTP || type == URL_HTTPS || type == URL_FTP || type == URL_FILE;
}

// Addresses whose text after the scheme is not a hierarchical path: script text, mail
// addresses and news articles are never rewritten by dot-segment removal.
bool KeepsOpaqueText(int type)
{
    switch (type) {
    case URL_NEWS:
    case URL_MAILTO:
    case URL_NEWSPOST:
    case URL_JAVASCRIPT:
    case URL_SNEWS:
    case URL_SNEWSPOST:
    case URL_UNKNOWN:
    case URL_NONE:
        return true;
    default:
        return false;
    }
}

// Lower-cases the host (with its port) of an absolute text, and rewrites escapes in it that
// stand for capital letters as escapes of the small letters.
void LowerCaseHost(std::string& text)
{
    // Only an authority that directly follows the scheme name: a "://" further on (inside
    // script text, say) is not a host.
    const size_t scheme = text.find("://");
    if (scheme == std::string::npos || scheme != text.find(':'))
        return;
    const size_t start = scheme + 3;
    size_t end = text.find_first_of("/;#?", start);
    if (end == std::string::npos)
        end = text.size();
    size_t host = start;
    for (size_t i = start; i < end; ++i) {
        if (text[i] == '@')
            host = i + 1;
        else if (text.compare(i, 3, "%40") == 0 && i + 3 <= end)
            host = i + 3;
    }
    for (size_t i = host; i < end; ++i)
        text[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    for (size_t i = host; i + 2 < end; ++i) {
        if (text[i] != '%')
            continue;
        const int high = HexDigitValue(text[i + 1]);
        const int low = HexDigitValue(text[i + 2]);
        if (high < 0 || low < 0)
            continue;
        const int byte = high * 16 + low;
        if (byte >= 'A' && byte <= 'Z') {
            const unsigned char lower = static_cast<unsigned char>(byte + ('a' - 'A'));
            text[i + 1] = HexDigitHigh(lower);
            text[i + 2] = HexDigitLow(lower);
        }
        i += 2;
    }
}

// Removes "." and ".." segments from a path given without its leading '/'. The first
// segment is never taken as a dot segment itself; with keepClimb a ".." directly after
// another ".." is kept.
std::string RemoveDotSegments(std::string_view path, bool keepClimb)
{
    std::vector<std::string_view> in;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) {
            in.push_back(path.substr(start));
            break;
        }
        in.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    std::vector<std::string_view> out;
    for (size_t i = 0; i < in.size(); ++i) {
        const std::string_view segment = in[i];
        if (i == 0) {
            out.push_back(segment);
        } else if (segment == ".") {
            // dropped with its slash
        } else if (segment == "..") {
            if (keepClimb && in[i - 1] == "..")
                out.push_back(segment);
            else if (!out.empty())
                out.pop_back();
        } else {
            out.push_back(segment);
        }
    }
    std::string result;
    for (size_t i = 0; i < out.size(); ++i) {
        if (i)
            result += '/';
        result += out[i];
    }
    return result;
}

// The normalisation every resolved or absolute text gets: a server address without a path
// gets "/", and dot segments are removed from the path.
void Normalise(std::string& text, int type, bool keepFtpClimb)
{
    size_t pathStart = std::string::npos;
    size_t scheme = text.find("://");
    if (scheme != text.find(':'))
        scheme = std::string::npos;
    if (scheme != std::string::npos) {
        const size_t end = text.find_first_of("/?#;", scheme + 3);
        if (end == std::string::npos) {
            if (IsServerType(type) && (text.empty() || text.back() != '/'))
                text += '/';
        } else if (text[end] != '/' && IsServerType(type)) {
            text.insert(end, 1, '/');
        }
        const size_t slash = text.find_first_of("/?#", scheme + 3);
        if (slash != std::string::npos && text[slash] == '/')
            pathStart = slash;
    } else {
        pathStart = text.find('/');
        const size_t stop = text.find_first_of("?#");
        if (stop != std::string::npos && stop < pathStart)
            pathStart = std::string::npos;
    }
    if (pathStart == std::string::npos || KeepsOpaqueText(type))
        return;
    size_t pathEnd = text.find_first_of("?#", pathStart);
    if (pathEnd == std::string::npos)
        pathEnd = text.size();
    const std::string path = RemoveDotSegments(std::string_view(text).substr(pathStart + 1, pathEnd - pathStart - 1),
                                               keepFtpClimb && type == URL_FTP);
    text.replace(pathStart + 1, pathEnd - pathStart - 1, path);
}

// Drops leading "./" and "../" segments (and a text that is only "." or "..").
void DropLeadingDots(std::string& text)
{
    for (;;) {
        if (text.compare(0, 2, "./") == 0)
            text.erase(0, 2);
        else if (text.compare(0, 3, "../") == 0)
            text.erase(0, 3);
        else if (text == "." || text == "..")
            text.clear();
        else
            return;
    }
}

// Joins a relative text (not beginning with "/" or "//") to the base name. False when the
// base has no directory to join to.
bool JoinRelative(const std::string& base, int baseType, std::string& text, std::string& result)
{
    if (text.empty()) {
        // An empty reference names the base document itself.
        result = base;
        return true;
    }
    const size_t third = NthSlash(base, 3);
    if (text[0] == '?') {
        // A reference of only a query keeps the base's whole path and replaces its query.
        const size_t query = base.find('?');
        result = query == std::string::npos ? base : base.substr(0, query);
        if (third == std::string::npos && base.find("://") != std::string::npos)
            result += '/';
        result += text;
        return true;
    }
    size_t cut = base.size();
    if (baseType == URL_HTTP || baseType == URL_HTTPS) {
        const size_t c = base.find_first_of("?;");
        if (c != std::string::npos)
            cut = c;
    }
    if (third == std::string::npos) {
        // No path in the base: the text goes after the host with a '/'.
        DropLeadingDots(text);
        result = base.substr(0, cut) + '/' + text;
        return true;
    }
    size_t join = base.rfind('/', cut);
    if (join == std::string::npos || join < third)
        return false;
    // Leading dot segments climb the base's directories, never above the first path '/'.
    for (;;) {
        if (text.compare(0, 2, "./") == 0) {
            text.erase(0, 2);
            continue;
        }
        const bool up = text.compare(0, 3, "../") == 0;
        if (!up && text != "..")
            break;
        if (join < 3 || join <= third)
            break;
        join = base.rfind('/', join - 1);
        text.erase(0, up ? 3 : 2);
    }
    DropLeadingDots(text);
    if (!text.empty() && text[0] == '/')
        result = base.substr(0, join) + text;
    else
        result = base.substr(0, join + 1) + text;
    return true;
}

}  // namespace

int UrlSchemeOfText(char* text)
{
    if (!text)
        return URL_NONE;
    char* p = text;
    while (*p && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    char* name = p;
    while (*p && std::isalnum(static_cast<unsigned char>(*p)))
        ++p;
    if (p == name || *p != ':')
        return URL_NONE;
    for (char* q = name; q < p; ++q)
        *q = static_cast<char>(std::tolower(static_cast<unsigned char>(*q)));
    *p = '\0';
    const int type = LookupUrlScheme(name);
    *p = ':';
    if (type > URL_SNEWS)
        return type;
    const bool slashes = p[1] == '/' && p[2] == '/';
    switch (type) {
    case URL_HTTP:
    case URL_FTP:
    case URL_HTTPS:
        if (!slashes)
            return URL_NONE;
        break;
    case URL_NEWS:
    case URL_SNEWS:
        if (!slashes)
            return type;
        break;
    default:
        return type;
    }
    if (p[3] == '/' || p[3] == '\0')
        return URL_NONE;
    return type;
}

std::string ResolveUrlName(const char* baseName, int baseType, const char* text, int* typeOut, bool keepFtpClimb)
{
    int type = URL_NONE;
    std::string result;
    if (!text)
        text = "";
    const std::string_view view(text);
    const bool opaque = StartsWithNoCase(view, "javascript:") || StartsWithNoCase(view, "news:") ||
        StartsWithNoCase(view, "newspost:") || StartsWithNoCase(view, "snews:") || StartsWithNoCase(view, "snewspost:");
    const int escapes = opaque ? 0 : CountUrlEscapes(text);
    std::string s;
    if (escapes) {
        s.resize(view.size() + 2 * static_cast<size_t>(escapes));
        EscapeUrlText(s.data(), text);
    } else {
        s = text;
    }

    const int textType = UrlSchemeOfText(s.data());
    const std::string base = baseName ? baseName : "";
    if (textType != URL_NONE) {
        // Script text may begin with "//" too; it has no host and keeps its case.
        if (textType != URL_JAVASCRIPT)
            LowerCaseHost(s);
        result = s;
        type = textType;
    } else if (base.empty() || baseType == URL_INTERNAL || baseType == URL_JAVASCRIPT) {
        result = s;
        type = s.empty() ? URL_NONE : URL_UNKNOWN;
    } else {
        type = baseType;
        if (s.compare(0, 2, "//") == 0) {
            const size_t colon = base.find(':');
            if (colon == std::string::npos) {
                result = s;
                type = URL_UNKNOWN;
            } else {
                result = base.substr(0, colon + 1) + s;
            }
        } else if (baseType == URL_NEWS || baseType == URL_SNEWS) {
            result = (baseType == URL_NEWS ? "news:" : "snews:") + s;
        } else {
            if ((baseType == URL_HTTP && StartsWithNoCase(s, "http:")) ||
                (baseType == URL_HTTPS && StartsWithNoCase(s, "https:")) ||
                (baseType == URL_FTP && StartsWithNoCase(s, "ftp:")))
                s.erase(0, s.find(':') + 1);
            if (!s.empty() && s[0] == '/') {
                const size_t third = NthSlash(base, 3);
                result = (third == std::string::npos ? base : base.substr(0, third)) + s;
            } else if (!JoinRelative(base, baseType, s, result)) {
                result = s;
                type = URL_UNKNOWN;
            }
        }
    }
    if (type != URL_NONE && type != URL_UNKNOWN)
        Normalise(result, type, keepFtpClimb);
    if (typeOut)
        *typeOut = type;
    return result;
}

int CompleteUrlAddress(const char* text, char* destination, int size, char* scratch)
{
    if (!text || !destination)
        return 0;
    const size_t length = std::strlen(text);
    if (size < 0 || length + 64 > static_cast<size_t>(size))
        return 0;
    std::string copy;
    char* t;
    if (scratch) {
        std::memcpy(scratch, text, length + 1);
        t = scratch;
    } else {
        copy = text;
        t = copy.data();
    }
    for (char* p = t; *p; ++p)
        if (*p == '\\')
            *p = '/';
    const std::string_view v(t);
    const auto put = [&](const char* format, const char* arg) {
        std::snprintf(destination, static_cast<size_t>(size), format, arg);
    };
    const auto startsOrIs = [&](const char* word) {
        const size_t n = std::strlen(word);
        return v == word || (v.size() > n && v.compare(0, n, word) == 0 && v[n] == '.');
    };
    if (v.starts_with("/")) {
        // The path's own leading '/' is the one after the host.
        put("file://localhost/%s", t + 1);
    } else if (startsOrIs("www")) {
        put("http://%s", t);
    } else if (startsOrIs("ftp")) {
        put("ftp://%s", t);
    } else if (startsOrIs("gopher")) {
        put("gopher://%s", t);
    } else if (startsOrIs("wais")) {
        put("wais://%s", t);
    } else if (v.starts_with("file:") && !v.starts_with("file:/")) {
        put("file://localhost/%s", t + 5);
    } else if (v.starts_with("file:///") && !v.starts_with("file:////")) {
        put("file://localhost/%s", t + 8);
        // A drive letter written with a bar: "c|/x" becomes "c:/x".
        const size_t prefix = std::strlen("file://localhost/");
        if (std::strlen(destination) > prefix + 1 && destination[prefix + 1] == '|')
            destination[prefix + 1] = ':';
    } else if (v.find(':') == std::string_view::npos) {
        put("http://%s", t);
    } else if (StartsWithNoCase(v, "javascript:")) {
        put("%s", t);
    } else if (std::isdigit(static_cast<unsigned char>(t[v.find(':') + 1]))) {
        // t, not v: a text that ends in its colon is read at its terminating NUL.
        put("http://%s", t);
    } else {
        put("%s", t);
    }
    return 1;
}

namespace {

struct StatusRow {
    int status;
    int id;
    const char* text;
};

// 400 and 500 double as the messages of every other client and server error.
constexpr StatusRow kStatusRows[] = {
    {204, 33044, "The server answered without a document (204 No Content)."},
    {205, 33049, "The server asks to clear the form (205 Reset Content)."},
    {400, 32832, "The address cannot be loaded."},
    {401, 32901, "The server refused access without valid credentials (401 Unauthorized)."},
    {403, 33040, "Access to this document is forbidden (403 Forbidden)."},
    {404, 33041, "The document was not found on the server (404 Not Found)."},
    {405, 33424, "The server does not allow this request for the document (405 Method Not Allowed)."},
    {406, 33425, "The server cannot send the document in an accepted form (406 Not Acceptable)."},
    {407, 32902, "The proxy server refused access without valid credentials (407 Proxy Authentication Required)."},
    {408, 33426, "The server stopped waiting for the request (408 Request Timeout)."},
    {409, 33427, "The request conflicts with the state of the document (409 Conflict)."},
    {410, 33428, "The document is no longer available (410 Gone)."},
    {411, 33429, "The server requires the length of the request (411 Length Required)."},
    {412, 33430, "A condition of the request was not met (412 Precondition Failed)."},
    {413, 33431, "The request is too large for the server (413 Request Entity Too Large)."},
    {414, 33432, "The address is too long for the server (414 Request-URI Too Long)."},
    {415, 33433, "The server does not accept the type of the data sent (415 Unsupported Media Type)."},
    {416, 33434, "The requested part of the document does not exist (416 Requested Range Not Satisfiable)."},
    {417, 33435, "The server cannot meet what the request expects (417 Expectation Failed)."},
    {500, 33042, "The server met an error and could not complete the request."},
    {501, 33043, "The server does not support this request (501 Not Implemented)."},
    {502, 33436, "The gateway received an invalid answer (502 Bad Gateway)."},
    {503, 33437, "The service is not available at the moment (503 Service Unavailable)."},
    {504, 33438, "The gateway received no answer in time (504 Gateway Timeout)."},
    {505, 33439, "The server does not support this HTTP version (505 HTTP Version Not Supported)."},
};

}  // namespace

int HttpStatusMessage(int status)
{
    for (const StatusRow& row : kStatusRows)
        if (row.status == status)
            return row.id;
    if (status >= 400 && status <= 499)
        return 32832;
    if (status >= 500)
        return 33042;
    return 0;
}

const char* HttpStatusMessageText(int id)
{
    for (const StatusRow& row : kStatusRows)
        if (row.id == id)
            return row.text;
    return nullptr;
}
