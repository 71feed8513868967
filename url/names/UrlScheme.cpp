// url/names/UrlScheme.cpp
// Scheme type codes of addresses, the table of scheme names and their printable names.
#include "url/names/UrlScheme.h"

#include "core/text/KeywordTable.h"

namespace {

// Sorted by name as the case-insensitive binary search of KeywordLookup needs;
// entry 0 gives the type of a name that is not listed.
constexpr KeywordEntry kSchemeTable[] = {
    {nullptr, URL_UNKNOWN},
    {"about", URL_INTERNAL},
    {"attachment", URL_ATTACHMENT},
    {"cid", URL_CID},
    {"file", URL_FILE},
    {"ftp", URL_FTP},
    {"gopher", URL_GOPHER},
    {"http", URL_HTTP},
    {"https", URL_HTTPS},
    {"javascript", URL_JAVASCRIPT},
    {"mailto", URL_MAILTO},
    {"news", URL_NEWS},
    {"newspost", URL_NEWSPOST},
    {"nntp", URL_NEWS},
    {"telnet", URL_TELNET},
    {"tirel", URL_INTERNAL},
    {"tn3270", URL_TN3270},
    {"wais", URL_WAIS},
};
constexpr int kSchemeCount = sizeof kSchemeTable / sizeof kSchemeTable[0];

constexpr const char* kPrintNames[] = {
    "http",  "ftp",    "gopher",     "wais",  "file",      "news",    "telnet",   "mailto",     "newspost",
    nullptr,  // 9
    "https", "tirel",  "javascript", "snews", "snewspost", "newsatt", "snewsatt", "attachment", "tirelemail",
    "cid",   "tn3270",
    nullptr,  // 21
    nullptr,  // 22: unknown scheme
    nullptr,  // 23: no scheme
};

}  // namespace

int LookupUrlScheme(const char* name)
{
    if (!name)
        return URL_UNKNOWN;
    return KeywordLookup(name, kSchemeTable, kSchemeCount);
}

const char* GetUrlSchemeName(int type)
{
    switch (type) {
    case URL_NEWS:
        return "nntp";
    case URL_INTERNAL:
        return "tirel";
    default:
        break;
    }
    for (int i = 1; i < kSchemeCount; ++i)
        if (kSchemeTable[i].value == type)
            return kSchemeTable[i].name;
    return nullptr;
}

const char* UrlTypePrintName(int type)
{
    if (type < 0 || type >= static_cast<int>(sizeof kPrintNames / sizeof kPrintNames[0]))
        return nullptr;
    return kPrintNames[type];
}

bool IsNetworkUrlType(int type)
{
    switch (type) {
    case URL_HTTP:
    case URL_HTTPS:
    case URL_FTP:
    case URL_GOPHER:
    case URL_WAIS:
    case URL_NEWS:
    case URL_SNEWS:
        return true;
    default:
        return false;
    }
}

bool IsLocalUrlType(int type)
{
    return type == URL_FILE || type == URL_INTERNAL;
}
