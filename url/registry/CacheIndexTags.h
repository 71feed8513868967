// url/registry/CacheIndexTags.h
// Tags of the cache index and visited-link files: top-level records and the fields inside them.
#pragma once

#include "url/recordfiles/RecordFormat.h"

#include <cstdint>

// Application version in the header of both files.
inline constexpr uint32_t kCacheFileApplicationVersion = 0x20000;

enum CacheIndexTag : uint32_t {
    // Top level.
    kTagCacheEntry = 1,      // dcache4.url: one stored document
    kTagVisitedEntry = 2,    // vlink4.dat: one visited address
    kTagNextFileName = 64,   // dcache4.url: the five counter characters of the next file name
    kTagCacheEntryAlt = 65,  // read like an entry; never written

    // Fields of a record.
    kTagName = 3,
    kTagVisited = 4,
    kTagRecordFlag = 11 | kRecordFlagTag,
    kTagAnchor = 34,
    kTagAnchorName = 35,
    kTagAnchorVisited = 36,

    // Fields of a load state.
    kTagLoadTime = 5,
    kTagSecurityLevel = 6,
    kTagLoadStatus = 7,
    kTagContentLength = 8,
    kTagMimeType = 9,
    kTagCharset = 10,
    kTagOutsideFile = 12 | kRecordFlagTag,
    kTagFileName = 13,
    kTagMustRevalidate = 15 | kRecordFlagTag,
    kTagHttpInformation = 16,

    // Fields of the HTTP information.
    kTagDate = 21,
    kTagExpiry = 22,
    kTagLastModified = 23,
    kTagContentType = 24,
    kTagEtag = 25,
    kTagMovedTo = 26,
    kTagStatusText = 27,
    kTagStatus = 28,
    kTagRefreshUrl = 29,
    kTagRefreshSeconds = 30,
    kTagSuggestedName = 31,
    kTagContentEncoding = 32,
    kTagContentLocation = 33,
    kTagUserAgentId = 37,
    kTagUserAgentVersion = 38,
    kTagPostMethod = 49 | kRecordFlagTag,
};
