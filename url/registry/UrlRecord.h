// url/registry/UrlRecord.h
// The one shared record of a distinct address: parsed name, visits, type, status and load state.
#pragma once

#include "core/containers/ListElement.h"
#include "core/messages/MessageTarget.h"
#include "url/names/UrlParts.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CacheDirTable;
class CacheStore;
class MessageHandler;
class RecordField;
class UrlAnchor;
class UrlLoadState;
class Url;
struct HttpInformation;

// Load status of a record.
enum UrlLoadStatus : int {
    URL_NOT_LOADED = 1,
    URL_LOADED = 2,
    URL_LOADING = 3,
    URL_LOAD_STOPPED = 4,  // a running load stopped by its receivers
    URL_LOAD_FAILED = 5,
};

// Content type code of a record whose type is not yet known.
inline constexpr int kContentTypeUnknown = 31;

// Record flag bits (kept in the low four bits of the parts' flag byte).
enum UrlRecordFlag : int {
    URL_FLAG_KEPT = 0,       // stored with the record in the record files
    URL_FLAG_PRIVATE_A = 1,  // either of these two keeps the record from being remembered
    URL_FLAG_PRIVATE_B = 2,
    URL_FLAG_UNIQUE = 3,  // made as unique: not filed again when its load state goes
};

// Filed in one of the registry's two tables under its printable name (mode 0, without
// fragment). Its count holds one reference per Url naming it plus one for the table.
class UrlRecord : public MessageTarget, public ListElement {
public:
    // Count 1; the parts parsed from the name (resolved first against no base when asked).
    explicit UrlRecord(const char* name, bool resolve = false);
    ~UrlRecord() override;

    // The shared record of empty Urls (count 0 when made, no name); made on first use.
    static UrlRecord* Empty();
    static bool IsEmptyRecord(const UrlRecord* record) { return record == s_empty; }
    // Deletes the shared empty record when no Url holds it (at shutdown).
    static void FreeEmpty();

    const char* GetKey() const override { return m_key.c_str(); }

    // Passes a message to the load state; nothing without one. A record registers for the
    // messages of its loads with itself as the target.
    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override;

    int RefCount() const { return m_refCount; }
    void AddRef() { ++m_refCount; }
    int DropRef() { return --m_refCount; }

    // Fragments; Anchors() lists them ordered by name. FindOrAddAnchor raises the anchor's
    // count; when the set cannot grow it answers the shared empty anchor (also counted).
    UrlAnchor* FindOrAddAnchor(const char* name);
    void RemoveAnchor(UrlAnchor* anchor);
    int AnchorCount() const { return m_anchors ? static_cast<int>(m_anchors->size()) : 0; }
    std::vector<UrlAnchor*> Anchors() const;
    // Visited, or holding at least one fragment.
    bool HasHistory();
    // Whether one of the registry's tables files the record.
    bool IsFiled() const { return InList(); }

    // Record files. WriteRecord appends the address (without password), the visited time,
    // the kept flag and the visited fragments to the field, and for a cache entry (tag 1 or
    // 65) the load state's stored-data fields. ReadRecord makes a new record, filed
    // nowhere, from a field whose children are parsed; for a cache entry it gets a load
    // state whose store is a file of the table (null table: no store). Null without an
    // address.
    bool WriteRecord(RecordField& field);
    static UrlRecord* ReadRecord(RecordField& field, CacheDirTable* table);
    // The fragments that still count as visited, in name order.
    bool WriteVisitedAnchors(RecordField& field);

    // Load state and lifetime.
    UrlLoadState* GetLoadState() const { return m_loadState; }
    bool EnsureLoadState();
    // These three may end the record: a unique record whose load state goes loses the
    // table's reference with it. They answer true when the record was deleted, and the
    // caller then no longer touches it.
    bool DeleteLoadState();
    bool FreeUnusedResources();
    bool DecUsed(int n, bool alsoTarget);
    void IncUsed(int n = 1) { m_users += n; }
    int GetUsers() const { return m_users; }
    bool HasFinishedStore(bool create);
    int GetStoreKind() const;
    bool UseDiskCache() const;
    uint64_t DataPresent(bool follow);
    const char* GetFileName();
    const char* GetFilePathName(bool follow);
    void KeepStreamOpen();
    void WriteDocumentDataFinished();
    // Formats into the caller's buffer and writes the result into the record's data, making
    // the load state first (UrlLoadState::WriteFormatted).
    [[gnu::format(printf, 4, 5)]] void WriteFormatted(char* buffer, size_t size, const char* format, ...);
    void WriteFormattedV(char* buffer, size_t size, const char* format, va_list args);
    // Starting and stopping loads (0 without a handler or when no load state can be made;
    // otherwise the load state's answer). The handler becomes a receiver of the load.
    int Load(MessageHandler* handler, const Url& referrer, bool inlineLoad, bool quiet = false, bool newContext = false,
             bool redirected = false);
    int Reload(MessageHandler* handler, const Url& referrer, bool conditional, bool noCache, bool inlineLoad,
               bool unused = false, bool quiet = false, bool newContext = false, bool redirected = false);
    // Stops the load for the handler, or for every receiver with null.
    void StopLoading(MessageHandler* handler);
    // Whether the stored copy must be fetched again; true without a load state.
    bool IsExpired(bool inlineLoad);
    // Saves the stored data under the file name, or sends a running load there; false
    // without a load state or when neither is possible.
    bool SaveAsFile(const char* fileName);
    // Sends the data of the load into the named file from now on.
    bool LoadToFile(const char* fileName);
    // The handler of the load's first receiver (null without load state or receivers), and
    // whether a handler is among the receivers.
    MessageHandler* GetLoadHandlerCount() const;
    bool HasMessageHandler(const MessageHandler* handler) const;

