// url/pages/InternalPageHandler.h
// The pages the program makes itself: cached documents, global history, About, built-in images.
#pragma once

class UrlLoadState;
class UrlRecord;
class UrlRegistry;

// Serves addresses of the "tirel" and "about" schemes without any load handler: the page is
// complete when Load returns. The page name is the address's path, matched without regard to
// case.
class InternalPageHandler {
public:
    enum Page : int {
        kNoPage = 0,
        kCachePage = 1,
        kPluginsPage = 2,
        kAboutPage = 3,
        kHistoryPage = 4,
        kFileIcon = 7,
        kDirIcon = 8,
        kLogo = 9,
    };

    static void Load(UrlLoadState* state);
    static Page Lookup(const char* name);
    // Whether the address names one of the built-in images, which documents from the network
    // may show (listing pages use the icons); no other internal page is open to them.
    static bool IsBuiltinImage(const UrlRecord* record);

    static void WriteCachePage(UrlRegistry* registry, UrlRecord* record);
    static void WriteHistoryPage(UrlRegistry* registry, UrlRecord* record);
    static void WriteAboutPage(UrlRegistry* registry, UrlRecord* record);
};

// The order of the cache page: server (none first, numeric addresses before names, names by
// their labels from the right), then port, then path.
int CompareCacheRecords(const UrlRecord* a, const UrlRecord* b);
int CompareNumericHosts(const char* a, const char* b);
int CompareHostNames(const char* a, const char* b);
