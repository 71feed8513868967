// url/names/UrlScheme.h
// Scheme type codes of addresses, the table of scheme names and their printable names.
#pragma once

// The 6-bit scheme type of an address, shared by the whole program.
enum UrlType : int {
    URL_HTTP = 0,
    URL_FTP = 1,
    URL_GOPHER = 2,
    URL_WAIS = 3,
    URL_FILE = 4,
    URL_NEWS = 5,
    URL_TELNET = 6,
    URL_MAILTO = 7,
    URL_NEWSPOST = 8,
    URL_TYPE_9 = 9,  // no scheme name maps to it
    URL_HTTPS = 10,
    URL_INTERNAL = 11,  // "tirel" and "about" pages
    URL_JAVASCRIPT = 12,
    URL_SNEWS = 13,
    URL_SNEWSPOST = 14,
    URL_NEWSATT = 15,
    URL_SNEWSATT = 16,
    URL_ATTACHMENT = 17,
    URL_EMAIL = 18,  // the program's own mail kind
    URL_CID = 19,
    URL_TN3270 = 20,
    URL_TYPE_21 = 21,  // not used
    URL_UNKNOWN = 22,  // a scheme name that is not in the table
    URL_NONE = 23,     // no scheme: a relative or empty name
};

// Whether an address of the type comes from the network (http, https, ftp, gopher, wais and
// the news kinds): a document of such an address may not reach local files or internal pages.
bool IsNetworkUrlType(int type);
// Whether an address of the type is local: a file or an internal page.
bool IsLocalUrlType(int type);

// The type of a scheme name, ignoring case; URL_UNKNOWN for a name not in the table
// (and for a null name).
int LookupUrlScheme(const char* name);

// One scheme name per type of the table ("nntp" for news, "tirel" for internal pages);
// null for a type without a row.
const char* GetUrlSchemeName(int type);

// The name printed for a type inside an address; null for the types that have none
// (9, 21, 22, 23 and anything out of range).
const char* UrlTypePrintName(int type);
