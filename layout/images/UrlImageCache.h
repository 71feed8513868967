// layout/images/UrlImageCache.h
// The process's table from image addresses to their shared decoded images, least recently used first.
#pragma once

#include "core/containers/LinkedList.h"
#include "layout/images/Image.h"

#include <unordered_map>

class ImageRep;
class Url;
class UrlImage;
class UrlRecord;

// Every document and window that shows an address shares the one image decoded here.
// Entries are kept least recently used first and found by their address's record in constant
// time; a moved address is decoded under the record it moved to. The first cache made is the
// process's (Current) until it goes: the program's start-up makes it, and so do the tools.
class UrlImageCache {
public:
    UrlImageCache();
    ~UrlImageCache();
    UrlImageCache(const UrlImageCache&) = delete;
    UrlImageCache& operator=(const UrlImageCache&) = delete;

    // The process's cache, or null.
    static UrlImageCache* Current();

    // The entry of the record (exactly that record), or null.
    UrlImage* Find(const UrlRecord* record) const;
    // The decoded (or partly decoded) image of the address: that of the record the address
    // finally moved to, made once that record is loaded; the empty image otherwise.
    Image GetImage(const Url& url);
    // Finds or makes the entry of the address and adds a user.
    void AddUser(const Url& url);
    // Adds the count to the users of the address's entry (never below 0); false without one.
    bool ChangeUsers(const Url& url, int count);
    // Decodes what arrived of the record's data (of the record it moved to, when it did); the
    // entry's decode result, false without an entry.
    bool DecodeUrl(UrlRecord* record);
    // The record loads again: its entry goes back to the empty image (a running decode keeps
    // it unless dropReader is set, which ends that decode).
    void ResetImage(UrlRecord* record, bool dropReader);
    // The entry whose image shares the image's rep becomes the most recently used.
    void MoveToEnd(const Image& image);
    // Drops the decoded images nobody uses, least recently used first: with the memory
    // preferences ("Automatic RAM Cache", "Cache Figs") only until the image memory is within
    // its limit, without them every one.
    void Purge();

    // Entries least recently used first (UrlImage elements).
    const LinkedList& GetEntries() const { return m_entries; }
    int GetEntryCount() const { return static_cast<int>(m_byRecord.size()); }

private:
    UrlImage* MakeEntry(const Url& url);
    void DeleteEntry(UrlImage* entry);
    // Decodes the entry and keeps the table of images current.
    bool DecodeEntry(UrlImage* entry);
    // The record whose entry decodes for the record: the last of its moves.
    static UrlRecord* DecodingRecord(UrlRecord* record);

    LinkedList m_entries;
    std::unordered_map<const UrlRecord*, UrlImage*> m_byRecord;
    std::unordered_map<const ImageRep*, UrlImage*> m_byImage;
    bool m_purging = false;
};