    // Redirects: the last record of the chain of moved-to addresses (this one without
    // follow, or when nothing moved).
    UrlRecord* FollowMovedTo(bool follow);
    UrlRecord* GetRep(bool follow) { return FollowMovedTo(follow); }
    const Url* GetMovedToUrl(bool follow);
    // The record this one moved to (with follow the last of the chain), or null.
    UrlRecord* GetMovedToRecord(bool follow);

    // Status, type, flags and visits.
    int GetLoadStatus(bool follow);
    void SetLoadStatus(int status);
    int GetContentType();
    void SetContentType(int type);
    bool IsImage();
    int GuessContentType();
    int GetType() const { return m_parts.GetType(); }
    bool GetFlag(int flag) const { return m_parts.GetFlags() & (1u << (flag & 3)); }
    void SetFlag(int flag, bool on) { m_parts.SetFlag(flag, on); }
    bool IsUnique() const { return GetFlag(URL_FLAG_UNIQUE); }
    bool GetReloadFlag() const { return m_loadFlags & 1; }
    void SetReloadFlag(bool on) { m_loadFlags = on ? (m_loadFlags | 1) : (m_loadFlags & ~1); }
    void SetVisited(bool flag);
    void SetVisitedTime(bool flag);
    void SetVisitedAt(time_t time) { m_visited = time; }
    time_t VisitedTime() const { return m_visited; }
    bool IsVisited();

    // Names and parts. The names lie in the shared name buffer (UrlParts::GetName).
    const UrlParts& Parts() const { return m_parts; }
    const char* GetName(bool follow, int mode);
    const char* GetUniName(bool follow, int mode) { return GetName(follow, mode); }
    const char* Name(int mode) const { return m_parts.GetName(mode, nullptr); }
    const char* GetNameWithAnchor(const char* anchor, int mode) const { return m_parts.GetName(mode, anchor); }
    const char* GetPath() const { return m_parts.GetPath(); }
    const char* GetUserName() const { return m_parts.GetUserName(); }
    const char* GetPassword() const { return m_parts.GetPassword(); }
    uint16_t GetPort() const { return m_parts.GetPort(); }
    // The text id a load of this address fails with before anything is connected: 32871
    // for a port above 65535 or an IPv6 literal host (the socket layer speaks IPv4 only);
    // 0 when the address may be loaded.
    int GetAddressError() const { return m_parts.HasBadAddress() ? 32871 : 0; }
    ServerEntry* GetServer() const { return m_parts.GetServerName(); }
    bool GetServerPortName(char* buffer, int size, bool withPort) const;
    char* GetSuggestedFileName(bool follow);
    char* GetFileExtension(bool follow);

    // Load-state attributes.
    const char* GetMimeType();
    void SetMimeType(const char* value);
    const char* GetCharset();
    void SetCharset(const char* text);
    uint32_t GetContentLength();
    time_t GetLoadTime();
    time_t GetLastModified();
    int GetSecurityLevel();
    const char* GetSecurityText();
    const char* GetErrorText();
    void SetErrorText(const char* text);
    bool UserAgentUnchanged();
    void SetRefuseCookies(bool flag);
    void SetCrossSite(bool flag);
    void SetKeepCurrentStore(bool flag);

    // HTTP request and response attributes.
    void SetHttpMethod(int index);
    void SetHttpData(const char* body, bool toSend, bool embeddedHeaders);
    void SetRequestContentType(const char* text);
    void SetRangeStart(uint32_t value);
    int GetHttpStatus();
    bool IsRedirect();
    const char* GetRefreshUrlName();
    int GetRefreshInterval();
    const char* GetStatusText();

    // Mail attributes (mailto records only).
    void SetMailTo(const char* text);
    void SetMailFrom(const char* text);
    void SetMailSubject(const char* text);
    void SetMailBody(const char* text);
    void SetMailCc(const char* text);
    void SetMailBcc(const char* text);
    void SetMailExtra(const char* text);
    const char* GetMailTo();
    const char* GetMailFrom();
    const char* GetMailSubject();
    const char* GetMailBody();
    const char* GetMailCc();

private:
    friend class UrlLoadState;
    friend class UrlRegistry;
    UrlRecord();  // the shared empty record

    HttpInformation* FollowedHttpInfo(bool follow);
    HttpInformation* EnsureHttpInfo();

    int32_t m_refCount = 1;
    time_t m_visited = 0;
    UrlParts m_parts;
    std::string m_key;
    uint8_t m_typeStatus = 0x3F;  // bits 0-4 content type, 5-7 load status
    uint8_t m_loadFlags = 0;      // bit 0 reload
    int32_t m_users = 0;
    UrlLoadState* m_loadState = nullptr;
    // Hashed by a view of the anchor's own name, which lives as long as the anchor: neither a
    // look-up nor a new anchor copies the name again. Anchors() and the record files give the
    // anchors sorted by name.
    using AnchorMap = std::unordered_map<std::string_view, UrlAnchor*>;
    std::unique_ptr<AnchorMap> m_anchors;
    bool m_dying = false;            // in the destructor: the tables are left alone
    bool m_droppedTableRef = false;  // the loaded table let go of a unique record

    // The longest chain of moved-to records that is followed; a longer one, or a loop,
    // stops there.
    static constexpr int kMaxMovedSteps = 20;

    static UrlRecord* s_empty;
};
